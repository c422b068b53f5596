// The whole client losing its X server: vkbr shows its table (a replay, so no lobby or server
// is needed) on a private Xvfb and goes on drawing it, the Xvfb ends, and vkbr must end soon
// by itself with the display's lost code, not a signal, and with nothing from a sanitizer on
// its standard error (its UI thread must not draw with what the static destructors free).
// Finding none at its start, it ends at once with the video's message and code.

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

// Without an X server, vkbr ends at once with the video's message and code, although its UI
// thread has begun the table and waits for the display.
TEST(DisplayLossEndToEndTest, VkbrEndsWithItsMessageWhenNoXServerAnswers)
{
    qrwtest::TempFolder folder("e2e-nox");
    const std::string replay = folder.File("round.lxrep");
    qrwtest::TempFolder::Write(replay, "");
    // A display number that no X server on this machine listens on.
    int number = 900;
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number)))
        ++number;
    qrwtest::ChildRun::Options options = e2etest::OfflineClientOptions(folder, ":" + std::to_string(number));
    options.bErrorToOutput = true;
    qrwtest::ChildRun vkbr({e2etest::MakeProgramFolder(folder).string(), replay}, options);
    const int code = vkbr.WaitExit(10000);
    ASSERT_NE(code, -1) << "vkbr still runs without an X server\n" << vkbr.All();
    EXPECT_EQ(code, VIDEO_START_FAILED_EXIT_CODE) << vkbr.All();
    EXPECT_TRUE(vkbr.Saw("display: cannot start the video")) << vkbr.All();
    for (const char* report : {"Sanitizer", "runtime error:"})
        EXPECT_FALSE(vkbr.Saw(report)) << vkbr.All();
}

} // namespace
