#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "WinTestSupport.h"
#include "platform/win/Clock.h"

namespace {

constexpr UINT kReady = WM_APP + 50;

std::string TaskFile(pid_t tid, const char* name) { return "/proc/self/task/" + std::to_string(tid) + "/" + name; }

// The times thread tid went to sleep so far.
long SleepsOf(pid_t tid)
{
    std::ifstream status(TaskFile(tid, "status"));
    const std::string key = "voluntary_ctxt_switches:";
    for (std::string line; std::getline(status, line);) {
        if (line.compare(0, key.size(), key) == 0)
            return std::stol(line.substr(key.size()));
    }
    return -1;
}

// Waits until thread tid sleeps in epoll_wait (or epoll_pwait, epoll_pwait2), or with
// orFutex on its wake-up word alone (a loop with nothing to watch).
void WaitUntilInEpollWait(pid_t tid, bool orFutex = false)
{
    for (;;) {
        std::ifstream file(TaskFile(tid, "syscall"));
        long number = -1;
        if (file >> number && (number == SYS_epoll_wait || number == SYS_epoll_pwait || number == 441 ||
                               (orFutex && number == SYS_futex)))
            return;
        Sleep(1);
    }
}

class FdWatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(pipe(m_pipe), 0);
        m_hwnd = wintest::CreateHandlerWindow("FdWatchWindow", &m_handler);
    }
    void TearDown() override
    {
        FdWatchRemove(m_pipe[0]);
        FdWatchRemove(m_pipe[1]);
        DestroyWindow(m_hwnd);
        if (m_pipe[0] >= 0)
            close(m_pipe[0]);
        if (m_pipe[1] >= 0)
            close(m_pipe[1]);
    }

    // The readiness messages waiting now, as lParam bits.
    std::vector<LPARAM> TakeReady(int fd)
    {
        std::vector<LPARAM> bits;
        MSG msg;
        while (PeekMessageA(&msg, m_hwnd, kReady, kReady, PM_REMOVE)) {
            EXPECT_EQ(msg.wParam, static_cast<WPARAM>(fd));
            bits.push_back(msg.lParam);
        }
        return bits;
    }

    int m_pipe[2] = {-1, -1};
    wintest::Handler m_handler;
    HWND m_hwnd = nullptr;
};

} // namespace

TEST_F(FdWatchTest, ReadinessIsOneShotUntilRearmed)
{
    ASSERT_TRUE(FdWatchAdd(m_pipe[0], FDW_READ, m_hwnd, kReady));
    EXPECT_TRUE(TakeReady(m_pipe[0]).empty());
    ASSERT_EQ(write(m_pipe[1], "ab", 2), 2);
    EXPECT_EQ(TakeReady(m_pipe[0]), std::vector<LPARAM>{FDW_READ});
    EXPECT_TRUE(TakeReady(m_pipe[0]).empty()); // still readable, but disarmed
    char c;
    ASSERT_EQ(read(m_pipe[0], &c, 1), 1);
    ASSERT_TRUE(FdWatchArm(m_pipe[0], FDW_READ));
    EXPECT_EQ(TakeReady(m_pipe[0]), std::vector<LPARAM>{FDW_READ}); // one byte left
    ASSERT_TRUE(FdWatchRemove(m_pipe[0]));
    EXPECT_FALSE(FdWatchArm(m_pipe[0], FDW_READ));
    EXPECT_FALSE(FdWatchRemove(m_pipe[0]));
}

TEST_F(FdWatchTest, HangupIsReportedAndDisarmsEverything)
{
    ASSERT_TRUE(FdWatchAdd(m_pipe[0], FDW_READ, m_hwnd, kReady));
    close(m_pipe[1]);
    m_pipe[1] = -1;
    std::vector<LPARAM> got = TakeReady(m_pipe[0]);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0] & FDW_HANGUP);
    EXPECT_TRUE(TakeReady(m_pipe[0]).empty());
}

TEST_F(FdWatchTest, WriteReadinessAndDisarm)
{
    ASSERT_TRUE(FdWatchAdd(m_pipe[1], FDW_WRITE, m_hwnd, kReady));
    EXPECT_EQ(TakeReady(m_pipe[1]), std::vector<LPARAM>{FDW_WRITE});
    ASSERT_TRUE(FdWatchArm(m_pipe[1], FDW_WRITE));
    ASSERT_TRUE(FdWatchDisarm(m_pipe[1], FDW_WRITE));
    EXPECT_TRUE(TakeReady(m_pipe[1]).empty());
    EXPECT_FALSE(FdWatchAdd(-1, FDW_READ, m_hwnd, kReady));
    EXPECT_FALSE(FdWatchAdd(m_pipe[1], FDW_READ, nullptr, kReady));
}

// GetMessage hands readiness on in turn: behind what was posted before it was seen, and found
// by the wait itself when nothing is queued.
TEST_F(FdWatchTest, GetMessageTakesReadinessInTurnWithPostedMessages)
{
    constexpr UINT kPosted = WM_APP + 52;
    ASSERT_TRUE(FdWatchAdd(m_pipe[0], FDW_READ, m_hwnd, kReady));
    ASSERT_EQ(write(m_pipe[1], "a", 1), 1);
    ASSERT_TRUE(PostMessageA(m_hwnd, kPosted, 0, 0));
    MSG msg;
    ASSERT_GT(GetMessageA(&msg, m_hwnd, 0, 0), 0);
    EXPECT_EQ(msg.message, kPosted);
    ASSERT_GT(GetMessageA(&msg, m_hwnd, 0, 0), 0);
    EXPECT_EQ(msg.message, kReady);
    char c;
    ASSERT_EQ(read(m_pipe[0], &c, 1), 1);
    ASSERT_TRUE(FdWatchArm(m_pipe[0], FDW_READ));
    ASSERT_EQ(write(m_pipe[1], "b", 1), 1);
    ASSERT_GT(GetMessageA(&msg, m_hwnd, 0, 0), 0);
    EXPECT_EQ(msg.message, kReady);
    EXPECT_EQ(msg.lParam, static_cast<LPARAM>(FDW_READ));
}

// A loop that only looks (PeekMessage) hears of a watch its owner armed again after a sleep
// that took the disarmed watch out of the thread's set.
TEST_F(FdWatchTest, ALookHearsOfAWatchArmedAgainAfterASleep)
{
    ASSERT_TRUE(FdWatchAdd(m_pipe[0], FDW_READ, m_hwnd, kReady));
    ASSERT_TRUE(FdWatchDisarm(m_pipe[0], FDW_READ));
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT), WAIT_TIMEOUT);
    ASSERT_TRUE(FdWatchArm(m_pipe[0], FDW_READ));
    ASSERT_EQ(write(m_pipe[1], "a", 1), 1);
    EXPECT_EQ(TakeReady(m_pipe[0]), std::vector<LPARAM>{FDW_READ});
}

// A stream socket's readiness says whether the far end still sends: data alone is FDW_READ,
// the end of the stream (with or without data before it) comes with FDW_READ_HUP.
TEST_F(FdWatchTest, StreamEndIsToldApartFromData)
{
    struct Case {
        const char* name;
        bool bData;
        bool bShutdown;
        LPARAM expected;
    };
    const Case cases[] = {
        {"data", true, false, FDW_READ},
        {"data then end", true, true, FDW_READ | FDW_READ_HUP},
        {"end alone", false, true, FDW_READ | FDW_READ_HUP},
    };
    for (const Case& c : cases) {
        int pair[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        ASSERT_TRUE(FdWatchAdd(pair[0], FDW_READ, m_hwnd, kReady));
        if (c.bData) {
            ASSERT_EQ(write(pair[1], "ab", 2), 2);
        }
        if (c.bShutdown) {
            ASSERT_EQ(shutdown(pair[1], SHUT_WR), 0);
        }
        EXPECT_EQ(TakeReady(pair[0]), std::vector<LPARAM>{c.expected}) << c.name;
        FdWatchRemove(pair[0]);
        close(pair[0]);
        close(pair[1]);
    }
}

// A loop blocked in GetMessage on another thread wakes for readiness; the watch
// is set up from this thread and ends with the window.
TEST(FdWatch, BlockedLoopOfTheOwningThreadWakes)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    HANDLE got = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    std::atomic<LPARAM> bits{0};
    {
        wintest::WindowThread t([&](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
            if (msg == kReady && static_cast<int>(w) == fds[0]) {
                bits = l;
                SetEvent(got);
            }
            return 0;
        });
        ASSERT_TRUE(FdWatchAdd(fds[0], FDW_READ, t.Window(), kReady));
        ASSERT_EQ(write(fds[1], "x", 1), 1);
        EXPECT_EQ(WaitForSingleObject(got, INFINITE), WAIT_OBJECT_0);
        EXPECT_EQ(bits.load(), static_cast<LPARAM>(FDW_READ));
    }
    EXPECT_FALSE(FdWatchRemove(fds[0])); // gone with the thread's window
    close(fds[0]);
    close(fds[1]);
    CloseHandle(got);
}

// A loop sleeps in its epoll set while it has a watch and on its wake-up word alone while it has none:
// posts and signals that cross it as it goes from one to the other are never lost.
TEST(FdWatch, NoWakeUpIsLostAsTheLoopGoesBetweenPollingAndParking)
{
    constexpr UINT kPing = WM_APP + 51;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0); // never written: the watch only decides how the loop sleeps
    HANDLE pong = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    {
        wintest::WindowThread t([&](HWND hwnd, UINT msg, WPARAM w, LPARAM) -> LRESULT {
            if (msg == kPing) {
                if (w % 2)
                    FdWatchAdd(fds[0], FDW_READ, hwnd, kReady);
                else
                    FdWatchRemove(fds[0]);
                SetEvent(pong);
            }
            return 0;
        });
        for (WPARAM i = 0; i < 5000; ++i) {
            ASSERT_TRUE(PostMessageA(t.Window(), kPing, i, 0));
            ASSERT_EQ(WaitForSingleObject(pong, 5000), static_cast<DWORD>(WAIT_OBJECT_0)) << "round " << i;
        }
    }
    close(fds[0]);
    close(fds[1]);
    CloseHandle(pong);
}

// Wake-ups from two threads at once while a loop with a watch waits on the stepped clock, whose
// waits end only by a wake-up: one that came as the loop took another's was never heard again.
TEST(FdWatch, WakeUpsFromTwoThreadsAtOnceAreNeverLost)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0); // never written: the watch makes the loop poll its descriptors
    SteppedClock clock(1000);
    std::atomic<long> turns{0};
    EXPECT_TRUE(
        wintest::SurvivesWakeUpsFromTwoThreads(clock,
                                               [&](const std::atomic<bool>& stop) {
                                                   wintest::Handler handler;
                                                   HWND hwnd = wintest::CreateHandlerWindow("WakeUpsWindow", &handler);
                                                   FdWatchAdd(fds[0], FDW_READ, hwnd, WM_APP + 54);
                                                   while (!stop) {
                                                       MsgWaitForMultipleObjects(0, nullptr, FALSE, 1000, QS_ALLINPUT);
                                                       MSG msg;
                                                       while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                                                           DispatchMessageA(&msg);
                                                       ++turns;
                                                   }
                                                   FdWatchRemove(fds[0]);
                                                   DestroyWindow(hwnd);
                                               }))
        << "the loop sleeps on after " << turns << " turns";
    close(fds[0]);
    close(fds[1]);
}

// Another thread disarms a watch while the owner sleeps on it: the owner sleeps on through the
// change and through the bytes that come after it, and hears of them once the watch is armed
// again (a requester that takes a socket's reading over from its I/O thread and gives it back).
TEST(FdWatch, AWatchDisarmedFromAnotherThreadLeavesItsOwnerAsleep)
{
    constexpr UINT kPing = WM_APP + 52;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    HANDLE pong = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE got = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    std::atomic<pid_t> tid{0};
    std::atomic<long> sleepsAtPing{-1};
    std::atomic<int> reports{0};
    {
        wintest::WindowThread t([&](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
            if (msg == kPing) {
                tid = static_cast<pid_t>(syscall(SYS_gettid));
                sleepsAtPing = SleepsOf(tid);
                SetEvent(pong);
            } else if (msg == kReady && static_cast<int>(w) == fds[0] && l == FDW_READ) {
                ++reports;
                SetEvent(got);
            }
            return 0;
        });
        ASSERT_TRUE(FdWatchAdd(fds[0], FDW_READ, t.Window(), kReady));
        ASSERT_TRUE(PostMessageA(t.Window(), kPing, 0, 0));
        ASSERT_EQ(WaitForSingleObject(pong, 5000), WAIT_OBJECT_0);
        WaitUntilInEpollWait(tid);
        const long sleeps = SleepsOf(tid);
        ASSERT_TRUE(FdWatchDisarm(fds[0], FDW_READ));
        ASSERT_EQ(write(fds[1], "x", 1), 1);
        // Woken by the post alone: no sleep between the one it was in and the post's handling.
        ASSERT_TRUE(PostMessageA(t.Window(), kPing, 0, 0));
        ASSERT_EQ(WaitForSingleObject(pong, 5000), WAIT_OBJECT_0);
        EXPECT_EQ(sleepsAtPing.load(), sleeps) << "the disarm or the bytes woke the owner";
        EXPECT_EQ(reports.load(), 0);
        ASSERT_TRUE(FdWatchArm(fds[0], FDW_READ));
        EXPECT_EQ(WaitForSingleObject(got, 5000), WAIT_OBJECT_0) << "armed again, the owner hears of the bytes";
        EXPECT_EQ(reports.load(), 1);
    }
    close(fds[0]);
    close(fds[1]);
    CloseHandle(pong);
    CloseHandle(got);
}

namespace {

// A watch of a pipe's read end on a thread of its own (its home), lent to a second thread:
// each counts what it reads and tells the test.
class LentWatch {
public:
    static constexpr UINT kPing = WM_APP + 60; // answered with the thread's sleeps so far
    static constexpr UINT kBusy = WM_APP + 61; // blocks the thread until Release

    LentWatch()
        : m_home([this](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT { return OnHome(msg, w, l); }),
          m_borrower([this](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT { return OnBorrower(msg); })
    {
        pipe2(m_pipe, O_NONBLOCK); // each reader drains it
        FdWatchAdd(m_pipe[0], FDW_READ, m_home.Window(), kReady);
        m_homeTid = Ping(m_home.Window()).first;
        m_borrowerTid = Ping(m_borrower.Window()).first;
    }
    ~LentWatch()
    {
        Release();
        m_home.Stop();
        m_borrower.Stop();
        for (int fd : m_pipe)
            if (fd >= 0)
                close(fd);
        for (HANDLE h : {m_pong, m_homeRead, m_lentRead, m_released, m_busy, m_inProc, m_procGo})
            CloseHandle(h);
    }

    bool Lend() { return FdWatchLend(m_pipe[0], m_borrower.ThreadId(), Proc, this); }
    // The thread's id and its sleeps so far, once it has handled everything posted before.
    std::pair<pid_t, long> Ping(HWND hwnd)
    {
        PostMessageA(hwnd, kPing, 0, 0);
        WaitForSingleObject(m_pong, 5000);
        return {m_pingTid.load(), m_pingSleeps.load()};
    }
    // Once the borrower sleeps in its message wait (and has lent what it holds); once its loan
    // has ended it sleeps with nothing to watch.
    void BorrowerAsleep(bool bLent = true)
    {
        Ping(m_borrower.Window());
        WaitUntilInEpollWait(m_borrowerTid, !bLent);
    }
    // Once the borrower is busy, away from its message wait.
    void Busy()
    {
        PostMessageA(m_borrower.Window(), kBusy, 0, 0);
        WaitForSingleObject(m_busy, 5000);
    }
    void Release() { SetEvent(m_released); }
    void Write(const char* bytes) { ASSERT_EQ(write(m_pipe[1], bytes, strlen(bytes)), ssize_t(strlen(bytes))); }
    void CloseWriteEnd()
    {
        close(m_pipe[1]);
        m_pipe[1] = -1;
    }

    wintest::WindowThread m_home;
    wintest::WindowThread m_borrower;
    int m_pipe[2] = {-1, -1};
    pid_t m_homeTid = 0, m_borrowerTid = 0;
    HANDLE m_pong = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE m_homeRead = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE m_lentRead = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE m_released = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE m_busy = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE m_inProc = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE m_procGo = CreateEventA(nullptr, TRUE, TRUE, nullptr); // reset: the proc waits for it
    std::atomic<int> m_homeReports{0}, m_procCalls{0};
    std::atomic<LPARAM> m_homeBits{0};
    std::atomic<bool> m_procKeeps{true};
    std::atomic<pid_t> m_procTid{0};
    std::string m_homeBytes, m_lentBytes; // each written by its own thread, read after its event

private:
    static std::string Drain(int fd)
    {
        std::string bytes;
        char buffer[64];
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, static_cast<size_t>(n));
        return bytes;
    }
    LRESULT OnHome(UINT msg, WPARAM w, LPARAM l)
    {
        if (msg == kPing)
            return Pong();
        if (msg == kReady && static_cast<int>(w) == m_pipe[0]) {
            ++m_homeReports;
            m_homeBits = l;
            m_homeBytes += Drain(m_pipe[0]);
            if (!(l & FDW_HANGUP))
                FdWatchArm(m_pipe[0], FDW_READ);
            SetEvent(m_homeRead);
        }
        return 0;
    }
    LRESULT OnBorrower(UINT msg)
    {
        if (msg == kPing)
            return Pong();
        if (msg == kBusy) {
            SetEvent(m_busy);
            WaitForSingleObject(m_released, INFINITE);
        }
        return 0;
    }
    LRESULT Pong()
    {
        m_pingTid = static_cast<pid_t>(syscall(SYS_gettid));
        m_pingSleeps = SleepsOf(m_pingTid);
        SetEvent(m_pong);
        return 0;
    }
    static BOOL Proc(int fd, void* pContext)
    {
        auto* self = static_cast<LentWatch*>(pContext);
        SetEvent(self->m_inProc);
        WaitForSingleObject(self->m_procGo, INFINITE);
        ++self->m_procCalls;
        self->m_procTid = static_cast<pid_t>(syscall(SYS_gettid));
        self->m_lentBytes += Drain(fd);
        SetEvent(self->m_lentRead);
        return self->m_procKeeps ? TRUE : FALSE;
    }

    std::atomic<pid_t> m_pingTid{0};
    std::atomic<long> m_pingSleeps{0};
};

} // namespace

// A lent watch: bytes that come while the borrower sleeps in its message wait wake the borrower
// alone, which reads them there; bytes that come while it is busy are the watch's own; a
// disarm from a third thread keeps the borrower asleep until the watch is armed again.
TEST(FdWatchLend, TheSleepingBorrowerReadsAloneAndTheWatchHearsWhileItIsBusy)
{
    LentWatch lent;
    ASSERT_TRUE(lent.Lend());
    lent.BorrowerAsleep();
    lent.Ping(lent.m_home.Window());
    WaitUntilInEpollWait(lent.m_homeTid);
    const long homeSleeps = SleepsOf(lent.m_homeTid);

    lent.Write("a");
    ASSERT_EQ(WaitForSingleObject(lent.m_lentRead, 5000), WAIT_OBJECT_0);
    EXPECT_EQ(lent.m_lentBytes, "a");
    EXPECT_EQ(lent.m_procTid.load(), lent.m_borrowerTid) << "read on the borrower's own thread";
    // The borrower done with the watch's lock first: the ping's handling must not wait for it.
    lent.BorrowerAsleep();
    EXPECT_EQ(lent.Ping(lent.m_home.Window()).second, homeSleeps) << "the bytes woke the watch's own thread too";
    EXPECT_EQ(lent.m_homeReports.load(), 0);

    lent.Busy();
    lent.Write("b");
    ASSERT_EQ(WaitForSingleObject(lent.m_homeRead, 5000), WAIT_OBJECT_0) << "nobody read while the borrower was busy";
    EXPECT_EQ(lent.m_homeBytes, "b");
    lent.Release();

    lent.BorrowerAsleep();
    const long borrowerSleeps = SleepsOf(lent.m_borrowerTid);
    ASSERT_TRUE(FdWatchDisarm(lent.m_pipe[0], FDW_READ));
    lent.Write("c");
    // Woken by the ping alone: no sleep between the one it was in and the ping's handling.
    EXPECT_EQ(lent.Ping(lent.m_borrower.Window()).second, borrowerSleeps) << "a disarmed loan woke the borrower";
    EXPECT_EQ(lent.m_procCalls.load(), 1);
    WaitUntilInEpollWait(lent.m_borrowerTid);
    ASSERT_TRUE(FdWatchArm(lent.m_pipe[0], FDW_READ));
    ASSERT_EQ(WaitForSingleObject(lent.m_lentRead, 5000), WAIT_OBJECT_0);
    EXPECT_EQ(lent.m_lentBytes, "ac");
    EXPECT_EQ(lent.m_homeReports.load(), 1);
}

// A loan ends by the borrower's proc, by a hang-up it read, or by its end from another thread
// (which waits for the proc that runs); the watch then hears everything again, and the
// borrower's thread does not spin on a descriptor that stays ready.
TEST(FdWatchLend, ALoanEndsAndTheWatchHearsAgain)
{
    enum class End { ProcFalse, HangUp, Unlend };
    for (End end : {End::ProcFalse, End::HangUp, End::Unlend}) {
        SCOPED_TRACE(static_cast<int>(end));
        LentWatch lent;
        ASSERT_TRUE(lent.Lend());
        lent.BorrowerAsleep();
        lent.m_procKeeps = end != End::ProcFalse;
        if (end == End::Unlend) {
            ResetEvent(lent.m_procGo);
            lent.Write("a");
            ASSERT_EQ(WaitForSingleObject(lent.m_inProc, 5000), WAIT_OBJECT_0);
            HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
            std::thread unlender([&] {
                FdWatchUnlend(lent.m_pipe[0], lent.m_borrower.ThreadId());
                SetEvent(done);
            });
            EXPECT_EQ(WaitForSingleObject(done, 100), WAIT_TIMEOUT) << "ended while its proc ran";
            SetEvent(lent.m_procGo);
            unlender.join();
            CloseHandle(done);
            EXPECT_EQ(lent.m_procCalls.load(), 1);
        } else if (end == End::HangUp) {
            lent.CloseWriteEnd();
        } else {
            lent.Write("a");
        }
        if (end != End::Unlend) {
            ASSERT_EQ(WaitForSingleObject(lent.m_lentRead, 5000), WAIT_OBJECT_0);
        }
        if (end == End::HangUp) {
            ASSERT_EQ(WaitForSingleObject(lent.m_homeRead, 5000), WAIT_OBJECT_0) << "the watch never heard the end";
            EXPECT_TRUE(lent.m_homeBits.load() & FDW_HANGUP);
        } else {
            lent.BorrowerAsleep(false);
            lent.Write("b");
            ASSERT_EQ(WaitForSingleObject(lent.m_homeRead, 5000), WAIT_OBJECT_0) << "the loan did not end";
            EXPECT_EQ(lent.m_homeBytes, "b");
        }
        lent.Ping(lent.m_borrower.Window());
        EXPECT_EQ(lent.m_procCalls.load(), 1) << "the borrower read again after its loan ended";
    }
}

// A loan needs a watch and a thread other than the watch's own.
TEST(FdWatchLend, IsRefusedWithoutAWatchOrToTheWatchsOwnThread)
{
    LentWatch lent;
    auto proc = [](int, void*) -> BOOL { return TRUE; };
    EXPECT_FALSE(FdWatchLend(lent.m_pipe[1], lent.m_borrower.ThreadId(), proc, nullptr)); // not watched
    EXPECT_FALSE(FdWatchLend(lent.m_pipe[0], lent.m_home.ThreadId(), proc, nullptr));
    EXPECT_FALSE(FdWatchLend(lent.m_pipe[0], 0x7FFFFFF0u, proc, nullptr)); // no such thread
    EXPECT_FALSE(FdWatchLend(lent.m_pipe[0], lent.m_borrower.ThreadId(), nullptr, nullptr));
}
