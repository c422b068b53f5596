// A test program that dies in the middle of a test leaves none of its children behind: no X
// server, no program it ran, and none that holds its output open (ctest waits for the end of
// that pipe before it reports, and once waited 322 s for a child that outlived its test).

#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <string>

#include "tests/support/BoundedWait.h"
#include "tests/support/ChildRun.h"
#include "tests/support/XServerShot.h"

namespace {

// Whether the process has ended (gone, or a zombie nobody reaped yet).
bool Ended(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    const size_t end = line.rfind(')');
    return end != std::string::npos && end + 2 < line.size() && (line[end + 2] == 'Z' || line[end + 2] == 'X');
}

// The number after `key` in the line.
pid_t PidAfter(const std::string& line, const std::string& key)
{
    const size_t at = line.find(key);
    return at == std::string::npos ? -1 : std::stoi(line.substr(at + key.size()));
}

TEST(TestChildren, EndWithTheProgramThatStartedThemHoweverItEnds)
{
    if (FindOnPath("Xvfb").empty())
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    // Its standard error is the pipe too, as a test program's is ctest's.
    qrwtest::ChildRun::Options options;
    options.bInput = false;
    options.bErrorToOutput = true;
    qrwtest::ChildRun probe({QRW_MIDTESTPROBE}, options);
    ASSERT_GT(probe.Pid(), 0);
    const std::string started = probe.NextStartingWith("server pid=", 20000);
    ASSERT_NE(started, "") << probe.All();
    const pid_t server = PidAfter(started, "server pid="), child = PidAfter(started, "child pid=");
    ASSERT_GT(server, 0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(kill(probe.Pid(), SIGKILL), 0);
    EXPECT_NE(probe.WaitExit(10000), -1) << "the output stayed open after the program's end";
    EXPECT_EQ(qrwtest::WaitFor("the X server's end", [&] { return Ended(server); }), "");
    EXPECT_EQ(qrwtest::WaitFor("the child program's end", [&] { return Ended(child); }), "");
    for (pid_t left : {server, child})
        if (!Ended(left))
            kill(left, SIGKILL); // not left to the next test
}

} // namespace
