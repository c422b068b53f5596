#include <gtest/gtest.h>

#include "tests/support/BoundedWait.h"
#include "tests/support/ChildRun.h"

#include <atomic>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using qrwtest::ChildRun;

// Empty once the child has ended, seen without reaping it; else what the test fails with.
std::string WaitEnded(const ChildRun& child, int boundMs)
{
    return qrwtest::WaitFor("the child's end",
                            [&] {
                                siginfo_t info{};
                                return waitid(P_PID, static_cast<id_t>(child.Pid()), &info,
                                              WEXITED | WNOHANG | WNOWAIT) == 0 &&
                                       info.si_pid == child.Pid();
                            },
                            {.ms = boundMs});
}

// A stand-in server logs every message it sends: a test busy with a window for a round or two
// reads none of it, and a server blocked on a full pipe would stall the round.
TEST(ChildRunTest, AChildWritingMoreThanAPipeHoldsIsNotHeldUpWhileNoOneReads)
{
    ChildRun child({"/bin/sh", "-c", "seq 1 100000"}, {});
    ASSERT_GT(child.Pid(), 0);
    EXPECT_EQ(WaitEnded(child, 20000), "");
    EXPECT_EQ(child.WaitExit(5000), 0);
    EXPECT_EQ(child.NextStartingWith("99999", 1000), "99999");
    EXPECT_TRUE(child.Saw("100000"));
}

TEST(ChildRunTest, AWaitEndsAtItsBoundAndAGrandchildHoldingTheOutputDoesNotHoldTheEnd)
{
    // Its standard error is the pipe too: a sleep holding the test's own would hold ctest.
    ChildRun::Options options;
    options.bErrorToOutput = true;
    ChildRun child({"/bin/sh", "-c", "echo one; sleep 60; echo two"}, options);
    EXPECT_EQ(child.WaitAll({"one"}, 5000), "one");
    EXPECT_EQ(child.WaitAll({"one"}, 100), ""); // taken already
    EXPECT_EQ(child.WaitAll({"two"}, 100), "");
    // The destructor kills the shell; its sleep keeps the pipe open until it ends.
}

// A server logs a line for every message it sends: a wait for a line that never comes ends at
// its bound however much else the child writes meanwhile.
TEST(ChildRunTest, AWaitEndsAtItsBoundWhileTheChildKeepsWritingOtherLines)
{
    ChildRun child({"/bin/sh", "-c", "while :; do echo busy; sleep 0.01; done"}, {});
    ASSERT_NE(child.WaitAll({"busy"}, 5000), "");
    std::atomic<bool> done{false};
    std::string found = "not ended";
    std::thread waiter([&] {
        found = child.WaitAll({"never"}, 300);
        done = true;
    });
    const std::string ended =
        qrwtest::WaitFor("the end of a 300 ms wait for a missing line", [&] { return done.load(); });
    if (!ended.empty())
        child.Kill(); // its output ends, and so does the wait
    waiter.join();
    EXPECT_EQ(ended, "");
    EXPECT_EQ(found, "");
}

} // namespace
