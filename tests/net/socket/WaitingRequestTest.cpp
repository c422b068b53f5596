// A requester that waits for its reply reads the socket itself, beside the I/O thread: the
// reply reaches it whichever of the two reads it, the stream keeps its order whoever reads,
// and the end of the stream or a close ends the wait as before.

#include "SocketTestKit.h"

#include "platform/win/FdWatch.h"
#include "tests/support/BoundedWait.h"

#include <time.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace sockettest;

namespace {

NetMsgHeader WantReply()
{
    NetMsgHeader header{};
    header.dwWantReply = 1;
    return header;
}

double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

} // namespace

class WaitingRequestTest : public ConnectedPair {
protected:
    // A notice from the server after the requests: the I/O thread reads again and it reaches
    // the owner, as the next notice there.
    void ExpectTheOwnerHearsANotice(DWORD dwId, const char* why = "")
    {
        NetMsgHeader plain{};
        const std::string body = "after";
        NetMsgRecord notice = Record(dwId, body);
        ASSERT_TRUE(m_server.SendRequest(&plain, &notice, nullptr, nullptr, 0, 0, 0, 0, nullptr, 0));
        Notice got;
        ASSERT_TRUE(m_inbox.Next(got));
        EXPECT_EQ(got.dwId, dwId) << why;
    }

    struct Answers {
        std::atomic<int> own{0}, timedOut{0}, wrong{0};
    };

    // Requests from `threads` threads at once, `rounds` each one after another: request i of
    // thread t has the id (t + 1) * 100 + i and the body "request <id>". With `turn`, one
    // request waits at a time. Each answer is counted: its own body, a time-out, or wrong.
    void RequestFromThreads(DWORD threads, DWORD rounds, DWORD dwTimeoutMs, std::mutex* turn, Answers& answers)
    {
        std::vector<std::thread> requesters;
        for (DWORD t = 0; t < threads; ++t) {
            requesters.emplace_back([&, t] {
                for (DWORD i = 0; i < rounds; ++i) {
                    const DWORD dwId = (t + 1) * 100 + i;
                    std::string body = "request " + std::to_string(dwId);
                    NetMsgHeader header = WantReply();
                    NetMsgRecord request = Record(dwId, body);
                    NetMsgRecord reply{};
                    int nTimedOut = 0;
                    std::unique_lock<std::mutex> guard;
                    if (turn)
                        guard = std::unique_lock(*turn);
                    if (m_client.SendRequest(&header, &request, &reply, &nTimedOut, dwTimeoutMs, 0, 0, 1, nullptr, 0))
                        ++(std::string(reinterpret_cast<char*>(reply.pBody), reply.dwBodyLength) == body
                               ? answers.own
                               : answers.wrong);
                    else
                        ++(nTimedOut == 1 ? answers.timedOut : answers.wrong);
                    FreeMsgRecordBody(&reply);
                }
            });
        }
        for (std::thread& requester : requesters)
            requester.join();
    }
};

// The reply is in before the requester sleeps, in the socket, which the requester reads: also
// when the I/O thread hears of it as well, on a notice from before the take-over, as the
// reading is the requester's alone.
TEST_F(WaitingRequestTest, AReplyThatCameBeforeTheWaitIsTaken)
{
    const DWORD dwRequester = GetCurrentThreadId();
    auto pRequesting = std::make_shared<std::atomic<bool>>(false);
    auto pOtherReads = std::make_shared<std::atomic<int>>(0);
    // Set before the I/O thread starts, which runs it too.
    m_client.afterRead = [dwRequester, pRequesting, pOtherReads](DWORD nBytes) {
        if (*pRequesting && nBytes > 0 && GetCurrentThreadId() != dwRequester)
            ++*pOtherReads;
    };
    Connect();
    const SOCKET s = m_client.GetSocketHandle();
    for (bool bIoThreadNotified : {false, true}) {
        SCOPED_TRACE(bIoThreadNotified ? "the I/O thread notified too" : "waiting in the socket");
        m_client.afterFrameSent = [&] {
            if (bIoThreadNotified)
                FdWatchArm(static_cast<int>(s), FDW_READ);
            EXPECT_TRUE(WaitReadable(s));
        };
        NetMsgHeader header = WantReply();
        std::string body = bIoThreadNotified ? "notified" : "waiting";
        NetMsgRecord request = Record(3, body);
        NetMsgRecord reply{};
        int nTimedOut = 0;
        *pRequesting = true;
        ASSERT_TRUE(m_client.SendRequest(&header, &request, &reply, &nTimedOut, 5000, 0, 0, 1, nullptr, 0));
        *pRequesting = false;
        m_client.afterFrameSent = nullptr;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(reply.pBody), reply.dwBodyLength), body);
        FreeMsgRecordBody(&reply);
    }
    EXPECT_EQ(pOtherReads->load(), 0) << "a thread that did not hold the reading read";
    // Either way the I/O thread reads again afterwards.
    ExpectTheOwnerHearsANotice(9);
}

// A notice that comes after the requester's last read, before it leaves the reading: nobody
// reads it unless leaving gives the socket back to the I/O thread. Every read is logged with
// the thread that made it and the reading's holder then: the I/O thread, told of bytes while the
// requester holds the reading, leaves them to the requester, and reads the notice itself once
// the requester has left, while the owner is not in its message wait to read it instead.
TEST_F(WaitingRequestTest, ANoticeBetweenTheLastReadAndLeavingReachesTheOwner)
{
    using Holder = WatchedGameSocket::Holder;
    struct Read {
        bool bIoThread;
        Holder holder;
    };
    struct ReadLog {
        std::mutex lock;
        std::vector<Read> reads;
    };
    const DWORD dwRequester = GetCurrentThreadId();
    auto pLog = std::make_shared<ReadLog>();
    // The round whose notice the next reply stored sends.
    auto pNoticeRound = std::make_shared<std::atomic<DWORD>>(0);
    // Set before the I/O thread starts, which runs them too, and owning what they use, as they
    // may run until the fixture closes the socket.
    m_client.afterRead = [this, pLog](DWORD nBytes) {
        if (nBytes == 0)
            return;
        std::lock_guard guard(pLog->lock);
        pLog->reads.push_back({GetCurrentThreadId() == m_client.IoThread(), m_client.ReadingHolder()});
    };
    m_client.afterReplyStored = [this, dwRequester, pNoticeRound, between = std::string("between")] {
        // On the requester's read that took its reply.
        if (GetCurrentThreadId() != dwRequester)
            return;
        const DWORD nRound = pNoticeRound->exchange(0);
        if (nRound == 0)
            return;
        NetMsgHeader plain{};
        NetMsgRecord notice = Record(nRound * 10 + 2, between);
        EXPECT_TRUE(m_server.SendRequest(&plain, &notice, nullptr, nullptr, 0, 0, 0, 0, nullptr, 0));
        EXPECT_TRUE(WaitReadable(m_client.GetSocketHandle()));
    };
    Connect();
    const SOCKET s = m_client.GetSocketHandle();
    auto ioThreadReads = [&] {
        std::lock_guard guard(pLog->lock);
        return std::count_if(pLog->reads.begin(), pLog->reads.end(), [](const Read& r) { return r.bIoThread; });
    };
    auto expectEachReadByItsHolder = [&] {
        std::lock_guard guard(pLog->lock);
        for (const Read& read : pLog->reads)
            ASSERT_EQ(read.bIoThread, read.holder == Holder::IoThread)
                << (read.bIoThread ? "the I/O thread read while the requester or owner held the reading"
                                   : "a requester or owner read while the I/O thread held the reading");
    };
    DWORD nRound = 0;
    std::string before = "before";
    // The requester holds the reading from before its request goes out: a notice that comes
    // now is its to read, though in odd rounds the I/O thread is told of it. That report
    // leaves the watch to be armed by the requester's next receive, as after any report; even
    // rounds leave it to the requester's leaving alone.
    m_client.afterFrameSent = [&] {
        NetMsgHeader plain{};
        NetMsgRecord notice = Record(nRound * 10 + 1, before);
        EXPECT_TRUE(m_server.SendRequest(&plain, &notice, nullptr, nullptr, 0, 0, 0, 0, nullptr, 0));
        EXPECT_TRUE(WaitReadable(s));
        if (nRound % 2 == 0)
            return;
        const LONG nHandled = m_client.ReadinessHandled();
        FdWatchArm(static_cast<int>(s), FDW_READ);
        EXPECT_EQ(qrwtest::WaitFor("the I/O thread's report of a notice the requester holds the reading for",
                                   [&] { return m_client.ReadinessHandled() > nHandled; }),
                  "");
    };
    NetMsgHeader header = WantReply();
    std::string ask = "ask";
    for (nRound = 1; nRound <= 20; ++nRound) {
        SCOPED_TRACE(nRound);
        *pNoticeRound = nRound;
        const auto nIoReads = ioThreadReads();
        NetMsgRecord request = Record(nRound, ask);
        NetMsgRecord reply{};
        int nTimedOut = 0;
        ASSERT_TRUE(m_client.SendRequest(&header, &request, &reply, &nTimedOut, 5000, 0, 0, 1, nullptr, 0));
        FreeMsgRecordBody(&reply);
        expectEachReadByItsHolder();
        ASSERT_EQ(pNoticeRound->load(), 0u) << "the requester read its reply";
        // Polled asleep, outside the owner's message wait, which would read the notice itself.
        ASSERT_EQ(qrwtest::WaitFor("the I/O thread's read of the notice after the last read",
                                   [&] { return ioThreadReads() > nIoReads; }),
                  "");
        Notice got;
        ASSERT_TRUE(m_inbox.Next(got));
        EXPECT_EQ(got.dwId, nRound * 10 + 1) << "the notice while the requester held the reading";
        ASSERT_TRUE(m_inbox.Next(got));
        EXPECT_EQ(got.dwId, nRound * 10 + 2) << "the notice after the last read";
        expectEachReadByItsHolder();
    }
    m_client.afterFrameSent = nullptr;
}

// A request that times out gives the reading back: a notice that comes afterwards reaches the
// owner, and the late reply is dropped.
TEST_F(WaitingRequestTest, ATimedOutRequestGivesTheReadingBack)
{
    Connect([](CMsgSocket&, const Notice&) { return true; }); // answered below, too late
    NetMsgHeader header = WantReply();
    std::string body = "slow";
    NetMsgRecord request = Record(7, body);
    NetMsgRecord reply{};
    int nTimedOut = 0;
    EXPECT_FALSE(m_client.SendRequest(&header, &request, &reply, &nTimedOut, 100, 0, 0, 1, nullptr, 0));
    EXPECT_EQ(nTimedOut, 1);
    std::vector<Notice> requests = m_pResponder->WaitFor(1);
    ASSERT_EQ(requests.size(), 1u);
    NetMsgRecord late = Record(10, body);
    ASSERT_TRUE(m_server.SendReply(&requests[0].header, &late, nullptr, 0));
    ExpectTheOwnerHearsANotice(11, "the late reply is no notice");
    EXPECT_TRUE(m_client.IsConnected());
}

// The far side goes away instead of answering: the owner hears of the end, and the request,
// which no longer reads the ended stream, waits out its time-out asleep.
TEST_F(WaitingRequestTest, TheEndOfTheStreamLeavesTheWaitToItsTimeOut)
{
    Connect([](CMsgSocket&, const Notice&) { return true; }); // never answers
    constexpr DWORD kTimeoutMs = 600;
    BOOL bResult = TRUE;
    int nTimedOut = 0;
    DWORD dwElapsed = 0;
    double dCpuMs = 0;
    std::thread requester([&] {
        NetMsgHeader header = WantReply();
        std::string body = "ask";
        NetMsgRecord request = Record(4, body);
        NetMsgRecord reply{};
        const DWORD dwStart = GetTickCount();
        const double dCpuStart = ThreadCpuMs();
        bResult = m_client.SendRequest(&header, &request, &reply, &nTimedOut, kTimeoutMs, 0, 0, 1, nullptr, 0);
        dCpuMs = ThreadCpuMs() - dCpuStart;
        dwElapsed = GetTickCount() - dwStart;
    });
    ASSERT_EQ(m_pResponder->WaitFor(1).size(), 1u);
    m_server.Close();
    Notice closed;
    ASSERT_TRUE(m_inbox.Next(closed));
    EXPECT_TRUE(closed.dwId == NET_NOTICE_CLOSED || closed.dwId == NET_NOTICE_BROKEN) << closed.dwId;
    requester.join();
    EXPECT_FALSE(bResult);
    EXPECT_EQ(nTimedOut, 1);
    EXPECT_GE(dwElapsed + 20, kTimeoutMs);
    EXPECT_LT(dCpuMs, kTimeoutMs / 4.0) << "the requester spun on the ended stream";
    EXPECT_FALSE(m_inbox.Next(closed, 100)) << "told once";
}

// Requesters on several threads take turns while every reply comes between two notices: the
// notices reach the owner in the order sent, each reply its own requester, whoever read them.
TEST_F(WaitingRequestTest, RequestersTakingTurnsKeepTheStreamInOrder)
{
    Connect([](CMsgSocket& socket, const Notice& request) {
        NetMsgHeader plain{};
        std::string before = "before", after = "after";
        NetMsgRecord first = Record(request.dwId * 10 + 1, before), last = Record(request.dwId * 10 + 2, after);
        return socket.SendRequest(&plain, &first, nullptr, nullptr, 0, 0, 0, 0, nullptr, 0) && Echo(socket, request) &&
               socket.SendRequest(&plain, &last, nullptr, nullptr, 0, 0, 0, 0, nullptr, 0);
    });
    constexpr DWORD kThreads = 4, kRounds = 25;
    std::mutex turn; // one request waits at a time, as the socket's one pending slot asks
    Answers answers;
    RequestFromThreads(kThreads, kRounds, 5000, &turn, answers);
    EXPECT_EQ(answers.own, static_cast<int>(kThreads * kRounds));
    // One request at a time: each one's two notices come together, the first one first.
    std::set<DWORD> requests;
    DWORD dwOpen = 0;
    for (DWORD n = 0; n < kThreads * kRounds * 2; ++n) {
        Notice notice;
        ASSERT_TRUE(m_inbox.Next(notice)) << n;
        const DWORD dwRequest = notice.dwId / 10, dwPart = notice.dwId % 10;
        if (n % 2 == 0) {
            EXPECT_EQ(dwPart, 1u) << notice.dwId;
            EXPECT_TRUE(requests.insert(dwRequest).second) << notice.dwId;
            dwOpen = dwRequest;
        } else {
            EXPECT_EQ(notice.dwId, dwOpen * 10 + 2) << "out of order";
        }
    }
    EXPECT_EQ(requests.size(), kThreads * kRounds);
    EXPECT_EQ(m_client.GetDroppedNotices(), 0);
    EXPECT_TRUE(m_client.IsConnected());
}

// The I/O thread leaves to a waiting requester the notice that comes before its reply; once
// the requester has its reply, the I/O thread hears of the next notice again.
TEST_F(WaitingRequestTest, TheIoThreadReadsAgainOnceTheRequesterHasItsReply)
{
    Connect([](CMsgSocket& socket, const Notice& request) {
        NetMsgHeader plain{};
        std::string body = "before";
        NetMsgRecord notice = Record(request.dwId * 10 + 1, body);
        return socket.SendRequest(&plain, &notice, nullptr, nullptr, 0, 0, 0, 0, nullptr, 0) && Echo(socket, request);
    });
    NetMsgHeader header = WantReply();
    NetMsgHeader plain{};
    std::string ask = "ask", later = "later";
    for (DWORD nRound = 1; nRound <= 30; ++nRound) {
        NetMsgRecord request = Record(nRound, ask);
        NetMsgRecord reply{};
        int nTimedOut = 0;
        ASSERT_TRUE(m_client.SendRequest(&header, &request, &reply, &nTimedOut, 5000, 0, 0, 1, nullptr, 0));
        FreeMsgRecordBody(&reply);
        NetMsgRecord notice = Record(nRound * 10 + 2, later);
        ASSERT_TRUE(m_server.SendRequest(&plain, &notice, nullptr, nullptr, 0, 0, 0, 0, nullptr, 0));
        Notice got;
        ASSERT_TRUE(m_inbox.Next(got, 0)) << "round " << nRound << ": the notice before the reply";
        EXPECT_EQ(got.dwId, nRound * 10 + 1);
        ASSERT_TRUE(m_inbox.Next(got)) << "round " << nRound << ": the notice after the request";
        EXPECT_EQ(got.dwId, nRound * 10 + 2);
    }
}

// Requesters on several threads at once, beside notices from the far side. The one pending
// slot lets a later request take an earlier one's place, so a request may time out; but none
// takes another's reply, the notices keep their order, and afterwards the I/O thread reads.
TEST_F(WaitingRequestTest, ManyRequestersAtOnce)
{
    Connect([](CMsgSocket& socket, const Notice& request) {
        NetMsgHeader plain{};
        std::string before = "before";
        NetMsgRecord notice = Record(request.dwId, before);
        return socket.SendRequest(&plain, &notice, nullptr, nullptr, 0, 0, 0, 0, nullptr, 0) && Echo(socket, request);
    });
    constexpr DWORD kThreads = 4, kRounds = 8;
    Answers answers;
    RequestFromThreads(kThreads, kRounds, 200, nullptr, answers);
    EXPECT_EQ(answers.wrong, 0);
    EXPECT_GT(answers.own, 0);
    // Every request reached the far side, which told of each before its answer; each thread's
    // requests went one after another, so its notices come in that order.
    std::vector<DWORD> last(kThreads, 0);
    for (DWORD n = 0; n < kThreads * kRounds; ++n) {
        Notice notice;
        ASSERT_TRUE(m_inbox.Next(notice)) << n;
        const DWORD t = notice.dwId / 100 - 1;
        ASSERT_LT(t, kThreads) << notice.dwId;
        EXPECT_GT(notice.dwId, last[t]) << "out of order";
        last[t] = notice.dwId;
    }
    EXPECT_EQ(m_client.GetDroppedNotices(), 0);
    EXPECT_TRUE(m_client.IsConnected());
    ExpectTheOwnerHearsANotice(1);
}
