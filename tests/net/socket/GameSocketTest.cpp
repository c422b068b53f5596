#include "ParkStepper.h"
#include "SocketTestKit.h"

#include "net/PacketCoder.h"
#include "net/PacketFlags.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

using namespace sockettest;

namespace {

// Connects a game socket to a raw peer, sends one message and returns the frame's header and
// chunk as the peer read them (after the greeting).
struct SentFrame {
    WireFrameHeader header;
    std::string chunk;
};

SentFrame SendOne(CGameSocket& socket, const std::string& body)
{
    ThreadInbox inbox;
    RawListener listener;
    SentFrame sent{};
    EXPECT_TRUE(socket.Connect("127.0.0.1", listener.nPort, 5, nullptr, inbox.ThreadId(), FALSE,
                               CGameSocket::GetGreetingText(), CGameSocket::GetGreetingLength() + 1, 10000, 0));
    SOCKET raw = listener.Accept();
    EXPECT_EQ(RawRead(raw, 25), Greeting());
    NetMsgRecord message = Record(60, body);
    NetMsgHeader header{};
    EXPECT_TRUE(socket.SendRequest(&header, &message, nullptr, nullptr, 0, 0, 0, 0, nullptr, 0));
    std::string bytes = RawRead(raw, sizeof(WireFrameHeader));
    if (bytes.size() == sizeof(WireFrameHeader)) {
        std::memcpy(&sent.header, bytes.data(), sizeof(sent.header));
        sent.chunk = RawRead(raw, sent.header.dwChunkLength);
    }
    socket.Close();
    closesocket(raw);
    return sent;
}

} // namespace

class GameSocketTest : public SocketTest {};

// Before a key is selected, with the four zero parameters: CRC-protected frames whose chunk
// shows plain layer headers.
TEST_F(GameSocketTest, FramesWithCrcAndPlainLayersBeforeAKey)
{
    CGameSocket socket(nullptr, 0, 0, 0);
    SentFrame sent = SendOne(socket, "plain");
    EXPECT_EQ(sent.header.dwCrcFlag, 1u);
    ASSERT_GE(sent.chunk.size(), 40u);
    PacketLayerHeader outer, inner;
    std::memcpy(&outer, sent.chunk.data(), sizeof(outer));
    std::memcpy(&inner, sent.chunk.data() + 20, sizeof(inner));
    EXPECT_EQ(outer.dwFlags, 0u);
    EXPECT_EQ(inner.dwFlags, 0u);
    EXPECT_EQ(sent.chunk.substr(40 + 28), "plain");

    // A message coded to more than 4,000 bytes goes out in pieces of 4,000.
    CGameSocket big(nullptr, 0, 0, 0);
    SentFrame first = SendOne(big, std::string(5000, 'b'));
    EXPECT_EQ(first.header.dwChunkLength, 4000u);
    EXPECT_EQ(first.header.dwLastPiece, 0u);
}

TEST_F(GameSocketTest, KeysComeFromTheTableRows)
{
    // A null key takes row 0 with 128 bits, whatever length was asked for.
    CGameSocket socket(nullptr, 0, 0, 0);
    EXPECT_EQ(socket.SetCoderParams(nullptr, 256, PACKET_CIPHER_AES, 0), 1);
    SentFrame sent = SendOne(socket, "row zero");
    CNetBuffer buffer;
    buffer.Append(sent.chunk.data(), static_cast<DWORD>(sent.chunk.size()));
    CPacketCoder rowZero(GetPacketKeyRow(0), 128, 0, 0);
    ASSERT_TRUE(rowZero.Code(buffer, PACKET_MODE_DECODE));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.GetPtr(28)), buffer.GetSize() - 28), "row zero");

    CGameSocket selected(nullptr, 0, 0, 0);
    EXPECT_EQ(selected.SelectKey(2, PACKET_CIPHER_AES, 0), 1);
    sent = SendOne(selected, "row two");
    buffer.Clear();
    buffer.Append(sent.chunk.data(), static_cast<DWORD>(sent.chunk.size()));
    CPacketCoder rowTwo(GetPacketKeyRow(2), 128, 0, 0);
    ASSERT_TRUE(rowTwo.Code(buffer, PACKET_MODE_DECODE));
    EXPECT_EQ(CGameSocket::GetGreetingLength(), 20u);
    EXPECT_STREQ(CGameSocket::GetGreetingText(), "Hello! Game Channel.");
}

TEST_F(GameSocketTest, KeyFileMustHoldTheWholeTable)
{
    std::string dir = ::testing::TempDir();
    struct Case {
        size_t nBytes;
        bool ok;
    };
    for (const Case& c : {Case{512, true}, Case{511, false}, Case{513, false}, Case{0, false}}) {
        std::string path = dir + "/keys_" + std::to_string(c.nBytes) + ".dat";
        FILE* pFile = std::fopen(path.c_str(), "wb");
        std::string bytes(c.nBytes, static_cast<char>(c.nBytes));
        std::fwrite(bytes.data(), 1, bytes.size(), pFile);
        std::fclose(pFile);
        std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        EXPECT_EQ(LoadPacketKeyTable(path.c_str()), c.ok) << c.nBytes;
        std::remove(path.c_str());
    }
    EXPECT_EQ(GetPacketKeyRow(3)[127], static_cast<uint8_t>(512 & 0xFF)); // the good file stayed
    EXPECT_FALSE(LoadPacketKeyTable((dir + "/no_such_key_file.dat").c_str()));
    EXPECT_EQ(GetPacketKeyRow(4), nullptr);
    EXPECT_EQ(GetPacketKeyRow(-1), nullptr);
}

// The I/O thread that cannot start makes the start fail at once instead of waiting.
TEST_F(GameSocketTest, StartFailsWhenTheThreadFails)
{
    if (!UnregisterSocketWndClass())
        GTEST_SKIP() << "socket windows of other tests still exist";
    CGameSocket socket(nullptr, 0, 0, 0);
    RawListener listener;
    ThreadInbox inbox;
    DWORD dwStart = GetTickCount();
    EXPECT_FALSE(socket.Connect("127.0.0.1", listener.nPort, 5, nullptr, inbox.ThreadId(), FALSE,
                                CGameSocket::GetGreetingText(), 21, 10000, 0));
    EXPECT_LT(GetTickCount() - dwStart, 5000u);
    EXPECT_EQ(socket.GetSocketId(), 0u);
    RegisterSocketWndClass();
}

// A connect that the peer does not answer ends at its time-out, on the tick clock: a listener
// whose queue is full drops further handshakes.
TEST_F(GameSocketTest, ConnectKeepsItsTimeOut)
{
    RawListener listener(0);
    SOCKADDR_IN address = loopback::LoopbackAddress(listener.nPort);
    std::vector<SOCKET> fillers;
    for (int i = 0; i < 4; ++i) {
        SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        ULONG on = 1;
        ioctlsocket(s, FIONBIO, &on);
        connect(s, reinterpret_cast<SOCKADDR*>(&address), sizeof(address));
        fillers.push_back(s);
    }
    // A filler whose handshake completed fills the queue of one.
    winsock::fd_set connected{static_cast<ULONG>(fillers.size()), {}};
    std::copy(fillers.begin(), fillers.end(), connected.fd_array);
    ASSERT_GT(winsock::select(0, nullptr, &connected, nullptr, nullptr), 0);

    SteppedClock clock(50000);
    CGameSocket socket(nullptr, 0, 0, 0);
    ThreadInbox inbox;
    DWORD dwStart = GetTickCount();
    {
        ParkStepper stepper(clock, 250); // steps short of the time-out do not end it
        EXPECT_FALSE(socket.Connect("127.0.0.1", listener.nPort, 1, nullptr, inbox.ThreadId(), FALSE,
                                    CGameSocket::GetGreetingText(), 21, 10000, 0));
    }
    EXPECT_EQ(GetTickCount() - dwStart, 1000u);
    for (SOCKET s : fillers)
        closesocket(s);
}

// With an owner window and an owner thread, the window alone receives each notice.
TEST_F(GameSocketTest, ANoticeGoesToOneOwner)
{
    HWND hOwner = loopback::CreateMessageWindow("NetOwnerWindow");
    ASSERT_NE(hOwner, nullptr);

    RawListener listener;
    ThreadInbox inbox;
    CGameSocket socket(nullptr, 0, 0, 0);
    socket.SelectKey(2, PACKET_CIPHER_AES, 0);
    ASSERT_TRUE(socket.Connect("127.0.0.1", listener.nPort, 5, hOwner, inbox.ThreadId(), FALSE,
                               CGameSocket::GetGreetingText(), 21, 10000, 0));
    SOCKET raw = listener.Accept();
    RawSendAll(raw, Frame(FRAME_KIND_MESSAGE, 1, 1, 1, 1, 0, Coded(3000, "one owner")));
    closesocket(raw);

    int nToWindow = 0, nToThread = 0;
    DWORD dwStart = GetTickCount();
    while (nToWindow < 2 && GetTickCount() - dwStart < 5000) {
        MSG msg;
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
            continue;
        }
        if (msg.message != WM_NET_MESSAGE) {
            DispatchMessageA(&msg);
            continue;
        }
        (msg.hwnd == hOwner ? nToWindow : nToThread)++;
        FreeNetNotice(msg.wParam, msg.lParam);
    }
    EXPECT_EQ(nToWindow, 2); // the message and the close notice
    EXPECT_EQ(nToThread, 0);
    socket.Close();
    DestroyWindow(hOwner);
}

// A peer that stops reading: the send that cannot finish its frame breaks the connection, and
// nothing more is sent on it. The send's wait for room runs out on the stepped clock.
TEST_F(GameSocketTest, HalfSentFrameBreaksTheConnection)
{
    SteppedClock clock(50000);
    RawListener listener;
    int nSmall = 4096;
    setsockopt(listener.s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<char*>(&nSmall), sizeof(nSmall));
    ThreadInbox inbox;
    CGameSocket socket(nullptr, 0, 0, 0);
    ASSERT_TRUE(socket.Connect("127.0.0.1", listener.nPort, 5, nullptr, inbox.ThreadId(), FALSE,
                               CGameSocket::GetGreetingText(), 21, 10000, 0));
    setsockopt(socket.GetSocketHandle(), SOL_SOCKET, SO_SNDBUF, reinterpret_cast<char*>(&nSmall), sizeof(nSmall));
    SOCKET raw = listener.Accept(); // never read

    std::string body(4 * 1024 * 1024, 'h');
    NetMsgRecord message = Record(70, body);
    NetMsgHeader header{};
    {
        ParkStepper stepper(clock, 1000);
        EXPECT_FALSE(socket.SendRequest(&header, &message, nullptr, nullptr, 0, 0, 0, 0, nullptr, 0));
    }
    Notice notice;
    ASSERT_TRUE(inbox.Next(notice));
    EXPECT_EQ(notice.dwId, NET_NOTICE_BROKEN);
    std::string small = "x";
    NetMsgRecord next = Record(71, small);
    EXPECT_FALSE(socket.SendRequest(&header, &next, nullptr, nullptr, 0, 0, 0, 0, nullptr, 0));
    socket.Close();
    closesocket(raw);
}
