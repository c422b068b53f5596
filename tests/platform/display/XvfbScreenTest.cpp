// One real X display: Xvfb started by the test, a window presented on it, and the screen read
// back with xwd, so the pixels are checked where a user would see them.

#include "tests/platform/display/DisplayTestSupport.h"

#include "tests/support/XTestScreen.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <optional>
#include <string>

namespace {

TEST(DisplayXvfb, PresentedImageIsOnTheXScreen)
{
    XTestScreen screen;
    if (!screen.Missing().empty())
        GTEST_SKIP() << screen.Missing();
    ASSERT_TRUE(screen.Start(320, 240)) << "Xvfb did not start";

    constexpr int LEFT = 40, TOP = 30, WIDTH = 64, HEIGHT = 32;
    // Four quadrants: red, green, blue, white (B, G, R, A in the buffer).
    struct Quadrant {
        int x, y;
        std::array<int, 3> rgb;
    };
    const Quadrant quadrants[] = {
        {0, 0, {255, 0, 0}},
        {WIDTH / 2, 0, {0, 255, 0}},
        {0, HEIGHT / 2, {0, 0, 255}},
        {WIDTH / 2, HEIGHT / 2, {255, 255, 255}},
    };
    std::vector<BYTE> image(WIDTH * HEIGHT * 4);
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const Quadrant& q = quadrants[(y >= HEIGHT / 2 ? 2 : 0) + (x >= WIDTH / 2 ? 1 : 0)];
            BYTE* p = &image[(y * WIDTH + x) * 4];
            p[0] = static_cast<BYTE>(q.rgb[2]);
            p[1] = static_cast<BYTE>(q.rgb[1]);
            p[2] = static_cast<BYTE>(q.rgb[0]);
            p[3] = 0;
        }
    }

    X11LeaksIgnored ignoreX11Leaks;
    int result = RunWithDisplay([&] {
        HWND hwnd = CreateTestWindow(LEFT, TOP, WIDTH, HEIGHT);
        ASSERT_NE(nullptr, hwnd);
        ASSERT_TRUE(DisplayPresent(hwnd, image.data(), WIDTH, HEIGHT, WIDTH * 4, nullptr, 0));
        SyncDisplay();
        const std::optional<XScreenshot> shot = screen.WaitForShot([&](const XScreenshot& shown) {
            bool matched = true;
            for (const Quadrant& q : quadrants) {
                for (auto [dx, dy] : {std::pair{1, 1}, std::pair{WIDTH / 2 - 2, HEIGHT / 2 - 2}})
                    matched = matched && shown.Rgb(LEFT + q.x + dx, TOP + q.y + dy) == q.rgb;
            }
            return matched;
        });
        ASSERT_TRUE(shot) << "xwd gave no readable ZPixmap screenshot";
        EXPECT_EQ(320, shot->Width());
        EXPECT_EQ(240, shot->Height());
        for (const Quadrant& q : quadrants)
            EXPECT_EQ(q.rgb, shot->Rgb(LEFT + q.x + 4, TOP + q.y + 4)) << q.x << "," << q.y;
        // Outside the window the screen keeps the X server's own black background.
        EXPECT_EQ((std::array<int, 3>{0, 0, 0}), shot->Rgb(LEFT - 2, TOP - 2));
        EXPECT_EQ((std::array<int, 3>{0, 0, 0}), shot->Rgb(LEFT + WIDTH + 1, TOP + HEIGHT + 1));
    });
    EXPECT_EQ(0, result) << "the display could not start on " << screen.Display();
}

} // namespace

namespace {

// Where the X keyboard focus is: the "x,y" of the focused window, or empty for none.
std::string FocusedWindowPlace()
{
    FILE* pipe = popen("xdotool getwindowfocus getwindowgeometry 2>/dev/null", "r");
    if (!pipe)
        return {};
    std::string text;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe))
        text += buffer;
    pclose(pipe);
    const size_t at = text.find("Position: ");
    return at == std::string::npos ? std::string() : text.substr(at + 10, text.find(' ', at + 10) - at - 10);
}

// The focus comes and goes in the X server's own time: asks until it is at `place`.
bool FocusComesTo(const std::string& place)
{
    for (int i = 0; i < 50; ++i) {
        SyncDisplay();
        if (FocusedWindowPlace() == place)
            return true;
        usleep(100 * 1000);
    }
    return false;
}

// Without a window manager nobody else hands the focus back: hiding or destroying the active
// window must activate the one that was active before it, or the keyboard is dead.
TEST(DisplayXvfb, TheFocusReturnsWhenTheActiveWindowGoes)
{
    XTestScreen screen({.screenshots = false, .pointer = true});
    if (!screen.Missing().empty())
        GTEST_SKIP() << screen.Missing();
    ASSERT_TRUE(screen.Start(320, 240)) << "Xvfb did not start";
    X11LeaksIgnored ignoreX11Leaks;
    const int result = RunWithDisplay([&] {
        HWND main = CreateTestWindow(10, 10, 200, 150);
        ASSERT_NE(nullptr, main);
        SetFocus(main);
        ASSERT_TRUE(FocusComesTo("10,10")) << FocusedWindowPlace();
        for (const bool destroy : {false, true}) {
            HWND popup = CreateTestWindow(60, 50, 80, 40);
            ASSERT_NE(nullptr, popup);
            SetFocus(popup);
            ASSERT_TRUE(FocusComesTo("60,50")) << FocusedWindowPlace();
            if (destroy)
                DestroyWindow(popup);
            else
                ShowWindow(popup, SW_HIDE);
            EXPECT_TRUE(FocusComesTo("10,10")) << (destroy ? "destroyed: " : "hidden: ") << FocusedWindowPlace();
            if (!destroy)
                DestroyWindow(popup);
        }
        DestroyWindow(main);
    });
    EXPECT_EQ(0, result) << "the display could not start on " << screen.Display();
}

} // namespace
