// The game server's accepted connections share one bound on the bytes of their unfinished
// messages. Whole messages that one read brought in a burst are not unfinished: a flood of
// them never breaks a connection, and never makes another the one that passes the bound.

#include <gtest/gtest.h>

#include "standins/gameserver/TableSocket.h"
#include "tests/net/socket/SocketTestKit.h"
#include "tests/support/BoundedWait.h"

#include <atomic>
#include <memory>
#include <string>

namespace {

constexpr int64_t kBound = 64 * 1024;
constexpr DWORD kPiece = 3900;

class TableSocketTest : public sockettest::SocketTest {
protected:
    // A raw client of the test's, accepted into a table socket whose notices come to this thread.
    struct Client {
        SOCKET raw = INVALID_SOCKET;
        std::unique_ptr<CTableSocket> socket;
        ~Client()
        {
            socket.reset();
            closesocket(raw);
        }
    };

    void Accept(Client& client)
    {
        client.raw = sockettest::RawConnect(m_listener.nPort);
        client.socket = std::make_unique<CTableSocket>(&m_unfinished, kBound);
        ASSERT_TRUE(client.socket->Attach(m_listener.Accept(), nullptr, m_inbox.ThreadId(), FALSE, nullptr, 0, 0,
                                          nullptr, 0, 5));
        ASSERT_TRUE(sockettest::RawSendAll(client.raw, sockettest::Greeting()));
    }

    // Pieces first to last of message 1, which never ends.
    static std::string Pieces(DWORD nFirst, DWORD nLast)
    {
        std::string bytes;
        for (DWORD i = nFirst; i <= nLast; ++i)
            bytes += sockettest::Frame(FRAME_KIND_MESSAGE, i, 1, i, 0, 0, std::string(kPiece, 'x'));
        return bytes;
    }

    // Takes notices until one of client's: true for a message, false for its end (or none).
    bool NextOf(const Client& client, sockettest::Notice& notice)
    {
        while (m_inbox.Next(notice))
            if (notice.header.dwSocketId == client.socket->GetSocketId()) {
                if (IsEndNotice(notice.header))
                    return false;
                client.socket->MessageTaken();
                return true;
            }
        return false;
    }

    sockettest::ThreadInbox m_inbox;
    sockettest::RawListener m_listener;
    std::atomic<int64_t> m_unfinished{0};
};

TEST_F(TableSocketTest, ABurstOfWholeMessagesIsNotUnfinishedAndOnlyTheUnfinishedPassesTheBound)
{
    Client holder, flooder;
    Accept(holder);
    Accept(flooder);
    // The holder's unfinished message leaves room under the bound for a few whole messages.
    constexpr DWORD kHeldPieces = 16;
    ASSERT_TRUE(sockettest::RawSendAll(holder.raw, Pieces(1, kHeldPieces)));
    ASSERT_EQ(qrwtest::WaitFor("the held pieces counted",
                               [&] { return m_unfinished.load() >= int64_t(kHeldPieces * kPiece); }),
              "");
    const int64_t nHeld = m_unfinished.load();
    ASSERT_LT(nHeld, kBound);

    // More than the bound of whole messages in one send, most of them in one read; fewer
    // than the socket keeps waiting, so that none is dropped.
    constexpr int kMessages = 100;
    static_assert(kMessages < CTableSocket::kMaxWaiting);
    std::string burst;
    for (DWORD i = 1; i <= kMessages; ++i)
        burst +=
            sockettest::Frame(FRAME_KIND_MESSAGE, i, i, 1, 1, 0, sockettest::Coded(1000 + i, std::string(900, 'y')));
    ASSERT_GT(burst.size(), size_t(kBound));
    ASSERT_TRUE(sockettest::RawSendAll(flooder.raw, burst));
    sockettest::Notice notice;
    for (int i = 1; i <= kMessages; ++i) {
        ASSERT_TRUE(NextOf(flooder, notice)) << "the flooder's connection ended at its message " << i;
        EXPECT_EQ(notice.dwId, DWORD(1000 + i));
    }
    EXPECT_EQ(m_unfinished.load(), nHeld) << "whole messages hold nothing";

    // The holder's next pieces pass the bound: its connection breaks, and only its.
    ASSERT_TRUE(sockettest::RawSendAll(holder.raw, Pieces(kHeldPieces + 1, kHeldPieces + 4)));
    ASSERT_FALSE(NextOf(holder, notice));
    ASSERT_TRUE(IsEndNotice(notice.header)) << "no end notice came";
    EXPECT_EQ(notice.dwId, NET_NOTICE_BROKEN);
    EXPECT_LE(m_unfinished.load(), kBound) << "what passed the bound is not held";
    holder.socket.reset();
    EXPECT_EQ(m_unfinished.load(), 0);
    ASSERT_TRUE(sockettest::RawSendAll(flooder.raw, sockettest::Frame(FRAME_KIND_MESSAGE, kMessages + 1, kMessages + 1,
                                                                      1, 1, 0, sockettest::Coded(7, "z"))));
    ASSERT_TRUE(NextOf(flooder, notice)) << "the flooder's connection goes on";
    EXPECT_EQ(notice.dwId, 7u);
}

} // namespace
