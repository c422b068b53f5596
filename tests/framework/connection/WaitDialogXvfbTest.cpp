// The wait dialog where a user sees it: on a private Xvfb screen, read back with xwd.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <set>
#include <string>

#include "platform/display/DisplayLoop.h"
#include "platform/display/DisplayWindows.h"
#include "tests/framework/connection/CommThreadRunner.h"
#include "tests/support/XTestScreen.h"

namespace {

// Checks the wait dialog by its pixels rather than its state. The test starts a 640 x 480 screen
// and hands ShowAndShoot to RunDisplayLoop with a ShotRun, which carries the screen in and the
// failure text out. ShowAndShoot posts a text to the dialog and takes screenshots until one fits
// or ten seconds pass; an empty failure means success.
struct ShotRun {
    XTestScreen* screen;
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
    // The window must lie inside the shot before pixels are read from it. Centring gives a left
    // edge of (640 - 311) / 2 = 164 and a top of (480 - 68) / 2 = 206.
    auto shown = [&](const XScreenshot& shot) {
        RECT rc{};
        if (!IsWindowVisible(dialog) || !GetWindowRect(dialog, &rc) || rc.left < 0 || rc.top < 0 ||
            rc.right > shot.Width() || rc.bottom > shot.Height())
            return false;
        // Counts text pixels by a red value below 100 in a 94 x 14 area; more than 20 are needed.
        int dark = 0;
        for (int x = rc.left + 26; x < rc.left + 120; ++x)
            for (int y = rc.top + 18; y < rc.top + 32; ++y)
                dark += shot.Rgb(x, y)[0] < 100;
        // Centred on the 640 x 480 screen.
        return rc.left == (640 - 311) / 2 && rc.top == (480 - 68) / 2 && rc.right - rc.left == 311 &&
               rc.bottom - rc.top == 68 && shot.Rgb(rc.left + 2, rc.top + 2) == face &&
               shot.Rgb(rc.left + 300, rc.top + 30) == face && bands.count(shot.Rgb(rc.left + 10, rc.top + 55)) == 1 &&
               bands.count(shot.Rgb(rc.left + 300, rc.top + 55)) == 1 && dark > 20;
    };
    const std::optional<XScreenshot> shot = run->screen->WaitForShot(shown, {.seconds = 10});
    if (!shot)
        run->failure = "the wait dialog with its text and bar did not appear on the X screen";
    return 0;
}

TEST(WaitDialogXvfb, DialogWithItsTextAndBarIsOnTheScreen)
{
    XTestScreen screen;
    if (!screen.Missing().empty())
        GTEST_SKIP() << screen.Missing();
    ASSERT_TRUE(screen.Start(640, 480)) << "Xvfb did not start";
    ShotRun run{&screen, ""};
    X11LeaksIgnored ignoreX11Leaks;
    EXPECT_EQ(RunDisplayLoop(&ShowAndShoot, &run), 0);
    EXPECT_EQ(run.failure, "");
}

} // namespace
