// The wait dialog where a user sees it: on a private Xvfb screen, read back with xwd.

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <optional>
#include <set>
#include <string>

#include "platform/display/DisplayLoop.h"
#include "platform/display/DisplayWindows.h"
#include "tests/framework/connection/CommThreadRunner.h"
#include "tests/support/XServerShot.h"

namespace {

struct ShotRun {
    std::string xwd, display, file;
    std::string failure;
};

DWORD WINAPI ShowAndShoot(LPVOID param)
{
    auto* run = static_cast<ShotRun*>(param);
    CommThreadRunner comm;
    const HWND dialog = comm->GetWaitDialog();
    PostWaitText(comm->m_nThreadID, "正在连接服务器...", 0);
    const std::array<int, 3> face{240, 240, 240};
    // The six band colours of the default ring, in whatever order the bar has turned to.
    const std::set<std::array<int, 3>> bands{{115, 148, 65}, {92, 122, 52}, {69, 96, 39}, {46, 70, 26}};
    bool matched = false;
    std::optional<XScreenshot> shot;
    RECT rc{};
    // The X server maps and draws on its own time: look again until the dialog is there.
    for (int attempt = 0; attempt < 100 && !matched; ++attempt) {
        if (IsWindowVisible(dialog) && GetWindowRect(dialog, &rc)) {
            shot = XScreenshot::Take(run->xwd, run->display, run->file);
            if (shot && rc.left >= 0 && rc.top >= 0 && rc.right <= shot->Width() && rc.bottom <= shot->Height()) {
                int dark = 0;
                for (int x = rc.left + 26; x < rc.left + 120; ++x)
                    for (int y = rc.top + 18; y < rc.top + 32; ++y)
                        dark += shot->Rgb(x, y)[0] < 100;
                // Centred on the 640 x 480 screen.
                matched = rc.left == (640 - 311) / 2 && rc.top == (480 - 68) / 2 && rc.right - rc.left == 311 &&
                          rc.bottom - rc.top == 68 && shot->Rgb(rc.left + 2, rc.top + 2) == face &&
                          shot->Rgb(rc.left + 300, rc.top + 30) == face &&
                          bands.count(shot->Rgb(rc.left + 10, rc.top + 55)) == 1 &&
                          bands.count(shot->Rgb(rc.left + 300, rc.top + 55)) == 1 && dark > 20;
            }
        }
        if (!matched)
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    }
    if (!matched)
        run->failure = "the wait dialog with its text and bar did not appear on the X screen";
    return 0;
}

TEST(WaitDialogXvfb, DialogWithItsTextAndBarIsOnTheScreen)
{
    const std::string xvfb = FindOnPath("Xvfb");
    ShotRun run{FindOnPath("xwd"), "", "", ""};
    if (xvfb.empty() || run.xwd.empty())
        GTEST_SKIP() << "Xvfb or xwd is not installed (Debian packages xvfb, x11-apps)";
    XServer server;
    ASSERT_TRUE(server.Start(xvfb, 640, 480)) << "Xvfb did not start";
    EnvironmentValue display("DISPLAY", server.Display());
    EnvironmentValue driver("SDL_VIDEODRIVER", "x11");
    char folder[] = "/tmp/wait-dialog-xvfb-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    run.display = server.Display();
    run.file = std::string(folder) + "/screen.xwd";
    X11LeaksIgnored ignoreX11Leaks;
    EXPECT_EQ(RunDisplayLoop(&ShowAndShoot, &run), 0);
    EXPECT_EQ(run.failure, "");
    unlink(run.file.c_str());
    rmdir(folder);
}

} // namespace
