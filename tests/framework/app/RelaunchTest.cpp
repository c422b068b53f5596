#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/win/Gbk.h"

extern char** environ;

namespace {

// Runs the probe with one argument (UTF-8, as a terminal passes it) and returns everything written to its standard
// output by it and by the instance it starts, read until both have closed it.
std::string RunProbe(const std::string& argument)
{
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const std::string program = std::string(QRW_BIN_DIR) + "/../tests/framework_app_probe";
    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()), nullptr};
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string out;
    char buffer[512];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return out;
}

std::vector<std::string> FieldLines(const std::string& out)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
        if (out.compare(start, 7, "fields ") == 0)
            lines.push_back(out.substr(start + 7, end - start - 7));
    return lines;
}

} // namespace

// The relaunched instance reads the same hall context, as a player and as relaunched.
TEST(RelaunchTest, RoundTripKeepsTheHallContext)
{
    const struct {
        std::string argument;
        std::string first;
        std::string relaunched;
    } cases[] = {
        {"\"22378|127.0.0.1|7|4660|3|1001|12|2|1|0|升级 大厅|9100|4|64|131072\"",
         "22378|127.0.0.1|7|4660|3|1001|12|2|1|0|升级 大厅|9100|4|64|131072",
         "22378|127.0.0.1|7|4660|3|1001|12|2|0|1|升级 大厅|9100|4|64|131072"},
        {"5|host|1|2|3|4|5|6|0", "5|host|1|2|3|4|5|6|0|0||22378|0|0|0", "5|host|1|2|3|4|5|6|0|1||22378|0|0|0"},
    };
    for (const auto& c : cases) {
        std::string argument, first, relaunched;
        ASSERT_TRUE(GbkToUtf8(c.argument, argument) && GbkToUtf8(c.first, first) &&
                    GbkToUtf8(c.relaunched, relaunched));
        const std::string out = RunProbe(argument);
        const auto lines = FieldLines(out);
        ASSERT_EQ(lines.size(), 2u) << out;
        EXPECT_EQ(lines[0], first);
        EXPECT_EQ(lines[1], relaunched);
        EXPECT_NE(out.find("relaunch 1"), std::string::npos) << out;
    }
}

// An argument that is not UTF-8 gives no command line at all, so nothing half-read starts.
TEST(RelaunchTest, ArgumentsThatAreNotUtf8GiveAnEmptyCommandLine)
{
    const std::string out = RunProbe("1|h|2|3|4|5|6|7|0|0|\xff\xfe");
    EXPECT_NE(out.find("parse failed"), std::string::npos) << out;
    EXPECT_TRUE(FieldLines(out).empty()) << out;
}
