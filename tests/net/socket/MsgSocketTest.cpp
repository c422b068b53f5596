/*
 * Runs a client and a server socket against each other and checks what each end sees: replies,
 * notices, time-outs and closes. A test calls Connect first, optionally with a handler that
 * decides how the server side answers. What the client sends is gathered by m_pResponder, and its
 * replies come back through SendRequest; messages sent unasked by the server land in m_inbox as
 * notices. The message id ties a reply to its request, and the socket id ties a notice to its
 * connection. Reply bodies belong to the caller, who frees them with FreeMsgRecordBody.
 */
#include "SocketTestKit.h"

#include "net/PacketFlags.h"
#include "tests/support/BoundedWait.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace sockettest;

namespace {

// Fills the text with a run of 23 successive byte values starting at seed. Since 4,000 is not a
// multiple of 23, a lost, repeated or swapped piece shifts the pattern and the comparison fails.
std::string Text(size_t n, char seed)
{
    std::string text(n, ' ');
    for (size_t i = 0; i < n; ++i)
        text[i] = static_cast<char>(seed + i % 23);
    return text;
}

// Body sizes whose coded form (cipher on, compression off) is the given size:
// coded = ((28 + b + 20) / 16 * 16 + 16) + 20 for the 28-byte message head and the two layers.
size_t BodyForCoded(size_t nCoded)
{
    // Coded sizes step by 16, so this finds the smallest body whose coded size reaches nCoded. For
    // 100 it returns 16, as 48 + 16 + 36 is exactly 100; for 4000 it returns 3920, which codes to
    // 4004.
    for (size_t b = 0;; ++b)
        if ((28 + b + 20) / 16 * 16 + 16 + 20 >= nCoded)
            return b;
}

} // namespace

class MsgSocketTest : public ConnectedPair {};

TEST_F(MsgSocketTest, RequestsGetTheirRepliesWhateverTheirPieces)
{
    Connect();
    // One, two and three pieces (around 4,000 and 8,000 coded bytes), and a large message.
    for (size_t nCoded : {100, 3996, 4000, 4012, 7996, 8012, 200000}) {
        std::string body = Text(BodyForCoded(nCoded), 'a');
        NetMsgHeader header{};
        header.dwWantReply = 1;
        NetMsgRecord request = Record(777, body);
        NetMsgRecord reply{};
        // Starts as neither 0 nor 1, so the check for 0 below also proves that SendRequest wrote
        // it.
        int nTimedOut = -1;
        ASSERT_TRUE(m_client.SendRequest(&header, &request, &reply, &nTimedOut, 5000, 0, 0, 1, nullptr, 0)) << nCoded;
        EXPECT_EQ(nTimedOut, 0);
        EXPECT_EQ(reply.dwHead[1], 10u);
        ASSERT_EQ(reply.dwBodyLength, body.size());
        EXPECT_TRUE(std::string(reinterpret_cast<char*>(reply.pBody), reply.dwBodyLength) == body) << nCoded;
        FreeMsgRecordBody(&reply);
    }
    // One request for each size in the loop. Each waited for its reply before the next was sent,
    // so they are listed in sending order and their ids run from 1 to 7.
    std::vector<Notice> requests = m_pResponder->WaitFor(7);
    ASSERT_EQ(requests.size(), 7u);
    for (size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].dwId, 777u);
        EXPECT_EQ(requests[i].header.dwMsgId, i + 1); // the first message has id 1
        EXPECT_EQ(requests[i].header.dwSocketId, m_server.GetSocketId());
    }
}

TEST_F(MsgSocketTest, NoticesArriveInOrderWithTheirConnectionId)
{
    Connect();
    for (DWORD i = 0; i < 20; ++i) {
        // Lengths run from 0 to 9,500 bytes, so an empty body, single-piece messages and messages
        // of several pieces follow one another and must still arrive in order.
        std::string body = Text(i * 500, 'k');
        NetMsgRecord message = Record(1000 + i, body);
        NetMsgHeader header{};
        ASSERT_TRUE(m_server.SendRequest(&header, &message, nullptr, nullptr, 0, 0, 0, 0, nullptr, 0));
    }
    for (DWORD i = 0; i < 20; ++i) {
        Notice notice;
        ASSERT_TRUE(m_inbox.Next(notice));
        EXPECT_EQ(notice.dwId, 1000 + i);
        EXPECT_TRUE(notice.body == Text(i * 500, 'k')) << i;
        EXPECT_EQ(notice.header.dwSocketId, m_client.GetSocketId());
        EXPECT_EQ(notice.header.dwWantReply, 0u);
    }
    // Closing from the far side: one close notice of kind 1. The server has read all the client
    // sent first (a close with unread bytes would go out as a reset, a broken connection).
    NetMsgHeader plain{};
    std::string last = "last";
    NetMsgRecord message = Record(3000, last);
    ASSERT_TRUE(m_client.SendRequest(&plain, &message, nullptr, nullptr, 0, 0, 0, 1, nullptr, 0));
    ASSERT_EQ(m_pResponder->WaitFor(1).size(), 1u);
    m_server.Close();
    Notice closed;
    ASSERT_TRUE(m_inbox.Next(closed));
    EXPECT_EQ(closed.dwId, NET_NOTICE_CLOSED);
    EXPECT_EQ(closed.header.dwMsgId, 0u);
    // A second close notice would show up within these 300 ms.
    EXPECT_FALSE(m_inbox.Next(closed, 300));
}

TEST_F(MsgSocketTest, TheEndReachesAnOwnerWhoseQueueWasFullWhenItCame)
{
    Connect();
    size_t nFillers = 0;
    // Posts until the queue refuses a message, so the client's I/O side finds no room when the
    // connection ends.
    while (PostThreadMessageA(m_inbox.ThreadId(), WM_APP + 7, 0, 0))
        ++nFillers;
    ASSERT_GT(nFillers, 0u);
    m_server.Close();
    ASSERT_EQ(qrwtest::WaitFor("the end, while the owner's queue is full", [&] { return m_client.EndNoticed(); }), "");
    // A refused post shows that nothing was taken out meanwhile, so the end was noticed but could
    // not yet have been queued.
    EXPECT_FALSE(PostThreadMessageA(m_inbox.ThreadId(), WM_APP + 7, 0, 0)) << "the queue was full at the end";
    Notice closed;
    ASSERT_TRUE(m_inbox.Next(closed)) << "the end came once the queue had room";
    // The far side's close may come as a reset, told as a broken connection: either is the end.
    EXPECT_TRUE(closed.dwId == NET_NOTICE_CLOSED || closed.dwId == NET_NOTICE_BROKEN) << closed.dwId;
    // A notice that had to wait for room counts as delivered, not as dropped.
    EXPECT_EQ(m_client.GetDroppedNotices(), 0);
    EXPECT_FALSE(m_inbox.Next(closed, 100)) << "told once";
}

TEST_F(MsgSocketTest, ConcurrentSendersNeverInterleaveFrames)
{
    Connect();
    std::vector<std::thread> senders;
    std::atomic<int> nFailed{0};
    for (int t = 0; t < 4; ++t) {
        senders.emplace_back([&, t] {
            for (int i = 0; i < 10; ++i) {
                std::string body = Text(9000, static_cast<char>('a' + t)); // three pieces
                NetMsgRecord message = Record(2000 + t, body);
                NetMsgHeader header{};
                if (!m_client.SendRequest(&header, &message, nullptr, nullptr, 0, 0, 0, 1, nullptr, 0))
                    ++nFailed;
            }
        });
    }
    for (std::thread& sender : senders)
        sender.join();
    EXPECT_EQ(nFailed, 0);
    std::vector<Notice> received = m_pResponder->WaitFor(40);
    ASSERT_EQ(received.size(), 40u);
    // The id tells which thread sent the message and so which text to expect: 2002 came from
    // thread 2, whose text starts at 'c'. A piece from another sender inside the frame would break
    // the pattern.
    for (const Notice& notice : received)
        EXPECT_TRUE(notice.body == Text(9000, static_cast<char>('a' + (notice.dwId - 2000)))) << notice.dwId;
}

// The reply's waiter is woken straight from the I/O thread: the notices that came before the
// reply on the wire are already in the owner's queue when the request returns, and the one
// after it follows.
TEST_F(MsgSocketTest, NoticesBeforeAReplyAreQueuedWhenTheRequestReturns)
{
    constexpr DWORD kRounds = 50, kBefore = 3;
    // For request 7 the wire carries notices 71, 72 and 73, then the reply, then notice 74. The
    // lambda can use kBefore without capturing it because it is a constant expression.
    Connect([](CMsgSocket& socket, const Notice& request) {
        NetMsgHeader plain{};
        std::string body = "notice";
        for (DWORD i = 1; i <= kBefore + 1; ++i) {
            if (i == kBefore + 1 && !Echo(socket, request))
                return false;
            NetMsgRecord notice = Record(request.dwId * 10 + i, body);
            if (!socket.SendRequest(&plain, &notice, nullptr, nullptr, 0, 0, 0, 0, nullptr, 0))
                return false;
        }
        return true;
    });
    NetMsgHeader header{};
    header.dwWantReply = 1;
    std::string body = "ask";
    for (DWORD nRound = 1; nRound <= kRounds; ++nRound) {
        NetMsgRecord request = Record(nRound, body);
        NetMsgRecord reply{};
        int nTimedOut = 0;
        ASSERT_TRUE(m_client.SendRequest(&header, &request, &reply, &nTimedOut, 5000, 0, 0, 1, nullptr, 0));
        FreeMsgRecordBody(&reply);
        Notice notice;
        for (DWORD i = 1; i <= kBefore; ++i) {
            // A wait of 0 is the point of the test: any longer wait would hide a notice queued
            // only after the request had returned.
            ASSERT_TRUE(m_inbox.Next(notice, 0)) << "round " << nRound << ", notice " << i << " not yet queued";
            EXPECT_EQ(notice.dwId, nRound * 10 + i);
        }
        // This one may still be on its way, so it gets the normal wait. It must be taken out here,
        // or the next round would read it as its own first notice.
        ASSERT_TRUE(m_inbox.Next(notice));
        EXPECT_EQ(notice.dwId, nRound * 10 + kBefore + 1) << "the notice sent after the reply";
    }
}

// A request that timed out stays pending; its late reply never satisfies the next request.
TEST_F(MsgSocketTest, LateReplyIsDroppedAndNeverAnswersTheNextRequest)
{
    // Owned by the handler: the responder may still be leaving it when the test body returns.
    struct Held {
        std::mutex lock;
        std::vector<Notice> notices;
    };
    // The shared pointer keeps the held notices alive for as long as the handler exists, and the
    // lock guards them while it runs.
    Connect([pHeld = std::make_shared<Held>()](CMsgSocket& socket, const Notice& request) {
        std::lock_guard guard(pHeld->lock);
        if (request.body == "first") {
            pHeld->notices.push_back(request); // no answer yet
            return true;
        }
        // The old reply goes out while the second request is waiting, so a client that matched
        // replies by arrival instead of by id would return "first" for it.
        for (const Notice& old : pHeld->notices)
            Echo(socket, old); // the late reply, first
        pHeld->notices.clear();
        return Echo(socket, request);
    });
    NetMsgHeader header{};
    header.dwWantReply = 1;
    std::string strFirst = "first", strSecond = "second";
    NetMsgRecord first = Record(1, strFirst), second = Record(2, strSecond);
    NetMsgRecord reply{};
    int nTimedOut = 0;
    EXPECT_FALSE(m_client.SendRequest(&header, &first, &reply, &nTimedOut, 200, 0, 0, 1, nullptr, 0));
    EXPECT_EQ(nTimedOut, 1);
    EXPECT_EQ(reply.pBody, nullptr);
    ASSERT_TRUE(m_client.SendRequest(&header, &second, &reply, &nTimedOut, 5000, 0, 0, 1, nullptr, 0));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(reply.pBody), reply.dwBodyLength), "second");
    FreeMsgRecordBody(&reply);
    Notice notice;
    // The late reply must not surface as a notice either.
    EXPECT_FALSE(m_inbox.Next(notice, 300)) << "the connection stays whole";
    EXPECT_TRUE(m_client.IsConnected());
}

TEST_F(MsgSocketTest, CloseReleasesAWaitingRequestAtOnce)
{
    Connect([](CMsgSocket&, const Notice&) { return true; }); // never answers
    std::atomic<bool> bReturned{false};
    int nTimedOut = 0;
    BOOL bResult = TRUE;
    std::thread requester([&] {
        NetMsgHeader header{};
        header.dwWantReply = 1;
        std::string body = "wait";
        NetMsgRecord request = Record(5, body);
        NetMsgRecord reply{};
        bResult = m_client.SendRequest(&header, &request, &reply, &nTimedOut, INFINITE, 0, 0, 1, nullptr, 0);
        bReturned = true;
    });
    // Once the responder has the request, the requester has sent it and has only the endless wait
    // for a reply ahead.
    m_pResponder->WaitFor(1);
    EXPECT_FALSE(bReturned);
    m_client.Close(); // returns only once the requester has left
    requester.join();
    // These plain variables are written by the requester thread, so they are read only after the
    // join.
    EXPECT_FALSE(bResult);
    // Set to 1 although the wait was INFINITE: a close during the wait is reported the same way as
    // a time-out.
    EXPECT_EQ(nTimedOut, 1);
    EXPECT_EQ(m_client.GetSocketId(), 0u);
    EXPECT_EQ(m_client.GetSocketHandle(), INVALID_SOCKET);
    NetMsgHeader header{};
    std::string body = "after";
    NetMsgRecord request = Record(6, body);
    EXPECT_FALSE(m_client.SendRequest(&header, &request, nullptr, nullptr, 0, 0, 0, 1, nullptr, 0));
}

TEST_F(MsgSocketTest, CloseOfANeverOpenedSocketAndReopening)
{
    CGameSocket idle(nullptr, 0, 0, 0);
    idle.Close();
    idle.Close();
    EXPECT_EQ(idle.GetSocketId(), 0u);
    EXPECT_FALSE(idle.IsConnected());

    Connect();
    DWORD dwFirstId = m_client.GetSocketId();
    EXPECT_NE(dwFirstId, 0u);
    m_client.Close();
    m_server.Close();
    // Reuses the same two objects. The new connection must get a fresh id, so that notices of the
    // old one can be told apart.
    Connect();
    EXPECT_NE(m_client.GetSocketId(), 0u);
    EXPECT_NE(m_client.GetSocketId(), dwFirstId);
}

TEST_F(MsgSocketTest, ConnectFailsWithoutDestinationOrKey)
{
    CGameSocket socket(nullptr, 0, 0, 0);
    socket.SelectKey(2, PACKET_CIPHER_AES, 0);
    RawListener listener;
    const char* greeting = CGameSocket::GetGreetingText();
    // The port has a live listener and a key is selected, so only the missing host can make these
    // two calls fail. The 21 is the greeting's 20 characters plus its terminator.
    EXPECT_FALSE(socket.Connect("", listener.nPort, 2, nullptr, m_inbox.ThreadId(), FALSE, greeting, 21, 0, 0));
    EXPECT_FALSE(socket.Connect(nullptr, listener.nPort, 2, nullptr, m_inbox.ThreadId(), FALSE, greeting, 21, 0, 0));

    USHORT nClosed;
    {
        // The listener closes at the end of this block, which leaves a port number that nothing
        // listens on.
        RawListener gone;
        nClosed = gone.nPort;
    }
    EXPECT_FALSE(socket.Connect("127.0.0.1", nClosed, 2, nullptr, m_inbox.ThreadId(), FALSE, greeting, 21, 0, 0));

    // No key row: no enciphered connection starts.
    CGameSocket keyless(nullptr, 0, 0, 0);
    // The table has rows 0 to 3, so row 7 is refused. A failed selection is not the same as none:
    // a socket that never selected a key connects with plain layers, while this one must not
    // connect at all.
    EXPECT_EQ(keyless.SelectKey(7, PACKET_CIPHER_AES, 0), 0);
    EXPECT_FALSE(
        keyless.Connect("127.0.0.1", listener.nPort, 2, nullptr, m_inbox.ThreadId(), FALSE, greeting, 21, 0, 0));
    EXPECT_EQ(keyless.GetSocketId(), 0u);
}
