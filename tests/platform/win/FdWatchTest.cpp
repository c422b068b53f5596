#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "WinTestSupport.h"
#include "platform/win/Clock.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/ThreadSleeps.h"

using threadsleeps::SleepsOf;
using threadsleeps::WaitUntilAsleep;
using threadsleeps::WaitUntilInEpollWait;
using threadsleeps::WaitUntilInFutexWait;

namespace {

constexpr UINT kReady = WM_APP + 50;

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
        EXPECT_EQ(WaitForSingleObject(got, 5000), WAIT_OBJECT_0) << "the readiness report";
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
                tid = threadsleeps::CurrentTid();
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
        ASSERT_EQ(WaitUntilInEpollWait(tid), "");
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

// A wait reader's side as a socket has it: take answers `holds`, woke reads the pipe and
// notes what it was told, on which thread.
struct PipeReader {
    explicit PipeReader(int readFd) : fd(readFd), woken(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}
    ~PipeReader() { CloseHandle(woken); }

    static BOOL Take(void* p)
    {
        auto* self = static_cast<PipeReader*>(p);
        if (!self->holds)
            return FALSE;
        self->held = true;
        return TRUE;
    }
    static void Woke(void* p, BOOL bReadable)
    {
        auto* self = static_cast<PipeReader*>(p);
        if (!self->held.exchange(false))
            ++self->unheldWakes;
        self->wokeThread = GetCurrentThreadId();
        if (self->duringWoke)
            self->duringWoke();
        if (!bReadable)
            return;
        char buffer[16];
        const ssize_t n = read(self->fd, buffer, sizeof buffer);
        self->bytes += n > 0 ? static_cast<int>(n) : 0;
        ++self->readableWakes;
        SetEvent(self->woken);
    }

    const int fd;
    std::atomic<bool> holds{true};
    std::atomic<bool> held{false};
    std::atomic<int> unheldWakes{0}; // a woke without the take before it
    std::atomic<int> readableWakes{0};
    std::atomic<int> bytes{0};
    std::atomic<DWORD> wokeThread{0};
    std::function<void()> duringWoke; // set before the reader is added
    HANDLE woken;                     // set by each readable woke
};

FdWaitReader* AddPipeReader(PipeReader& r, HWND hwnd, DWORD threadId)
{
    return FdWaitReaderAdd(r.fd, hwnd, threadId, PipeReader::Take, PipeReader::Woke, &r);
}

// A loop whose ping handler tells the time's readable wakes and sleeps, then sets pong.
struct PingLoop {
    static constexpr UINT kPing = WM_APP + 60;

    explicit PingLoop(PipeReader& r)
        : reader(&r), pong(CreateEventA(nullptr, FALSE, FALSE, nullptr)),
          thread([this](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
              if (msg == kPing) {
                  tid = threadsleeps::CurrentTid();
                  if (PipeReader* r = reader.load())
                      readableAtPing = r->readableWakes.load();
                  sleepsAtPing = SleepsOf(tid);
                  SetEvent(pong);
              }
              return 0;
          })
    {
    }
    ~PingLoop() { CloseHandle(pong); }
    // The loop has handled a ping posted now.
    bool Ping()
    {
        return PostMessageA(thread.Window(), kPing, 0, 0) && WaitForSingleObject(pong, 5000) == WAIT_OBJECT_0;
    }

    std::atomic<PipeReader*> reader; // null once the test freed it
    HANDLE pong;
    std::atomic<pid_t> tid{0};
    std::atomic<int> readableAtPing{-1};
    std::atomic<long> sleepsAtPing{-1};
    wintest::WindowThread thread; // last: its handler uses the fields above
};

struct Pipe {
    Pipe() { EXPECT_EQ(pipe(fds), 0); }
    ~Pipe()
    {
        close(fds[0]);
        close(fds[1]);
    }
    bool Write(const char* text) { return write(fds[1], text, strlen(text)) == static_cast<ssize_t>(strlen(text)); }
    int fds[2] = {-1, -1};
};

} // namespace

// A loop that holds the reading for its sleep wakes for the bytes and reads them itself, named
// by its window or by its thread; a sleep that does not hold it hears nothing of them, and the
// next one that does hears of them at once.
TEST(FdWaitReader, ALoopReadsInTheSleepsThatHoldTheReading)
{
    for (bool byWindow : {true, false}) {
        SCOPED_TRACE(byWindow ? "by window" : "by thread");
        Pipe p;
        PipeReader r(p.fds[0]);
        PingLoop loop(r);
        FdWaitReader* reader =
            AddPipeReader(r, byWindow ? loop.thread.Window() : nullptr, byWindow ? 0 : loop.thread.ThreadId());
        ASSERT_NE(reader, nullptr);
        ASSERT_TRUE(p.Write("x"));
        ASSERT_EQ(WaitForSingleObject(r.woken, 5000), WAIT_OBJECT_0);
        EXPECT_EQ(r.wokeThread.load(), loop.thread.ThreadId());
        EXPECT_EQ(r.bytes.load(), 1);

        r.holds = false;
        ASSERT_TRUE(loop.Ping()); // the next sleep asks again
        ASSERT_TRUE(p.Write("y"));
        ASSERT_TRUE(loop.Ping());
        EXPECT_EQ(loop.readableAtPing.load(), 1) << "a sleep that did not hold the reading read";
        r.holds = true;
        ASSERT_TRUE(loop.Ping());
        ASSERT_EQ(WaitForSingleObject(r.woken, 5000), WAIT_OBJECT_0) << "the bytes waiting were not heard";
        EXPECT_EQ(r.bytes.load(), 2);
        FdWaitReaderRemove(reader);
        EXPECT_EQ(r.unheldWakes.load(), 0);
    }
    PipeReader none(0);
    EXPECT_EQ(AddPipeReader(none, nullptr, 0), nullptr);
    EXPECT_EQ(FdWaitReaderAdd(-1, nullptr, GetCurrentThreadId(), PipeReader::Take, PipeReader::Woke, &none), nullptr);
}

// The reading released while the loop sleeps holding it: the bytes that come next do not wake
// that sleep, which ends with a woke that was told of nothing (the reading went to a requester).
TEST(FdWaitReader, AReleaseTakesTheDescriptorOutOfTheSleep)
{
    Pipe p;
    PipeReader r(p.fds[0]);
    PingLoop loop(r);
    FdWaitReader* reader = AddPipeReader(r, loop.thread.Window(), 0);
    ASSERT_NE(reader, nullptr);
    ASSERT_TRUE(loop.Ping());
    ASSERT_EQ(WaitUntilInEpollWait(loop.tid), "");
    const long sleeps = SleepsOf(loop.tid);
    FdWaitReaderRelease(reader);
    ASSERT_TRUE(p.Write("x"));
    ASSERT_TRUE(loop.Ping());
    EXPECT_EQ(loop.sleepsAtPing.load(), sleeps) << "the released descriptor woke the sleep";
    EXPECT_EQ(loop.readableAtPing.load(), 0);
    // The next sleep holds it again and hears of the bytes at once.
    ASSERT_EQ(WaitForSingleObject(r.woken, 5000), WAIT_OBJECT_0);
    FdWaitReaderRemove(reader);
    EXPECT_EQ(r.unheldWakes.load(), 0);
}

// A loop whose take said no is asked again when told, by window or by thread: the sleep it
// is in ends, and the next one holds the reading and reads the bytes that came meanwhile.
TEST(FdWaitReader, ALoopToldToAskAgainTakesTheReadingItWasRefused)
{
    for (bool byWindow : {true, false}) {
        SCOPED_TRACE(byWindow ? "by window" : "by thread");
        Pipe p;
        PipeReader r(p.fds[0]);
        r.holds = false;
        PingLoop loop(r);
        const HWND hwnd = byWindow ? loop.thread.Window() : nullptr;
        const DWORD threadId = byWindow ? 0 : loop.thread.ThreadId();
        FdWaitReader* reader = AddPipeReader(r, hwnd, threadId);
        ASSERT_NE(reader, nullptr);
        ASSERT_TRUE(loop.Ping());
        ASSERT_EQ(WaitUntilAsleep(loop.tid), "");
        ASSERT_TRUE(p.Write("x"));
        r.holds = true;
        FdWaitReadersAskAgain(hwnd, threadId);
        ASSERT_EQ(WaitForSingleObject(r.woken, 5000), WAIT_OBJECT_0) << "the loop was not asked again";
        EXPECT_EQ(r.wokeThread.load(), loop.thread.ThreadId());
        EXPECT_EQ(r.bytes.load(), 1);
        FdWaitReaderRemove(reader);
    }
    FdWaitReadersAskAgain(nullptr, 0); // no such thread
}

// A removal from another thread while woke runs waits for it to return, and no proc runs after
// the removal: the context is freed at once.
TEST(FdWaitReader, ARemovalWaitsForTheRunningProcAndEndsTheCalls)
{
    Pipe p;
    auto* r = new PipeReader(p.fds[0]);
    HANDLE inWoke = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE goOn = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> removed{false};
    std::atomic<int> removedSeenInWoke{0};
    r->duringWoke = [&] {
        SetEvent(inWoke);
        EXPECT_EQ(WaitForSingleObject(goOn, 5000), WAIT_OBJECT_0) << "the test's go";
        removedSeenInWoke += removed ? 1 : 0;
    };
    PingLoop loop(*r);
    FdWaitReader* reader = AddPipeReader(*r, nullptr, loop.thread.ThreadId());
    ASSERT_NE(reader, nullptr);
    ASSERT_TRUE(p.Write("x"));
    ASSERT_EQ(WaitForSingleObject(inWoke, 5000), WAIT_OBJECT_0);
    std::atomic<pid_t> removerTid{0};
    loop.reader = nullptr;
    std::thread remover([&] {
        removerTid = threadsleeps::CurrentTid();
        FdWaitReaderRemove(reader);
        removed = true;
        delete r;
    });
    EXPECT_EQ(qrwtest::WaitFor("the remover's start", [&] { return removerTid != 0; }), "");
    EXPECT_EQ(WaitUntilInFutexWait(removerTid), "") << "the removal waits for the running proc";
    SetEvent(goOn);
    remover.join();
    EXPECT_EQ(removedSeenInWoke.load(), 0) << "the removal returned while woke ran";
    // Bytes and sleeps after the removal reach no proc (the context is gone).
    ASSERT_TRUE(p.Write("y"));
    ASSERT_TRUE(loop.Ping());
    ASSERT_TRUE(loop.Ping());
    CloseHandle(inWoke);
    CloseHandle(goOn);
}

// A reader keeps its thread's state: the thread ends while the reader lives (and while it is
// being removed), and the removal touches nothing freed. A thread that ended takes no reader.
TEST(FdWaitReader, AReaderOutlivesTheThreadItReadsOn)
{
    Pipe p;
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        PipeReader r(p.fds[0]);
        DWORD threadId = 0;
        HANDLE hThread = CreateThread(
            nullptr, 0,
            [](LPVOID) -> DWORD {
                MSG msg;
                while (GetMessageA(&msg, nullptr, 0, 0) > 0)
                    DispatchMessageA(&msg);
                return 0;
            },
            nullptr, 0, &threadId);
        ASSERT_NE(hThread, nullptr);
        FdWaitReader* reader = AddPipeReader(r, nullptr, threadId);
        ASSERT_NE(reader, nullptr);
        ASSERT_TRUE(p.Write("x"));
        ASSERT_EQ(WaitForSingleObject(r.woken, 5000), WAIT_OBJECT_0);
        if (round % 2 == 0) {
            std::thread remover([&] { FdWaitReaderRemove(reader); });
            PostThreadMessageA(threadId, WM_QUIT, 0, 0);
            remover.join();
            ASSERT_EQ(WaitForSingleObject(hThread, 5000), WAIT_OBJECT_0) << "the thread's end";
        } else {
            PostThreadMessageA(threadId, WM_QUIT, 0, 0);
            ASSERT_EQ(WaitForSingleObject(hThread, 5000), WAIT_OBJECT_0) << "the thread's end";
            EXPECT_EQ(AddPipeReader(r, nullptr, threadId), nullptr);
            FdWaitReaderRemove(reader);
        }
        CloseHandle(hThread);
    }
}
