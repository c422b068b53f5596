#include "SocketTestKit.h"

#include "net/NetLimits.h"
#include "net/PacketFlags.h"
#include "tests/support/BoundedWait.h"

#include <cstring>

using namespace sockettest;

namespace {

std::string U32(DWORD value) { return std::string(reinterpret_cast<char*>(&value), 4); }

// A raw client speaking to an accepted server game socket whose notices go to a Responder.
class RawClientTest : public SocketTest {
protected:
    void Open()
    {
        m_pResponder = std::make_unique<Responder>(Echo);
        m_server.SelectKey(2, PACKET_CIPHER_AES, 0);
        m_raw = RawConnect(m_listener.nPort);
        SOCKET accepted = m_listener.Accept();
        m_pResponder->SetSocket(&m_server);
        ASSERT_TRUE(m_server.Attach(accepted, nullptr, m_pResponder->ThreadId(), FALSE, nullptr, 0, 0, nullptr, 0, 5));
    }
    void TearDown() override
    {
        m_server.Close();
        m_pResponder.reset();
        if (m_raw != INVALID_SOCKET)
            closesocket(m_raw);
    }

    RawListener m_listener;
    SOCKET m_raw = INVALID_SOCKET;
    std::unique_ptr<Responder> m_pResponder;
    CGameServerSocket m_server{nullptr, 0, 0, 0};
};

std::string Message(DWORD dwMsgId, DWORD dwId, const std::string& body, bool bCrc = true)
{
    return Frame(FRAME_KIND_MESSAGE, dwMsgId, dwMsgId, 1, 1, 0, Coded(dwId, body), bCrc);
}

// Frame bytes with one header word or the length changed after the CRC was made.
std::string Patched(std::string frame, size_t nOffset, DWORD dwValue)
{
    std::memcpy(&frame[nOffset], &dwValue, 4);
    return frame;
}

} // namespace

TEST_F(RawClientTest, BadFramesBreakTheConnection)
{
    std::string good = Message(1, 3000, "body");
    std::string chunk = Coded(3000, "body");
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"length 0", U32(0)},
        {"length 24", U32(24) + std::string(24, '\0')},
        {"length 56", U32(56) + std::string(56, '\0')},
        {"length beyond the largest piece, alone", U32(4000 + 57)},
        {"a huge length, alone", U32(0x7FFFFFFF)},
        {"wrong CRC", Patched(good, offsetof(WireFrameHeader, dwCrc), 0x12345678)},
        {"kind 3", Frame(3, 1, 1, 1, 1, 0, chunk)},
        {"message id 0", Frame(FRAME_KIND_MESSAGE, 1, 0, 1, 1, 0, chunk)},
        {"piece 0", Frame(FRAME_KIND_MESSAGE, 1, 1, 0, 1, 0, chunk)},
        {"chunk length 0",
         Patched(Frame(FRAME_KIND_MESSAGE, 1, 1, 1, 1, 0, chunk, false), offsetof(WireFrameHeader, dwChunkLength), 0)},
        {"chunk past the frame",
         Patched(Frame(FRAME_KIND_MESSAGE, 1, 1, 1, 1, 0, chunk, false), offsetof(WireFrameHeader, dwChunkLength),
                 static_cast<DWORD>(chunk.size() + 1))},
        {"reply to a message never sent", Frame(FRAME_KIND_REPLY, 1, 1, 1, 1, 0, chunk)},
    };
    for (const Case& c : cases) {
        Open();
        ASSERT_TRUE(RawSendAll(m_raw, Greeting() + c.bytes)) << c.what;
        std::vector<Notice> notices = m_pResponder->WaitFor(1);
        ASSERT_EQ(notices.size(), 1u) << c.what;
        EXPECT_EQ(notices[0].dwId, NET_NOTICE_BROKEN) << c.what;
        TearDown();
        m_raw = INVALID_SOCKET;
    }
}

TEST_F(RawClientTest, AcceptedFramesAndDroppedMessages)
{
    std::string first = Coded(3001, std::string(6000, 'x')); // two pieces
    std::string a = first.substr(0, 4000), b = first.substr(4000);
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"no CRC: accepted unchecked", Message(1, 3002, "plain", false)},
        // Pieces 1, 2, 4: the message is dropped, piece 4 ignored; the next message arrives.
        {"a gap in the pieces", Frame(FRAME_KIND_MESSAGE, 1, 7, 1, 0, 0, a) +
                                    Frame(FRAME_KIND_MESSAGE, 2, 7, 2, 0, 0, b) +
                                    Frame(FRAME_KIND_MESSAGE, 3, 7, 4, 1, 0, b)},
        {"a repeated piece", Frame(FRAME_KIND_MESSAGE, 1, 8, 1, 0, 0, a) + Frame(FRAME_KIND_MESSAGE, 2, 8, 1, 0, 0, a)},
        {"a piece other than 1 first", Frame(FRAME_KIND_MESSAGE, 1, 9, 2, 1, 0, b)},
        {"a message that does not decode", Frame(FRAME_KIND_MESSAGE, 1, 10, 1, 1, 0, std::string(64, 'z'))},
    };
    for (const Case& c : cases) {
        Open();
        ASSERT_TRUE(RawSendAll(m_raw, Greeting() + c.bytes + Message(20, 4000, "after"))) << c.what;
        std::vector<Notice> notices = m_pResponder->WaitFor(2, 300);
        size_t nExpected = std::string(c.what).rfind("no CRC", 0) == 0 ? 2 : 1;
        ASSERT_EQ(notices.size(), nExpected) << c.what;
        EXPECT_EQ(notices.back().dwId, 4000u) << c.what;
        EXPECT_EQ(notices.back().body, "after") << c.what;
        TearDown();
        m_raw = INVALID_SOCKET;
    }
}

TEST_F(RawClientTest, WrongGreetingClosesTheConnection)
{
    for (std::string greeting : {U32(21) + std::string("Hello! Game Channel!", 21), U32(20) + "Hello! Game Channel."}) {
        Open();
        ASSERT_TRUE(RawSendAll(m_raw, greeting + Message(1, 3000, "x")));
        std::vector<Notice> notices = m_pResponder->WaitFor(1);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].dwId, NET_NOTICE_BROKEN);
        EXPECT_EQ(m_pResponder->WaitFor(2, 200).size(), 1u); // nothing after it
        TearDown();
        m_raw = INVALID_SOCKET;
    }
}

// A message whose pieces would reassemble beyond the library's cap breaks the connection.
TEST_F(RawClientTest, MessageBeyondTheCapBreaksTheConnection)
{
    Open();
    ASSERT_TRUE(RawSendAll(m_raw, Greeting()));
    std::string chunk(4000, 'p');
    std::string frames;
    DWORD nPieces = NET_MAX_MESSAGE_SIZE / 4000 + 2;
    for (DWORD i = 1; i <= nPieces; ++i)
        frames += Frame(FRAME_KIND_MESSAGE, i, 1, i, 0, 0, chunk, false);
    RawSendAll(m_raw, frames); // the server may stop reading before the end
    std::vector<Notice> notices = m_pResponder->WaitFor(1, 10000);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].dwId, NET_NOTICE_BROKEN);
}

// The replies that the accepting side sends: kind 2, the request's id, pieces from 1, no
// reply wanted, the reply code in the record.
TEST_F(RawClientTest, SendReplyFrames)
{
    Open();
    ASSERT_TRUE(RawSendAll(m_raw, Greeting() + Frame(FRAME_KIND_MESSAGE, 1, 5, 1, 1, 1, Coded(3003, "ask"))));
    std::string frame = RawRead(m_raw, sizeof(WireFrameHeader));
    ASSERT_EQ(frame.size(), sizeof(WireFrameHeader));
    WireFrameHeader header;
    std::memcpy(&header, frame.data(), sizeof(header));
    EXPECT_EQ(header.dwKind, FRAME_KIND_REPLY);
    EXPECT_EQ(header.dwSequence, 1u);
    EXPECT_EQ(header.dwMsgId, 5u);
    EXPECT_EQ(header.dwPiece, 1u);
    EXPECT_EQ(header.dwLastPiece, 1u);
    EXPECT_EQ(header.dwWantReply, 0u);
    EXPECT_EQ(header.dwCrcFlag, 1u);
    std::string chunk = RawRead(m_raw, header.dwChunkLength);
    EXPECT_EQ(chunk, Coded(10, "ask"));
}

// The client side of crafted replies: one beyond every message sent breaks the connection.
class RawServerTest : public SocketTest {
protected:
    // The client connected to the raw listener, which accepts it; INVALID_SOCKET when it did not connect.
    SOCKET Connect(CGameSocket& client, RawListener& listener, ThreadInbox& inbox)
    {
        client.SelectKey(2, PACKET_CIPHER_AES, 0);
        if (!client.Connect("127.0.0.1", listener.nPort, 5, nullptr, inbox.ThreadId(), FALSE,
                            CGameSocket::GetGreetingText(), CGameSocket::GetGreetingLength() + 1, 10000, 0))
            return INVALID_SOCKET;
        return listener.Accept();
    }
};

TEST_F(RawServerTest, ReplyBeyondEveryRequestBreaksTheClient)
{
    ThreadInbox inbox;
    RawListener listener;
    CGameSocket client(nullptr, 0, 0, 0);
    SOCKET raw = Connect(client, listener, inbox);
    ASSERT_NE(raw, INVALID_SOCKET);
    // The first 25 bytes of a game connection: the length 21, the greeting and its zero.
    EXPECT_EQ(RawRead(raw, 25), Greeting());

    std::string body = "hello";
    NetMsgRecord message = Record(50, body);
    NetMsgHeader header{};
    ASSERT_TRUE(client.SendRequest(&header, &message, nullptr, nullptr, 0, 0, 0, 1, nullptr, 0));
    std::string frame = RawRead(raw, sizeof(WireFrameHeader));
    WireFrameHeader sent;
    std::memcpy(&sent, frame.data(), sizeof(sent));
    EXPECT_EQ(sent.dwSequence, 1u);
    EXPECT_EQ(sent.dwMsgId, 1u);
    EXPECT_EQ(sent.dwCrcFlag, 1u);

    // A reply to message 1, which wanted none, is dropped; one to message 2 breaks.
    RawSendAll(raw, Frame(FRAME_KIND_REPLY, 1, 1, 1, 1, 0, Coded(10, "late")));
    Notice notice;
    EXPECT_FALSE(inbox.Next(notice, 200));
    RawSendAll(raw, Frame(FRAME_KIND_REPLY, 2, 2, 1, 1, 0, Coded(10, "beyond")));
    ASSERT_TRUE(inbox.Next(notice));
    EXPECT_EQ(notice.dwId, NET_NOTICE_BROKEN);
    EXPECT_EQ(notice.header.dwSocketId, client.GetSocketId());
    client.Close();
    closesocket(raw);
}

// Once the far side has reset the connection, a send fails and nothing more goes out.
TEST_F(RawServerTest, SendAfterTheFarSideResetFails)
{
    ThreadInbox inbox;
    RawListener listener;
    CGameSocket client(nullptr, 0, 0, 0);
    SOCKET raw = Connect(client, listener, inbox);
    ASSERT_NE(raw, INVALID_SOCKET);
    char byte;
    ASSERT_EQ(recv(raw, &byte, 1, MSG_PEEK), 1);
    closesocket(raw); // the greeting unread: the close goes out as a reset
    Notice notice;
    ASSERT_TRUE(inbox.Next(notice));
    EXPECT_TRUE(IsEndNotice(notice.header));
    std::string body = "after";
    NetMsgRecord message = Record(51, body);
    NetMsgHeader header{};
    EXPECT_FALSE(client.SendRequest(&header, &message, nullptr, nullptr, 0, 0, 0, 1, nullptr, 0));
    client.Close();
}

// Notices that no owner takes are freed by the socket: both messages and the close notice.
TEST_F(RawClientTest, NoticesWithoutAnOwnerAreFreed)
{
    m_server.SelectKey(2, PACKET_CIPHER_AES, 0);
    m_raw = RawConnect(m_listener.nPort);
    SOCKET accepted = m_listener.Accept();
    ASSERT_TRUE(m_server.Attach(accepted, nullptr, 0xFFFFFF, FALSE, nullptr, 0, 0, nullptr, 0, 5)); // no such thread
    ASSERT_TRUE(RawSendAll(m_raw, Greeting() + Message(1, 3000, "lost") + Message(2, 3000, "lost too")));
    closesocket(m_raw);
    m_raw = INVALID_SOCKET;
    EXPECT_EQ(qrwtest::WaitFor("three dropped notices", [&] { return m_server.GetDroppedNotices() >= 3; },
                               {.seen = [&] { return std::to_string(m_server.GetDroppedNotices()) + " dropped"; }}),
              "");
    m_server.Close();
    EXPECT_EQ(m_server.GetDroppedNotices(), 3);
}

TEST(PieceCutter, CodedSizes)
{
    struct Case {
        DWORD nCoded;
        std::vector<DWORD> pieces;
    };
    const Case cases[] = {
        {1, {1}}, {3999, {3999}}, {4000, {4000}}, {4001, {4000, 1}}, {8001, {4000, 4000, 1}}, {0, {}},
    };
    for (const Case& c : cases) {
        CNetBuffer coded, pieces;
        std::string bytes(c.nCoded, 'c');
        for (DWORD i = 0; i < c.nCoded; ++i)
            bytes[i] = static_cast<char>(i * 7);
        coded.Append(bytes.data(), c.nCoded);
        EXPECT_EQ(ComposePieces(coded, pieces, 4000), static_cast<int>(c.pieces.size())) << c.nCoded;
        EXPECT_EQ(coded.GetSize(), 0u);
        DWORD nOffset = 0;
        for (DWORD nPiece : c.pieces) {
            DWORD nLength;
            std::memcpy(&nLength, pieces.GetPtr(nOffset), 4);
            EXPECT_EQ(nLength, nPiece) << c.nCoded;
            nOffset += 4 + nLength;
        }
        EXPECT_EQ(nOffset, pieces.GetSize());
        if (c.nCoded == 0)
            continue;
        CNetBuffer joined;
        EXPECT_EQ(DecomposeChunks(pieces.GetPtr(), pieces.GetSize(), joined, 4000), static_cast<int>(c.pieces.size()));
        EXPECT_TRUE(std::string(reinterpret_cast<char*>(joined.GetPtr()), joined.GetSize()) == bytes);
    }

    // A piece longer than the maximum, or one that runs past the end, joins nothing.
    CNetBuffer joined;
    std::string tooLong = U32(4001) + std::string(4001, 'a');
    EXPECT_EQ(DecomposeChunks(reinterpret_cast<const uint8_t*>(tooLong.data()), 4005, joined, 4000), 0);
    std::string cut = U32(10) + "abc";
    EXPECT_EQ(DecomposeChunks(reinterpret_cast<const uint8_t*>(cut.data()), 7, joined, 4000), 0);
}
