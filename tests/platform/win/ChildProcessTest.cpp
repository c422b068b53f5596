/*
 * Starts real shell processes and checks that each one's end is posted to a window as a message
 * carrying its process id and exit code. The fixture owns the window, and WaitEnded pumps its
 * queue for that one message. Programs that cannot be started must be refused by the call itself.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include "WinTestSupport.h"
#include "platform/win/ChildProcess.h"

namespace {

constexpr UINT kEnded = WM_APP + 60;

// Runs the window's queue until the child's end arrives; {pid, code}, or {0, -1} after 20 s.
std::pair<DWORD, int> WaitEnded(HWND hwnd)
{
    const DWORD start = GetTickCount();
    MSG msg;
    // The unsigned difference stays right when the tick count wraps round.
    while (GetTickCount() - start < 20000) {
        // The wait ends after 100 ms at the latest, so the deadline is looked at even if no
        // message comes.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        if (PeekMessageA(&msg, hwnd, kEnded, kEnded, PM_REMOVE))
            return {static_cast<DWORD>(msg.wParam), static_cast<int>(msg.lParam)};
    }
    return {0, -1};
}

class ChildProcessTest : public ::testing::Test {
protected:
    void SetUp() override { m_hwnd = wintest::CreateHandlerWindow("ChildProcessWindow", &m_handler); }
    void TearDown() override { DestroyWindow(m_hwnd); }

    wintest::Handler m_handler;
    HWND m_hwnd = nullptr;
};

TEST_F(ChildProcessTest, TheEndOfEachChildArrivesWithItsCode)
{
    // The program is a shell here only to test the arguments and the environment it got.
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> env;
        int code;
    } cases[] = {
        {{"-c", "exit 7"}, {}, 7},
        {{"-c", "test \"$1\" = 'a b|c'", "sh", "a b|c"}, {}, 0},
        {{"-c", "test \"$DISPLAY\" = :9 && test \"$QRW_CHILD_EXTRA\" = 1"}, {"DISPLAY=:9", "QRW_CHILD_EXTRA=1"}, 0},
        {{"-c", "test \"$DISPLAY\" = :9"}, {"DISPLAY=:8"}, 1},
        {{"-c", "kill -9 $$"}, {}, 128 + SIGKILL},
    };
    for (const Case& c : cases) {
        DWORD pid = 0;
        ASSERT_TRUE(StartWatchedProgram("/bin/sh", c.args, c.env, m_hwnd, kEnded, &pid)) << c.args[1];
        // Each child is waited for before the next starts, so two ends cannot be mixed up.
        const auto [ended, code] = WaitEnded(m_hwnd);
        EXPECT_EQ(ended, pid) << c.args[1];
        EXPECT_EQ(code, c.code) << c.args[1];
    }
}

TEST_F(ChildProcessTest, AMissingProgramOrAnArgumentThatIsNotGbkIsRefused)
{
    DWORD pid = 0;
    EXPECT_FALSE(StartWatchedProgram("/no/such/program", {}, {}, m_hwnd, kEnded, &pid));
    // The last argument is a GBK lead byte with no second byte.
    EXPECT_FALSE(StartWatchedProgram("/bin/sh", {"-c", "exit 0", "\x81"}, {}, m_hwnd, kEnded, &pid));
    EXPECT_FALSE(StartWatchedProgram("", {}, {}, m_hwnd, kEnded, &pid));
}

} // namespace
