// The owner's thread reads its socket while it sleeps in its message wait, and hands the
// reading to the I/O thread whenever it is elsewhere and to a requester that waits: notices
// reach the owner in order and once, whoever reads them, and the end is heard at once.

#include "SocketTestKit.h"

#include "net/PacketFlags.h"

#include "tests/support/BoundedWait.h"
#include "tests/support/ThreadSleeps.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace sockettest;
using threadsleeps::SleepsOf;
using threadsleeps::WaitUntilAsleep;
using threadsleeps::WaitUntilInEpollWait;

namespace {

// A server socket that tells which threads posted its notices, how much it read and whether
// it has seen the end.
class WatchedServer : public CGameServerSocket {
public:
    WatchedServer() : CGameServerSocket(nullptr, 0, 0, 0) {}
    ~WatchedServer() override { Close(); }
    bool EndNoticed() { return InterlockedCompareExchange(&m_lEndNoticed, 0, 0) != 0; }
    LONG ReceivedBytes() { return InterlockedCompareExchange(&m_lReceivedBytes, 0, 0); }
    DWORD IoThread() { return static_cast<DWORD>(InterlockedCompareExchange(&m_lIoThread, 0, 0)); }
    std::vector<DWORD> PostingThreads()
    {
        std::lock_guard lock(m_lock);
        return m_posters;
    }

    // The most one read on thread dwThread took.
    DWORD LargestReadOn(DWORD dwThread)
    {
        std::lock_guard lock(m_lock);
        DWORD nLargest = 0;
        for (const auto& [dwReader, nBytes] : m_reads)
            if (dwReader == dwThread)
                nLargest = std::max(nLargest, nBytes);
        return nLargest;
    }

    // Reads begun after Close returned, since the last Attach.
    int ReadsAfterClose()
    {
        std::lock_guard lock(m_lock);
        return m_nReadsAfterClose;
    }
    BOOL Attach(SOCKET s, HWND hOwner, DWORD dwOwnerThread, BOOL bWaitFirstData, const void* pFirstData,
                DWORD nFirstLength, DWORD dwFirstWaitMs, LPCSTR pszHost, USHORT nPort, DWORD nTimeoutSec) override
    {
        // Attach closes what was open first.
        const BOOL bAttached = CGameServerSocket::Attach(s, hOwner, dwOwnerThread, bWaitFirstData, pFirstData,
                                                         nFirstLength, dwFirstWaitMs, pszHost, nPort, nTimeoutSec);
        std::lock_guard lock(m_lock);
        m_bClosed = false;
        m_nReadsAfterClose = 0;
        return bAttached;
    }
    void Close() override
    {
        CGameServerSocket::Close();
        std::lock_guard lock(m_lock);
        m_bClosed = true;
    }

protected:
    DWORD ReceiveAvailable(std::map<CSocketPeer*, bool>& received) override
    {
        {
            std::lock_guard lock(m_lock);
            m_nReadsAfterClose += m_bClosed ? 1 : 0;
        }
        const DWORD nBytes = CGameServerSocket::ReceiveAvailable(received);
        std::lock_guard lock(m_lock);
        m_reads.emplace_back(GetCurrentThreadId(), nBytes);
        return nBytes;
    }
    BOOL PostMessageToOwner(const uint8_t* pMessage, DWORD nLength, CSocketPeer* pPeer) override
    {
        {
            std::lock_guard lock(m_lock);
            m_posters.push_back(GetCurrentThreadId());
        }
        return CGameServerSocket::PostMessageToOwner(pMessage, nLength, pPeer);
    }

private:
    std::mutex m_lock;
    bool m_bClosed = false;
    int m_nReadsAfterClose = 0;
    std::vector<DWORD> m_posters;
    std::vector<std::pair<DWORD, DWORD>> m_reads; // thread, bytes
};

// A thread that owns notices, through a window of its own or as a thread, and collects them.
// A notice with the id kBusy keeps it busy until Release; one with kClose closes the socket
// it was given from its own thread.
class OwnerLoop {
public:
    static constexpr DWORD kBusy = 900;
    static constexpr DWORD kClose = 901;
    static constexpr UINT kPing = WM_APP + 1;

    explicit OwnerLoop(bool bWindow) : m_bWindow(bWindow), m_thread([this] { Run(); })
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_dwThreadId != 0; });
    }
    ~OwnerLoop()
    {
        Release();
        PostThreadMessageA(ThreadId(), WM_QUIT, 0, 0);
        m_thread.join();
    }
    DWORD ThreadId()
    {
        std::lock_guard lock(m_mutex);
        return m_dwThreadId;
    }
    HWND Window()
    {
        std::lock_guard lock(m_mutex);
        return m_hWnd;
    }
    pid_t Tid()
    {
        std::lock_guard lock(m_mutex);
        return m_tid;
    }
    void SetSocket(CMsgSocket* pSocket) { m_pSocket = pSocket; }
    void Release()
    {
        std::lock_guard lock(m_mutex);
        m_bReleased = true;
        m_changed.notify_all();
    }
    // Waits until n notices arrived; returns them all.
    std::vector<Notice> WaitFor(size_t n, DWORD dwMs = 5000)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::milliseconds(dwMs), [&] { return m_notices.size() >= n; });
        return m_notices;
    }
    bool Busy()
    {
        std::lock_guard lock(m_mutex);
        return m_bBusy;
    }
    // A message through the loop: true once it was handled, after a sleep of the loop's wait.
    bool Ping()
    {
        std::unique_lock lock(m_mutex);
        const int nPings = m_nPings;
        PostThreadMessageA(m_dwThreadId, kPing, 0, 0);
        return m_changed.wait_for(lock, std::chrono::seconds(5), [&] { return m_nPings > nPings; });
    }

private:
    void Run()
    {
        HWND hWnd = m_bWindow ? CreateWindowExA(0, SOCKET_WND_CLASS, "", WS_POPUP, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                                nullptr, nullptr)
                              : nullptr;
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
        {
            std::lock_guard lock(m_mutex);
            m_hWnd = hWnd;
            m_tid = threadsleeps::CurrentTid();
            m_dwThreadId = GetCurrentThreadId();
            m_changed.notify_all();
        }
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
            if (msg.message == kPing) {
                std::lock_guard lock(m_mutex);
                ++m_nPings;
                m_changed.notify_all();
                continue;
            }
            if (msg.message != WM_NET_MESSAGE) {
                DispatchMessageA(&msg);
                continue;
            }
            Notice notice = TakeNotice(msg);
            if (notice.dwId == kClose)
                m_pSocket.load()->Close(); // before the test hears of the notice and closes too
            std::unique_lock lock(m_mutex);
            m_notices.push_back(notice);
            m_changed.notify_all();
            if (notice.dwId == kBusy) {
                m_bBusy = true;
                m_changed.wait(lock, [&] { return m_bReleased; });
                m_bBusy = false;
            }
        }
        if (hWnd)
            DestroyWindow(hWnd);
    }

    const bool m_bWindow;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    DWORD m_dwThreadId = 0;
    pid_t m_tid = 0;
    HWND m_hWnd = nullptr;
    bool m_bReleased = false;
    bool m_bBusy = false;
    int m_nPings = 0;
    std::vector<Notice> m_notices;
    std::atomic<CMsgSocket*> m_pSocket{nullptr};
    std::thread m_thread; // last: it runs on the fields above
};

bool IsEnd(const Notice& notice) { return notice.header.dwReserved[0] == NET_END_NOTICE_MARK; }

} // namespace

class OwnerReadingTest : public SocketTest {
protected:
    // The client's notices go to thread dwClientOwner, the server's to hServerWnd or else to
    // thread dwServerThread.
    void ConnectPair(DWORD dwClientOwner, HWND hServerWnd, DWORD dwServerThread)
    {
        ConnectPair(m_client, m_server, dwClientOwner, hServerWnd, dwServerThread);
    }
    static void ConnectPair(CGameSocket& client, CGameServerSocket& server, DWORD dwClientOwner, HWND hServerWnd,
                            DWORD dwServerThread)
    {
        RawListener listener;
        client.SelectKey(2, PACKET_CIPHER_AES, 0);
        server.SelectKey(2, PACKET_CIPHER_AES, 0);
        ASSERT_TRUE(client.Connect("127.0.0.1", listener.nPort, 5, nullptr, dwClientOwner, FALSE,
                                   CGameSocket::GetGreetingText(), CGameSocket::GetGreetingLength() + 1, 10000, 0));
        SOCKET accepted = listener.Accept();
        ASSERT_NE(accepted, INVALID_SOCKET);
        ASSERT_TRUE(server.Attach(accepted, hServerWnd, dwServerThread, FALSE, nullptr, 0, 0, nullptr, 0, 5));
    }
    // The server's notices go to owner, the client's to the test thread's inbox.
    void ConnectServerTo(OwnerLoop& owner, bool bByWindow)
    {
        owner.SetSocket(&m_server);
        ConnectPair(m_inbox.ThreadId(), bByWindow ? owner.Window() : nullptr, bByWindow ? 0 : owner.ThreadId());
    }
    static bool Notify(CMsgSocket& from, DWORD dwId)
    {
        NetMsgHeader plain{};
        const std::string body = "notice " + std::to_string(dwId);
        NetMsgRecord record = Record(dwId, body);
        return from.SendRequest(&plain, &record, nullptr, nullptr, 0, 0, 0, 0, nullptr, 0);
    }
    void TearDown() override
    {
        m_client.Close();
        m_server.Close();
    }

    ThreadInbox m_inbox;
    WatchedGameSocket m_client{nullptr, 0, 0, 0};
    WatchedServer m_server;
};

// An owner asleep in its message wait reads its notices itself, as a window and as a thread.
TEST_F(OwnerReadingTest, TheSleepingOwnerReadsItsNotices)
{
    for (bool bByWindow : {false, true}) {
        SCOPED_TRACE(bByWindow ? "owner window" : "owner thread");
        OwnerLoop owner(bByWindow);
        ConnectServerTo(owner, bByWindow);
        for (DWORD dwId = 1; dwId <= 5; ++dwId) {
            ASSERT_EQ(WaitUntilInEpollWait(owner.Tid()), "");
            ASSERT_TRUE(Notify(m_client, dwId));
            ASSERT_EQ(owner.WaitFor(dwId).size(), dwId);
        }
        std::vector<Notice> got = owner.WaitFor(5);
        for (DWORD i = 0; i < 5; ++i)
            EXPECT_EQ(got[i].dwId, i + 1);
        const std::vector<DWORD> posters = m_server.PostingThreads(); // both rounds'
        ASSERT_GE(posters.size(), 5u);
        EXPECT_EQ(std::vector<DWORD>(posters.end() - 5, posters.end()), std::vector<DWORD>(5, owner.ThreadId()))
            << "the I/O thread read for a sleeping owner";
        TearDown();
    }
}

// An owner busy in a handler leaves the reading to the I/O thread: what comes meanwhile is
// read, the end is heard at once, and the owner then finds the notices and the end in order,
// each once.
TEST_F(OwnerReadingTest, ABusyOwnerIsServedByTheIoThreadAndHearsTheEndInOrder)
{
    OwnerLoop owner(false);
    ConnectServerTo(owner, false);
    ASSERT_TRUE(Notify(m_client, OwnerLoop::kBusy));
    owner.WaitFor(1);
    ASSERT_TRUE(owner.Busy());
    for (DWORD dwId = 1; dwId <= 3; ++dwId)
        ASSERT_TRUE(Notify(m_client, dwId));
    m_client.Close();
    EXPECT_EQ(qrwtest::WaitFor("the end, while the owner is busy", [&] { return m_server.EndNoticed(); }), "");
    EXPECT_TRUE(owner.Busy());
    const std::vector<DWORD> posters = m_server.PostingThreads();
    ASSERT_EQ(posters.size(), 4u);
    EXPECT_EQ(posters.back(), m_server.IoThread());
    owner.Release();
    std::vector<Notice> got = owner.WaitFor(5);
    ASSERT_EQ(got.size(), 5u);
    for (DWORD i = 1; i <= 3; ++i)
        EXPECT_EQ(got[i].dwId, i);
    EXPECT_TRUE(IsEnd(got[4]));
    EXPECT_EQ(owner.WaitFor(6, 50).size(), 5u) << "a notice or the end came twice";
}

// A peer that floods: the owner's thread takes one receive per wake and leaves the rest to the
// I/O thread, so that its other work goes on; every notice still arrives, in order.
TEST_F(OwnerReadingTest, AFloodLeavesTheOwnerOneReceivePerWake)
{
    constexpr DWORD kNotices = 2000;
    OwnerLoop owner(false);
    ConnectServerTo(owner, false);
    ASSERT_EQ(WaitUntilInEpollWait(owner.Tid()), "");
    std::string flood;
    constexpr DWORD kFirstId = 1000; // clear of the loop's own ids
    for (DWORD dwId = 1; dwId <= kNotices; ++dwId) {
        const std::string coded = Coded(kFirstId + dwId, std::string(100, 'f'));
        flood += Frame(FRAME_KIND_MESSAGE, dwId, dwId, 1, 1, 0, coded);
    }
    ASSERT_TRUE(RawSendAll(m_client.GetSocketHandle(), flood));
    std::vector<Notice> got = owner.WaitFor(kNotices);
    ASSERT_EQ(got.size(), kNotices);
    for (DWORD i = 0; i < kNotices; ++i)
        ASSERT_EQ(got[i].dwId, kFirstId + i + 1);
    EXPECT_GT(m_server.LargestReadOn(owner.ThreadId()), 0u) << "the sleeping owner read nothing";
    EXPECT_LE(m_server.LargestReadOn(owner.ThreadId()), 4096u);
}

// A requester on another thread takes the reading from the sleeping owner of the same socket
// and gives it back: each reply reaches its requester, a notice that comes between the
// requester's last read and its leaving reaches the owner, and the notices keep their order.
TEST_F(OwnerReadingTest, ARequesterAndTheSleepingOwnerShareOneSocket)
{
    constexpr DWORD kRounds = 200;
    OwnerLoop owner(false);
    Responder responder(Echo);
    responder.SetSocket(&m_server);
    const DWORD dwRequester = GetCurrentThreadId();
    auto pNoticeRound = std::make_shared<std::atomic<DWORD>>(0);
    // Runs on the I/O thread and the owner's too, and may run until the sockets close.
    m_client.afterRead = [this, dwRequester, pNoticeRound](DWORD nBytes) {
        if (GetCurrentThreadId() != dwRequester || nBytes == 0)
            return;
        if (const DWORD nRound = pNoticeRound->exchange(0)) {
            EXPECT_TRUE(Notify(m_server, nRound));
            EXPECT_TRUE(WaitReadable(m_client.GetSocketHandle()));
        }
    };
    ConnectPair(owner.ThreadId(), nullptr, responder.ThreadId());
    NetMsgHeader header{};
    header.dwWantReply = 1;
    for (DWORD nRound = 1; nRound <= kRounds; ++nRound) {
        SCOPED_TRACE(nRound);
        *pNoticeRound = nRound;
        std::string body = "ask " + std::to_string(nRound);
        NetMsgRecord request = Record(nRound, body);
        NetMsgRecord reply{};
        int nTimedOut = 0;
        ASSERT_TRUE(m_client.SendRequest(&header, &request, &reply, &nTimedOut, 5000, 0, 0, 1, nullptr, 0));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(reply.pBody), reply.dwBodyLength), body);
        FreeMsgRecordBody(&reply);
        ASSERT_EQ(pNoticeRound->load(), 0u) << "the requester read its reply";
        ASSERT_EQ(owner.WaitFor(nRound).size(), nRound) << "the notice after the last read was left unread";
    }
    std::vector<Notice> got = owner.WaitFor(kRounds + 1, 50);
    ASSERT_EQ(got.size(), kRounds);
    for (DWORD i = 0; i < kRounds; ++i)
        EXPECT_EQ(got[i].dwId, i + 1);
    m_client.Close();
    m_server.Close();
}

// Replies to a requester on another thread do not wake the owner asleep on the same socket:
// the requester took the reading out of the owner's sleep.
TEST_F(OwnerReadingTest, RepliesToAnotherThreadLeaveTheOwnerAsleep)
{
    OwnerLoop owner(false);
    Responder responder(Echo);
    responder.SetSocket(&m_server);
    ConnectPair(owner.ThreadId(), nullptr, responder.ThreadId());
    NetMsgHeader header{};
    header.dwWantReply = 1;
    std::string body = "ask";
    NetMsgRecord request = Record(1000, body);
    for (DWORD nRound = 1; nRound <= 20; ++nRound) {
        SCOPED_TRACE(nRound);
        // A notice the owner reads puts it back to sleep holding the reading.
        ASSERT_TRUE(Notify(m_server, nRound));
        ASSERT_EQ(owner.WaitFor(nRound).size(), nRound);
        ASSERT_EQ(WaitUntilInEpollWait(owner.Tid()), "");
        const long sleeps = SleepsOf(owner.Tid());
        NetMsgRecord reply{};
        int nTimedOut = 0;
        ASSERT_TRUE(m_client.SendRequest(&header, &request, &reply, &nTimedOut, 5000, 0, 0, 1, nullptr, 0));
        FreeMsgRecordBody(&reply);
        // An owner the reply woke sleeps again, holding the reading or not.
        ASSERT_EQ(WaitUntilAsleep(owner.Tid()), "");
        EXPECT_EQ(SleepsOf(owner.Tid()), sleeps) << "the reply woke the owner";
    }
    EXPECT_EQ(owner.WaitFor(21, 0).size(), 20u);
    m_client.Close();
    m_server.Close();
}

// A close while the owner may be reading, from another thread or from the owner's own handler:
// nothing read after it, even once the socket's descriptor number holds readable bytes again,
// as a later socket or file of the process may take it; nothing freed under a read (the
// sanitizers watch).
TEST_F(OwnerReadingTest, ACloseWhileTheOwnerReads)
{
    for (bool bOwnerCloses : {false, true}) {
        SCOPED_TRACE(bOwnerCloses ? "the owner closes" : "another thread closes");
        for (int round = 0; round < 20; ++round) {
            SCOPED_TRACE(round);
            OwnerLoop owner(false);
            ConnectServerTo(owner, false);
            const int fd = static_cast<int>(m_server.GetSocketHandle());
            int later[2]; // made before the close, which frees fd's number
            ASSERT_EQ(pipe(later), 0);
            // Sends after the owner's close may fail.
            for (DWORD dwId = 1; dwId <= 20; ++dwId)
                Notify(m_client, bOwnerCloses && dwId == 10 ? OwnerLoop::kClose : dwId);
            if (!bOwnerCloses) {
                owner.WaitFor(round % 10);
                m_server.Close();
            } else {
                ASSERT_GE(owner.WaitFor(10).size(), 10u) << "the owner's close";
            }
            ASSERT_EQ(fcntl(fd, F_GETFD), -1) << "the close left the descriptor open";
            ASSERT_EQ(dup2(later[0], fd), fd);
            ASSERT_EQ(write(later[1], "x", 1), 1);
            // Two sleeps of the owner's message wait after the close, which would read the
            // descriptor were it still the owner's to read.
            EXPECT_TRUE(owner.Ping());
            EXPECT_TRUE(owner.Ping());
            for (int end : {fd, later[0], later[1]})
                close(end);
            EXPECT_EQ(m_server.ReadsAfterClose(), 0) << "read after the close";
            const std::vector<Notice> got = owner.WaitFor(0, 0);
            for (size_t i = 0; i < got.size(); ++i)
                EXPECT_EQ(got[i].dwId, bOwnerCloses && i + 1 == 10 ? OwnerLoop::kClose : i + 1) << "in order";
            TearDown();
        }
    }
}

namespace {

// A server socket whose I/O thread, once told, stops in its next read, under the read lock,
// until it is let go: a reader decoding a long flood.
class HeldReadServer : public WatchedServer {
public:
    ~HeldReadServer() override
    {
        LetGo();
        Close();
    }
    void HoldNextIoRead()
    {
        std::lock_guard lock(m_lock);
        m_bHold = true;
    }
    bool Held()
    {
        std::lock_guard lock(m_lock);
        return m_bHeld;
    }
    void LetGo()
    {
        std::lock_guard lock(m_lock);
        m_bHold = false;
        m_changed.notify_all();
    }
    bool OwnerReads()
    {
        ReadingLock reading(*this);
        return m_bOwnerReads;
    }

protected:
    DWORD ReceiveAvailable(std::map<CSocketPeer*, bool>& received) override
    {
        std::unique_lock lock(m_lock);
        if (m_bHold && GetCurrentThreadId() == IoThread()) {
            m_bHeld = true;
            m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return !m_bHold; });
        }
        lock.unlock();
        return WatchedServer::ReceiveAvailable(received);
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_bHold = false;
    bool m_bHeld = false;
};

} // namespace

// One owner of two sockets: while the I/O thread of one holds its reading for long, the
// owner sleeps without it and goes on taking the other's notices; once that reader lets go,
// the owner's sleeps hold its reading again, and the owner reads the rest of its frame itself.
TEST_F(OwnerReadingTest, AReaderOfOneSocketHoldsUpNoOtherOfItsOwner)
{
    OwnerLoop owner(false);
    ConnectServerTo(owner, false);
    WatchedGameSocket heldClient{nullptr, 0, 0, 0};
    HeldReadServer held;
    ConnectPair(heldClient, held, m_inbox.ThreadId(), nullptr, owner.ThreadId());
    // Busy, the owner leaves both readings to the I/O threads.
    ASSERT_TRUE(Notify(m_client, OwnerLoop::kBusy));
    owner.WaitFor(1);
    ASSERT_TRUE(owner.Busy());
    // Half a frame: the held read posts nothing that would wake the owner.
    const std::string frame = Frame(FRAME_KIND_MESSAGE, 1, 1, 1, 1, 0, Coded(1, "held"));
    held.HoldNextIoRead();
    ASSERT_TRUE(RawSendAll(heldClient.GetSocketHandle(), frame.substr(0, frame.size() / 2)));
    ASSERT_EQ(qrwtest::WaitFor("the held socket's I/O thread in its read", [&] { return held.Held(); }), "");
    owner.Release();
    ASSERT_TRUE(Notify(m_client, 2));
    std::vector<Notice> got = owner.WaitFor(2);
    const bool bServed = got.size() == 2;
    held.LetGo();
    ASSERT_TRUE(bServed) << "the owner waited for the other socket's reader";
    EXPECT_EQ(got[1].dwId, 2u);
    ASSERT_EQ(qrwtest::WaitFor("the owner holding the let go socket's reading", [&] { return held.OwnerReads(); }), "");
    ASSERT_TRUE(RawSendAll(heldClient.GetSocketHandle(), frame.substr(frame.size() / 2)));
    got = owner.WaitFor(3);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2].dwId, 1u);
    EXPECT_EQ(got[2].header.dwSocketId, held.GetSocketId());
    EXPECT_EQ(held.PostingThreads(), std::vector<DWORD>{owner.ThreadId()}) << "the owner did not read it";
    EXPECT_EQ(owner.WaitFor(4, 50).size(), 3u) << "a notice came twice";
    heldClient.Close();
    held.Close();
}

// A close from another thread while a requester takes the reading from the sleeping owner: the
// requester releases the owner's reader before the close removes it, or finds it gone (the
// sanitizers watch).
TEST_F(OwnerReadingTest, ACloseWhileARequesterTakesTheReadingFromTheOwner)
{
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        OwnerLoop owner(false);
        Responder responder(Echo);
        responder.SetSocket(&m_server);
        ConnectPair(owner.ThreadId(), nullptr, responder.ThreadId());
        ASSERT_EQ(WaitUntilInEpollWait(owner.Tid()), "");
        std::atomic<bool> bGo{false};
        std::thread requester([&] {
            NetMsgHeader header{};
            header.dwWantReply = 1;
            std::string body = "ask";
            NetMsgRecord request = Record(1000, body);
            NetMsgRecord reply{};
            int nTimedOut = 0;
            while (!bGo.load()) {
            }
            if (m_client.SendRequest(&header, &request, &reply, &nTimedOut, 5000, 0, 0, 1, nullptr, 0))
                FreeMsgRecordBody(&reply);
        });
        bGo = true;
        m_client.Close();
        requester.join();
        TearDown();
    }
}
