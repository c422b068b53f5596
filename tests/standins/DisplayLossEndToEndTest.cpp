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
    std::filesystem::create_directories(folder.File("sys"));
    std::filesystem::create_directories(folder.File("run"));

    XServer x;
    ASSERT_TRUE(x.Start(xvfb, SCREEN_WIDTH, SCREEN_HEIGHT)) << "Xvfb did not start";
    qrwtest::ChildRun::Options options;
    options.environment = {"DISPLAY=" + x.Display(),
                           "SDL_VIDEODRIVER=x11",
                           "ASAN_OPTIONS=detect_leaks=0",
                           "VKBR_SYSTEM_DIR=" + folder.File("sys"),
                           "XDG_RUNTIME_DIR=" + folder.File("run"),
                           "VKBR_REGISTRY_FILE=" + folder.File("registry.ini")};
    options.bInput = false;
    options.bErrorToOutput = true;
    qrwtest::ChildRun vkbr({e2etest::MakeProgramFolder(folder).string(), replay}, options);

    // The table up, the engine drawing its frames.
    bool shown = false;
    const std::string shotFile = folder.File("screen.xwd");
    for (int waited = 0; !shown && waited < 30000 && vkbr.WaitExit(0) == -1; waited += 100) {
        const std::optional<XScreenshot> shot = XScreenshot::Take(xwd, x.Display(), shotFile);
        shown = shot && e2etest::FullScreenTable(*shot, SCREEN_WIDTH, SCREEN_HEIGHT);
        if (!shown)
            vkbr.WaitExit(100);
    }
    ASSERT_TRUE(shown) << "no full-screen table\n" << vkbr.All();

    x.Stop();
    const int code = vkbr.WaitExit(10000);
    ASSERT_NE(code, -1) << "vkbr still runs without its display\n" << vkbr.All();
    EXPECT_EQ(code, DISPLAY_LOST_EXIT_CODE) << vkbr.All();
    for (const char* report : {"Sanitizer", "runtime error:"})
        EXPECT_FALSE(vkbr.Saw(report)) << vkbr.All();
}

} // namespace
