#include "platform/sock/Winsock.h"
#include "net/SocketSupport.h"
#include "platform/win/Windows.h"
#include "tests/net/socket/Loopback.h"
#include "tests/support/PlatformWaits.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using loopback::CreateMessageWindow;
using loopback::LoopbackAddress;
using loopback::RawListener;

// A connected pair: the client end and the accepted end.
struct Pair {
    RawListener listener;
    SOCKET client = INVALID_SOCKET;
    SOCKET server = INVALID_SOCKET;

    Pair()
    {
        client = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        SOCKADDR_IN address = LoopbackAddress(listener.nPort);
        EXPECT_EQ(connect(client, reinterpret_cast<SOCKADDR*>(&address), sizeof(address)), 0);
        server = listener.Accept();
    }
    ~Pair()
    {
        if (client != INVALID_SOCKET)
            closesocket(client);
        if (server != INVALID_SOCKET)
            closesocket(server);
    }
};

DWORD Option(SOCKET s, int level, int name)
{
    DWORD dwValue = 0xDEAD;
    int nLen = sizeof(dwValue);
    EXPECT_EQ(getsockopt(s, level, name, reinterpret_cast<char*>(&dwValue), &nLen), 0);
    return dwValue;
}

} // namespace

TEST(Winsock, SocketsAreCloseOnExecWithoutDelayAndSendWithoutSigpipe)
{
    Pair pair;
    ASSERT_NE(pair.server, INVALID_SOCKET);
    for (SOCKET s : {pair.client, pair.server}) {
        EXPECT_EQ(Option(s, IPPROTO_TCP, TCP_NODELAY), 1u);
        EXPECT_TRUE(fcntl(static_cast<int>(s), F_GETFD) & FD_CLOEXEC);
    }
    EXPECT_EQ(send(pair.client, "ping", 4, 0), 4);
    char buffer[8] = {};
    EXPECT_EQ(recv(pair.server, buffer, sizeof(buffer), 0), 4);
    EXPECT_STREQ(buffer, "ping");

    // Writing to a connection whose peer is gone fails with an error, never a signal.
    closesocket(pair.server);
    pair.server = INVALID_SOCKET;
    int nResult = 0;
    for (int i = 0; i < 100 && nResult >= 0; ++i)
        nResult = send(pair.client, "x", 1, 0);
    EXPECT_EQ(nResult, SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAECONNRESET);
}

TEST(Winsock, ConnectTimeAndConnectedState)
{
    SOCKET fresh = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    EXPECT_EQ(Option(fresh, SOL_SOCKET, SO_CONNECT_TIME), 0xFFFFFFFFu);
    EXPECT_EQ(GetConnectTime(fresh), -1);
    EXPECT_FALSE(IsSocketConnected(fresh));
    closesocket(fresh);

    Pair pair;
    EXPECT_EQ(Option(pair.client, SOL_SOCKET, SO_CONNECT_TIME), 0u);
    EXPECT_EQ(GetConnectTime(pair.server), 0);
    EXPECT_TRUE(IsSocketConnected(pair.client));
    EXPECT_EQ(GetConnectTime(INVALID_SOCKET), -1);
    EXPECT_EQ(GetConnectTime(0), -1);
}

// A non-blocking connect answers WSAEWOULDBLOCK; a refused one shows in the exception set,
// not as writable.
TEST(Winsock, NonBlockingConnectAndSelect)
{
    USHORT nClosedPort;
    {
        RawListener gone;
        nClosedPort = gone.nPort;
    }
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ULONG on = 1;
    ASSERT_EQ(ioctlsocket(s, FIONBIO, &on), 0);
    SOCKADDR_IN address = LoopbackAddress(nClosedPort);
    int rc = connect(s, reinterpret_cast<SOCKADDR*>(&address), sizeof(address));
    if (rc != 0) {
        EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    }
    winsock::fd_set writable{1, {s}}, failed{1, {s}};
    TIMEVAL wait{2, 0};
    EXPECT_EQ(winsock::select(0, nullptr, &writable, &failed, &wait), 1);
    EXPECT_EQ(writable.fd_count, 0u);
    EXPECT_EQ(winsock::__WSAFDIsSet(s, &failed), 1);
    EXPECT_EQ(Option(s, SOL_SOCKET, SO_ERROR), static_cast<DWORD>(WSAECONNREFUSED));
    closesocket(s);

    RawListener listener;
    s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ioctlsocket(s, FIONBIO, &on);
    address = LoopbackAddress(listener.nPort);
    connect(s, reinterpret_cast<SOCKADDR*>(&address), sizeof(address));
    winsock::fd_set writable2{1, {s}};
    EXPECT_EQ(winsock::select(0, nullptr, &writable2, nullptr, &wait), 1);
    EXPECT_EQ(writable2.fd_count, 1u);
    closesocket(s);
}

// select's time-out runs on the tick clock: steps short of it leave select waiting, the last
// one ends it, and data ends it at once.
TEST(Winsock, SelectWaitsOnTheTickClock)
{
    SteppedClock clock(1000);
    Pair pair;
    std::atomic<int> nResult{-2};
    auto waitReadable = [&] {
        winsock::fd_set readable{1, {pair.server}};
        TIMEVAL wait{2, 0};
        nResult = winsock::select(0, &readable, nullptr, nullptr, &wait);
    };
    std::thread timesOut(waitReadable);
    EXPECT_EQ(qrwtest::WaitUntilParked(clock, 1), "");
    clock.Advance(1999);
    EXPECT_EQ(qrwtest::WaitUntilParked(clock, 2), ""); // woke, saw the time, and waits on
    EXPECT_EQ(nResult.load(), -2);
    clock.Advance(1);
    timesOut.join();
    EXPECT_EQ(nResult.load(), 0);

    nResult = -2;
    std::thread reads(waitReadable);
    EXPECT_EQ(qrwtest::WaitUntilParked(clock, 3), "");
    EXPECT_EQ(send(pair.client, "x", 1, 0), 1);
    reads.join();
    EXPECT_EQ(nResult.load(), 1);
}

// Readiness arrives as window messages on the thread that asked, each event in its turn:
// FD_WRITE, FD_READ (again after each recv while data remains), then FD_CLOSE once, whether
// the far end stops after its data was read, right behind its data, or resets.
TEST(Winsock, AsyncSelectPostsNoticesToTheWindow)
{
    enum class End { AfterTheData, BehindTheData, Reset };
    struct Case {
        const char* name;
        End end;
        std::string data;
        int nCloseError;
    };
    const Case cases[] = {
        {"end after the data was read", End::AfterTheData, "abcdef", 0},
        {"end right behind the data", End::BehindTheData, "abcdef", 0},
        {"reset", End::Reset, "", WSAECONNRESET},
    };
    HWND hWnd = CreateMessageWindow("WinsockTestWindow");
    ASSERT_NE(hWnd, nullptr);
    constexpr UINT kNotice = WM_USER + 77;

    for (const Case& c : cases) {
        Pair pair;
        ASSERT_EQ(WSAAsyncSelect(pair.client, hWnd, kNotice, FD_READ | FD_WRITE | FD_CLOSE), 0);
        if (!c.data.empty())
            send(pair.server, c.data.data(), static_cast<int>(c.data.size()), 0);
        if (c.end == End::BehindTheData)
            shutdown(pair.server, SD_SEND);
        if (c.end == End::Reset) {
            // A close with received bytes unread goes out as a reset.
            ASSERT_EQ(send(pair.client, "x", 1, 0), 1);
            char c1;
            ASSERT_EQ(recv(pair.server, &c1, 1, MSG_PEEK), 1);
            closesocket(pair.server);
            pair.server = INVALID_SOCKET;
        }

        std::vector<int> events;
        std::string received;
        int nCloseError = -1;
        for (int nRounds = 0; nRounds < 50; ++nRounds) {
            if (MsgWaitForMultipleObjects(0, nullptr, FALSE, 5000, QS_ALLINPUT) != WAIT_OBJECT_0)
                break;
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message != kNotice) {
                    DispatchMessageA(&msg);
                    continue;
                }
                EXPECT_EQ(msg.wParam, static_cast<WPARAM>(pair.client));
                int nEvent = WSAGETSELECTEVENT(msg.lParam);
                events.push_back(nEvent);
                if (nEvent == FD_CLOSE)
                    nCloseError = WSAGETSELECTERROR(msg.lParam);
                if (nEvent == FD_READ) {
                    char ch;
                    if (recv(pair.client, &ch, 1, 0) == 1)
                        received += ch;
                    if (c.end == End::AfterTheData && received == c.data)
                        shutdown(pair.server, SD_SEND);
                }
            }
            if (!events.empty() && events.back() == FD_CLOSE)
                break;
        }
        ASSERT_FALSE(events.empty()) << c.name;
        EXPECT_EQ(events.front(), FD_WRITE) << c.name;
        EXPECT_EQ(received, c.data) << c.name;
        EXPECT_EQ(events.back(), FD_CLOSE) << c.name;
        EXPECT_EQ(std::count(events.begin(), events.end(), FD_CLOSE), 1) << c.name;
        EXPECT_EQ(nCloseError, c.nCloseError) << c.name;
        WSAAsyncSelect(pair.client, nullptr, 0, 0);
    }
    DestroyWindow(hWnd);
}

TEST(Winsock, ResolveAddress)
{
    struct Case {
        std::string host;
        bool ok;
        ULONG address; // network order
    };
    const Case cases[] = {
        {"", true, 0},
        {"127.0.0.1", true, htonl(INADDR_LOOPBACK)},
        {"10.1.2.3", true, htonl(0x0A010203)},
        {"localhost", true, htonl(INADDR_LOOPBACK)},
        {"no-such-host.invalid", false, 0},
        {std::string(127, 'a'), false, 0},
        {std::string(128, 'a'), false, 0},
    };
    for (const Case& c : cases) {
        SOCKADDR_IN address;
        bool ok = ResolveAddress(c.host.c_str(), 4321, &address);
        EXPECT_EQ(ok, c.ok) << c.host;
        if (ok) {
            EXPECT_EQ(address.sin_family, AF_INET);
            EXPECT_EQ(address.sin_port, htons(4321));
            EXPECT_EQ(address.sin_addr.s_addr, c.address) << c.host;
        } else {
            EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
        }
    }
    SOCKADDR_IN address;
    EXPECT_TRUE(ResolveAddress(nullptr, 1, &address));
    EXPECT_EQ(address.sin_addr.s_addr, 0u);
}
