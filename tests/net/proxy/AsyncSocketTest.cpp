// The CAsyncSocket stand-in: notifications in Winsock's order on the owning thread.

#include "platform/sock/AsyncSocket.h"
#include "tests/net/proxy/ProxyTestKit.h"
#include "tests/net/socket/SocketTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace proxytest;

namespace {

class RecordingSocket : public CAsyncSocket {
public:
    void OnReceive(int nError) override { Note("receive", nError); }
    void OnSend(int nError) override { Note("send", nError); }
    void OnAccept(int nError) override { Note("accept", nError); }
    void OnConnect(int nError) override { Note("connect", nError); }
    void OnClose(int nError) override { Note("close", nError); }
    std::vector<std::string> events;

private:
    void Note(const char* pszWhat, int nError)
    {
        events.push_back(std::string(pszWhat) + " " + std::to_string(nError));
    }
};

using Events = std::vector<std::string>;

// Handles the messages of the thread except the sockets' own notices, until one is queued.
bool WaitForQueuedNotice()
{
    constexpr UINT kNotice = 0x0373;
    DWORD dwStart = GetTickCount();
    while (GetTickCount() - dwStart < 5000) {
        MSG msg;
        if (PeekMessageA(&msg, nullptr, kNotice, kNotice, PM_NOREMOVE))
            return true;
        while (PeekMessageA(&msg, nullptr, 0, kNotice - 1, PM_REMOVE) ||
               PeekMessageA(&msg, nullptr, kNotice + 1, 0xFFFFFFFFu, PM_REMOVE))
            DispatchMessageA(&msg);
        Sleep(1);
    }
    return false;
}

} // namespace

TEST(AsyncSocket, ConnectThenRoomToWriteThenDataThenClose)
{
    Peer peer;
    RecordingSocket socket;
    ASSERT_TRUE(socket.Create());
    EXPECT_FALSE(socket.Connect("127.0.0.1", peer.nPort));
    EXPECT_EQ(CAsyncSocket::GetLastError(), WSAEWOULDBLOCK);
    SOCKET accepted = peer.Accept();
    ASSERT_NE(accepted, INVALID_SOCKET);
    ASSERT_TRUE(PumpUntil([&] { return socket.events.size() == 2; }));
    EXPECT_EQ(socket.events, (Events{"connect 0", "send 0"}));

    ASSERT_TRUE(sockettest::RawSendAll(accepted, "abc"));
    ASSERT_TRUE(PumpUntil([&] { return socket.events.size() == 3; }));
    char buffer[8];
    EXPECT_EQ(socket.Receive(buffer, sizeof(buffer)), 3);
    closesocket(accepted);
    ASSERT_TRUE(PumpUntil([&] { return socket.events.size() == 4; }));
    EXPECT_EQ(socket.events, (Events{"connect 0", "send 0", "receive 0", "close 0"}));
}

TEST(AsyncSocket, RefusedConnectIsReportedOnceAsItsConnect)
{
    RecordingSocket socket;
    ASSERT_TRUE(socket.Create());
    socket.Connect("127.0.0.1", FreePort());
    ASSERT_TRUE(PumpUntil([&] { return !socket.events.empty(); }));
    PumpFor(200); // nothing more comes
    EXPECT_EQ(socket.events, (Events{"connect " + std::to_string(WSAECONNREFUSED)}));
}

TEST(AsyncSocket, ListenAcceptAndTheAcceptedSocketsData)
{
    RecordingSocket listener;
    ASSERT_TRUE(listener.Create(0, SOCK_STREAM, CAsyncSocket::ALL_EVENTS, "127.0.0.1"));
    ASSERT_TRUE(listener.Listen());
    sockaddr_in address{};
    int nLength = sizeof(address);
    ASSERT_EQ(getsockname(listener.m_hSocket, reinterpret_cast<SOCKADDR*>(&address), &nLength), 0);
    SOCKET client = sockettest::RawConnect(ntohs(address.sin_port));
    ASSERT_TRUE(PumpUntil([&] { return listener.events.size() == 1; }));
    EXPECT_EQ(listener.events, (Events{"accept 0"}));

    RecordingSocket accepted;
    ASSERT_TRUE(listener.Accept(accepted, nullptr, nullptr));
    ASSERT_TRUE(sockettest::RawSendAll(client, "x"));
    ASSERT_TRUE(PumpUntil([&] {
        return std::find(accepted.events.begin(), accepted.events.end(), "receive 0") != accepted.events.end();
    }));
    EXPECT_EQ(std::count(accepted.events.begin(), accepted.events.end(), "accept 0"), 0);
    closesocket(client);
}

// A notice queued for a closed socket never reaches a later socket that gets the same handle,
// whether other sockets keep the thread's window or not.
TEST(AsyncSocket, NoticesOfAClosedSocketAreDropped)
{
    for (bool bOtherSocket : {true, false}) {
        Peer peer;
        RecordingSocket other;
        if (bOtherSocket) {
            ASSERT_TRUE(other.Create());
        }
        auto pFirst = std::make_unique<RecordingSocket>();
        ASSERT_TRUE(pFirst->Create());
        pFirst->Connect("127.0.0.1", peer.nPort);
        SOCKET firstPeer = peer.Accept();
        ASSERT_TRUE(PumpUntil([&] { return pFirst->events.size() == 2; }));
        ASSERT_TRUE(sockettest::RawSendAll(firstPeer, "stale"));
        ASSERT_TRUE(WaitForQueuedNotice());
        SOCKET handle = pFirst->m_hSocket;
        pFirst.reset();

        RecordingSocket second;
        ASSERT_TRUE(second.Create());
        second.Connect("127.0.0.1", peer.nPort);
        SOCKET secondPeer = peer.Accept();
        EXPECT_EQ(second.m_hSocket, handle) << "the handle was not reused; the check is weaker";
        ASSERT_TRUE(PumpUntil([&] { return second.events.size() == 2; }));
        PumpFor(200);
        EXPECT_EQ(second.events, (Events{"connect 0", "send 0"})) << bOtherSocket;
        closesocket(firstPeer);
        closesocket(secondPeer);
    }
}

TEST(AsyncSocket, DetachStopsNotificationsAndKeepsTheConnection)
{
    Peer peer;
    RecordingSocket socket;
    ASSERT_TRUE(socket.Create());
    socket.Connect("127.0.0.1", peer.nPort);
    SOCKET accepted = peer.Accept();
    ASSERT_TRUE(PumpUntil([&] { return socket.events.size() == 2; }));
    SOCKET detached = socket.Detach();
    EXPECT_EQ(socket.m_hSocket, INVALID_SOCKET);
    ASSERT_TRUE(sockettest::RawSendAll(accepted, "still here"));
    PumpFor(200);
    EXPECT_EQ(socket.events.size(), 2u);
    EXPECT_EQ(sockettest::RawRead(detached, 10), "still here");

    RecordingSocket adopter;
    ASSERT_TRUE(adopter.Attach(detached));
    closesocket(accepted);
    ASSERT_TRUE(PumpUntil([&] { return !adopter.events.empty(); }));
    EXPECT_EQ(adopter.events, (Events{"send 0", "close 0"})); // Winsock reports room to write at once
}
