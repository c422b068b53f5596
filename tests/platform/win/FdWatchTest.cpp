#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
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

// Waits until thread tid sleeps in epoll_wait (or epoll_pwait, epoll_pwait2).
void WaitUntilInEpollWait(pid_t tid)
{
    for (;;) {
        std::ifstream file(TaskFile(tid, "syscall"));
        long number = -1;
        if (file >> number && (number == SYS_epoll_wait || number == SYS_epoll_pwait || number == 441))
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
