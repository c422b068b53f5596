// The whole client losing its X server: vkbr shows its table (a replay, so no lobby or server
// is needed) on a private Xvfb and goes on drawing it, the Xvfb ends, and vkbr must end soon
// by itself with the display's lost code, not a signal, and with nothing from a sanitizer on
// its standard error (its UI thread must not draw with what the static destructors free).

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/display/DisplayLoop.h"
#include "tests/standins/ClientFolder.h"
#include "tests/support/ChildRun.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XServerShot.h"

namespace {

constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;

TEST(DisplayLossEndToEndTest, VkbrEndsCleanlyWhenItsXServerGoesAway)
{
    const std::string xvfb = FindOnPath("Xvfb");
    const std::string xwd = FindOnPath("xwd");
    if (xvfb.empty() || xwd.empty())
        GTEST_SKIP() << "Xvfb or xwd is not installed (Debian packages xvfb, x11-apps)";
    qrwtest::TempFolder folder("e2e-xloss");
    // Any existing replay file opens the offline table.
    const std::string replay = folder.File("round.lxrep");
    qrwtest::TempFolder::Write(replay, "");

    XServer x;
    ASSERT_TRUE(x.Start(xvfb, SCREEN_WIDTH, SCREEN_HEIGHT)) << "Xvfb did not start";
    qrwtest::ChildRun::Options options = e2etest::OfflineClientOptions(folder, x.Display());
    options.bErrorToOutput = true;
    qrwtest::ChildRun vkbr({e2etest::MakeProgramFolder(folder).string(), replay}, options);

    // The table up, the engine drawing its frames.
    const bool shown =
        e2etest::ShotShowing(xwd, x.Display(), folder.File("screen.xwd"), vkbr, [](const XScreenshot& shot) {
            return e2etest::FullScreenTable(shot, SCREEN_WIDTH, SCREEN_HEIGHT);
        });
    ASSERT_TRUE(shown) << "no full-screen table\n" << vkbr.All();

    x.Stop();
    const int code = vkbr.WaitExit(10000);
    ASSERT_NE(code, -1) << "vkbr still runs without its display\n" << vkbr.All();
    EXPECT_EQ(code, DISPLAY_LOST_EXIT_CODE) << vkbr.All();
    for (const char* report : {"Sanitizer", "runtime error:"})
        EXPECT_FALSE(vkbr.Saw(report)) << vkbr.All();
}

} // namespace
