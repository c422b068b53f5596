// The owner's thread reads its socket while it waits for messages, beside the I/O thread that
// reads whenever the owner is elsewhere: notices keep their order and come once whoever reads
// them, a busy owner still has its connection's end heard at once, and a close waits for the
// owner's read that runs.

#include "SocketTestKit.h"

#include "net/PacketFlags.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace sockettest;

namespace {

// A server game socket that records which threads read bytes from it.
class RecordingServerSocket : public CGameServerSocket {
public:
    using CGameServerSocket::CGameServerSocket;
    bool EndNoticed() { return InterlockedCompareExchange(&m_lEndNoticed, 0, 0) != 0; }
    std::vector<DWORD> Readers()
    {
        std::lock_guard lock(m_lock);
        return m_readers;
    }
    void ForgetReaders()
    {
        std::lock_guard lock(m_lock);
        m_readers.clear();
    }
    // Reads by dwThread since the last ForgetReaders, with bytes or without.
    int ReadsBy(DWORD dwThread)
    {
        std::lock_guard lock(m_lock);
        return static_cast<int>(std::count(m_allReads.begin(), m_allReads.end(), dwThread));
    }

protected:
    DWORD ReceiveAvailable(std::map<CSocketPeer*, bool>& received) override
    {
        DWORD nBytes = CGameServerSocket::ReceiveAvailable(received);
        std::lock_guard lock(m_lock);
        m_allReads.push_back(GetCurrentThreadId());
        if (nBytes > 0)
            m_readers.push_back(GetCurrentThreadId());
        return nBytes;
    }

private:
    std::mutex m_lock;
    std::vector<DWORD> m_readers, m_allReads;
};

constexpr UINT kBusy = WM_APP + 70;  // the owner blocks until its release event
constexpr UINT kModal = WM_APP + 71; // the owner runs a loop of its own until kLeave
constexpr UINT kLeave = WM_APP + 72;
const char kOwnerClass[] = "OwnerReadingWindow";

// The server socket's owner: a thread with a window, answering requests with Echo and keeping
// every notice, whether posted to the thread or to the window.
class Owner {
public:
    Owner()
    {
        WNDCLASSA wc{};
        wc.lpfnWndProc = WindowProc;
        wc.lpszClassName = kOwnerClass;
        RegisterClassA(&wc); // false when an earlier test registered it
        m_hThread = CreateThread(nullptr, 0, Run, this, 0, &m_dwThreadId);
        WaitForSingleObject(m_hReady, 5000);
    }
    ~Owner()
    {
        SetEvent(m_hRelease);
        PostThreadMessageA(m_dwThreadId, WM_QUIT, 0, 0);
        WaitForSingleObject(m_hThread, INFINITE);
        for (HANDLE h : {m_hThread, m_hReady, m_hRelease, m_hBusy, m_hArrived})
            CloseHandle(h);
    }
    DWORD ThreadId() const { return m_dwThreadId; }
    HWND Window() const { return m_hWnd; }
    void SetSocket(CMsgSocket* pSocket) { m_pSocket = pSocket; }
    // Once the owner is blocked away from its message wait.
    void Busy()
    {
        PostThreadMessageA(m_dwThreadId, kBusy, 0, 0);
        WaitForSingleObject(m_hBusy, 5000);
    }
    void Release() { SetEvent(m_hRelease); }
    // Once the owner's thread sleeps in its message wait (in its epoll set, or on its wake-up
    // word alone when it reads nothing).
    void WaitUntilAsleep()
    {
        const std::string path = "/proc/self/task/" + std::to_string(m_tid.load()) + "/syscall";
        for (;;) {
            std::ifstream file(path);
            long number = -1;
            if (file >> number && (number == SYS_epoll_wait || number == SYS_epoll_pwait || number == SYS_futex))
                return;
            Sleep(1);
        }
    }
    // Waits until n notices arrived; returns them all.
    std::vector<Notice> WaitFor(size_t n, DWORD dwMs = 5000)
    {
        const DWORD dwStart = GetTickCount();
        for (;;) {
            {
                std::lock_guard lock(m_lock);
                if (m_notices.size() >= n || GetTickCount() - dwStart >= dwMs)
                    return m_notices;
            }
            WaitForSingleObject(m_hArrived, 100);
        }
    }
    std::atomic<int> spinEvery{0}; // every so many notices the owner works a while, not waiting

private:
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
    {
        if (uMsg == WM_NET_MESSAGE) {
            auto* self = reinterpret_cast<Owner*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
            self->Take(MSG{hWnd, uMsg, wParam, lParam, 0, {0, 0}});
            return 0;
        }
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    }
    static DWORD WINAPI Run(LPVOID pParam)
    {
        auto* self = static_cast<Owner*>(pParam);
        self->m_tid = static_cast<pid_t>(syscall(SYS_gettid));
        self->m_hWnd =
            CreateWindowExA(0, kOwnerClass, "", WS_POPUP, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        SetWindowLongPtrA(self->m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        SetEvent(self->m_hReady);
        self->Loop(WM_QUIT);
        DestroyWindow(self->m_hWnd);
        return 0;
    }
    // Runs until uEnd (or WM_QUIT, which a nested loop posts again for the one outside).
    void Loop(UINT uEnd)
    {
        MSG msg;
        for (;;) {
            if (GetMessageA(&msg, nullptr, 0, 0) <= 0) {
                if (uEnd != WM_QUIT)
                    PostQuitMessage(0);
                return;
            }
            if (msg.message == uEnd)
                return;
            if (msg.message == WM_NET_MESSAGE && msg.hwnd == nullptr) {
                Take(msg);
            } else if (msg.message == kBusy) {
                SetEvent(m_hBusy);
                WaitForSingleObject(m_hRelease, INFINITE);
            } else if (msg.message == kModal) {
                Loop(kLeave);
            } else {
                DispatchMessageA(&msg);
            }
        }
    }
    void Take(const MSG& msg)
    {
        Notice notice = TakeNotice(msg);
        if (notice.header.dwWantReply && m_pSocket)
            Echo(*m_pSocket, notice);
        size_t n;
        {
            std::lock_guard lock(m_lock);
            m_notices.push_back(notice);
            n = m_notices.size();
        }
        SetEvent(m_hArrived);
        if (spinEvery > 0 && n % static_cast<size_t>(spinEvery) == 0) {
            const DWORD dwStart = GetTickCount();
            while (GetTickCount() == dwStart) {
            }
        }
    }

    CMsgSocket* m_pSocket = nullptr;
    HANDLE m_hThread = nullptr;
    DWORD m_dwThreadId = 0;
    std::atomic<pid_t> m_tid{0};
    HWND m_hWnd = nullptr;
    HANDLE m_hReady = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE m_hRelease = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE m_hBusy = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE m_hArrived = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    std::mutex m_lock;
    std::vector<Notice> m_notices;
};

NetMsgHeader Header(bool bWantReply)
{
    NetMsgHeader header{};
    header.dwWantReply = bWantReply ? 1 : 0;
    return header;
}

class OwnerReadingTest : public SocketTest {
protected:
    // The server socket is owned by the owner's window when bWindow, else by its thread.
    void Connect(bool bWindow)
    {
        RawListener listener;
        m_client.SelectKey(2, PACKET_CIPHER_AES, 0);
        m_server.SelectKey(2, PACKET_CIPHER_AES, 0);
        ASSERT_TRUE(m_client.Connect("127.0.0.1", listener.nPort, 5, nullptr, m_inbox.ThreadId(), FALSE,
                                     CGameSocket::GetGreetingText(), CGameSocket::GetGreetingLength() + 1, 10000, 0));
        SOCKET accepted = listener.Accept();
        ASSERT_NE(accepted, INVALID_SOCKET);
        m_owner->SetSocket(&m_server);
        ASSERT_TRUE(m_server.Attach(accepted, bWindow ? m_owner->Window() : nullptr, bWindow ? 0 : m_owner->ThreadId(),
                                    FALSE, nullptr, 0, 0, nullptr, 0, 5));
    }
    void TearDown() override
    {
        m_client.Close();
        m_server.Close();
        m_owner.reset();
    }
    bool Ask(DWORD dwId, const std::string& body)
    {
        NetMsgHeader header = Header(true);
        NetMsgRecord request = Record(dwId, body);
        NetMsgRecord reply{};
        int nTimedOut = 0;
        BOOL bOk = m_client.SendRequest(&header, &request, &reply, &nTimedOut, 5000, 0, 0, 1, nullptr, 0);
        bool bOwn = bOk && std::string(reinterpret_cast<char*>(reply.pBody), reply.dwBodyLength) == body;
        FreeMsgRecordBody(&reply);
        return bOwn;
    }
    void Tell(DWORD dwId, const std::string& body)
    {
        NetMsgHeader header = Header(false);
        NetMsgRecord notice = Record(dwId, body);
        ASSERT_TRUE(m_client.SendRequest(&header, &notice, nullptr, nullptr, 0, 0, 0, 0, nullptr, 0));
    }

    ThreadInbox m_inbox;
    std::unique_ptr<Owner> m_owner = std::make_unique<Owner>();
    WatchedGameSocket m_client{nullptr, 0, 0, 0};
    RecordingServerSocket m_server{nullptr, 0, 0, 0};
};

} // namespace

// Requests that come while the owner waits for messages are read by the owner's own thread,
// whether it owns the socket as a thread or through a window, and in a loop of its own.
TEST_F(OwnerReadingTest, TheWaitingOwnersThreadReadsAlone)
{
    struct Case {
        const char* name;
        bool bWindow;
        bool bModal;
    };
    const Case cases[] = {{"thread", false, false}, {"window", true, false}, {"modal loop", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_owner = std::make_unique<Owner>();
        Connect(c.bWindow);
        ASSERT_TRUE(Ask(1, "first")); // the greeting and the first request, whoever read them
        if (c.bModal)
            PostThreadMessageA(m_owner->ThreadId(), kModal, 0, 0);
        ASSERT_TRUE(Ask(2, "settled"));
        m_server.ForgetReaders();
        // Each request goes out once the owner sleeps: one that comes as it goes back to its
        // wait after the last reply is the I/O thread's to read.
        for (DWORD dwId = 3; dwId < 23; ++dwId) {
            m_owner->WaitUntilAsleep();
            ASSERT_TRUE(Ask(dwId, "ask " + std::to_string(dwId)));
        }
        EXPECT_EQ(m_owner->WaitFor(22).size(), 22u);
        const std::vector<DWORD> readers = m_server.Readers();
        EXPECT_EQ(readers.size(), 20u);
        EXPECT_EQ(std::set<DWORD>(readers.begin(), readers.end()), std::set<DWORD>{m_owner->ThreadId()})
            << "the I/O thread read while the owner waited";
        TearDown();
    }
}

// While the owner is busy the I/O thread reads, so that the far end's close is heard at once;
// the owner, back in its loop, has every notice in order and the end after them.
TEST_F(OwnerReadingTest, ABusyOwnerStillHearsTheEndAfterItsNotices)
{
    Connect(false);
    ASSERT_TRUE(Ask(1, "first"));
    m_server.ForgetReaders();
    m_owner->Busy();
    for (DWORD dwId = 2; dwId <= 6; ++dwId)
        Tell(dwId, "tell");
    m_client.Close();
    const DWORD dwStart = GetTickCount();
    while (!m_server.EndNoticed() && GetTickCount() - dwStart < 5000)
        Sleep(1);
    EXPECT_TRUE(m_server.EndNoticed()) << "the close went unheard while the owner was busy";
    const std::vector<DWORD> readers = m_server.Readers();
    EXPECT_EQ(std::count(readers.begin(), readers.end(), m_owner->ThreadId()), 0) << "read by the busy owner";
    EXPECT_FALSE(readers.empty());
    m_owner->Release();
    std::vector<Notice> notices = m_owner->WaitFor(7);
    ASSERT_EQ(notices.size(), 7u);
    for (DWORD i = 0; i < 6; ++i)
        EXPECT_EQ(notices[i].dwId, i + 1);
    EXPECT_TRUE(IsEndNotice(notices[6].header));
    EXPECT_EQ(notices[6].dwId, NET_NOTICE_CLOSED);
}

// The far end closes while the owner waits: the owner's read finds the end and gives the
// reading back, so the I/O thread tells of it at once, and the owner stops reading the ended
// stream instead of waking for it again and again.
TEST_F(OwnerReadingTest, AnEndReadByTheWaitingOwnerIsToldOnce)
{
    Connect(false);
    ASSERT_TRUE(Ask(1, "first"));
    m_client.Close();
    std::vector<Notice> notices = m_owner->WaitFor(2);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_TRUE(IsEndNotice(notices[1].header));
    const int nReads = m_server.ReadsBy(m_owner->ThreadId());
    Sleep(100); // a thread that spins on the ended stream reads thousands of times meanwhile
    EXPECT_EQ(m_server.ReadsBy(m_owner->ThreadId()), nReads);
    EXPECT_EQ(m_owner->WaitFor(3, 0).size(), 2u) << "the end was told twice";
}

// A flood of notices while the owner now waits, now works without waiting, so that both threads
// read: each notice comes once, in the order sent.
TEST_F(OwnerReadingTest, NoticesKeepTheirOrderWhoeverReads)
{
    Connect(false);
    m_owner->spinEvery = 7;
    constexpr DWORD kNotices = 400;
    for (DWORD dwId = 1; dwId <= kNotices; ++dwId) {
        Tell(dwId, std::string(dwId % 50 * 37, 'n'));
        if (dwId % 40 == 0) {
            ASSERT_TRUE(Ask(1000 + dwId, "between"));
        }
    }
    std::vector<Notice> notices = m_owner->WaitFor(kNotices + kNotices / 40, 20000);
    ASSERT_EQ(notices.size(), kNotices + kNotices / 40);
    DWORD dwNext = 1;
    for (const Notice& notice : notices) {
        if (notice.dwId > 1000)
            continue;
        ASSERT_EQ(notice.dwId, dwNext) << "out of order or lost";
        ++dwNext;
    }
}

// Closing while the owner's thread reads a flood waits for that read to end: the socket is
// gone only once nobody reads it.
TEST_F(OwnerReadingTest, ClosingWhileTheOwnerReadsWaitsForTheRead)
{
    for (int nRound = 0; nRound < 30; ++nRound) {
        SCOPED_TRACE(nRound);
        m_owner = std::make_unique<Owner>();
        Connect(false);
        std::atomic<bool> bStop{false};
        std::thread flood([&] {
            std::string body(3000, 'f');
            NetMsgHeader header = Header(false);
            NetMsgRecord notice = Record(5, body);
            while (!bStop && m_client.SendRequest(&header, &notice, nullptr, nullptr, 0, 0, 0, 0, nullptr, 0)) {
            }
        });
        m_owner->WaitFor(static_cast<size_t>(nRound % 5 + 1));
        m_server.Close();
        bStop = true;
        m_client.Close();
        flood.join();
        m_owner.reset();
    }
}
