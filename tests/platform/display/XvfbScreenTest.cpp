// One real X display: Xvfb started by the test, a window presented on it, and the screen read
// back with xwd, so the pixels are checked where a user would see them.

#include "tests/platform/display/DisplayTestSupport.h"

#include "tests/support/ScreenWait.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XTestScreen.h"

#include <gtest/gtest.h>

#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread> // std::chrono's clocks: <chrono> itself does not build with the GBK execution charset

namespace {

// The X window a hosted window is drawn in (0: none).
Window XWindowOf(HWND hwnd)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(SDL_GetWindowFromID(SdlWindowId(hwnd)), &info) ? info.info.x11.window : 0;
}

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
        ASSERT_TRUE(shot) << "the window's four quadrants never showed on the screen";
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

// A wait whose condition never holds ends within its bound with nothing; what the screen
// showed instead is kept apart, so no caller takes it for what it waited for.
TEST(DisplayXvfb, AWaitThatNeverHoldsHandsBackNothing)
{
    XTestScreen screen;
    if (!screen.Missing().empty())
        GTEST_SKIP() << screen.Missing();
    ASSERT_TRUE(screen.Start(320, 240)) << "Xvfb did not start";
    // The X server's black root, never white.
    const auto white = [](const XScreenshot& shown) { return shown.Rgb(5, 5) == std::array<int, 3>{255, 255, 255}; };
    const auto black = [](const XScreenshot& shown) { return shown.Rgb(5, 5) == std::array<int, 3>{0, 0, 0}; };
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(screen.WaitForShot(white, {.seconds = 1, .what = "a white corner"}));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(screen.Failure(), "a white corner did not come within 1000 ms; last seen: a screenshot on which it did "
                                "not hold");
    ASSERT_TRUE(screen.LastMiss()) << "no screenshot of the miss";
    EXPECT_TRUE(black(*screen.LastMiss()));
    EXPECT_NE(screen.WaitForColour(5, 5, {255, 255, 255}, 0, {.seconds = 1}), "");
    const std::optional<XScreenshot> shot = screen.WaitForShot(black, {.seconds = 1});
    ASSERT_TRUE(shot);
    EXPECT_TRUE(black(*shot));
    EXPECT_FALSE(screen.LastMiss()) << "a wait that held leaves no miss";
    EXPECT_EQ(screen.Failure(), "");
}

// xwd fails now and then while a window is mapped as it reads the windows (BadMatch on a
// window's GetImage): a wait takes that screenshot as a miss and looks again, within its bound.
// An xwd that fails its first call stands in for that moment. A wait for a program that ended
// stops at once and says so.
TEST(DisplayXvfb, AScreenshotXwdCouldNotReadIsLookedAtAgain)
{
    XTestScreen screen;
    if (!screen.Missing().empty())
        GTEST_SKIP() << screen.Missing();
    ASSERT_TRUE(screen.Start(320, 240)) << "Xvfb did not start";
    const qrwtest::TempFolder folder("xwd-fails-once");
    const std::string xwd = folder.File("xwd");
    qrwtest::TempFolder::Write(xwd, "#!/bin/sh\n"
                                    "calls=\"$(dirname \"$0\")/calls\"\n"
                                    "echo >>\"$calls\"\n"
                                    "[ \"$(wc -l <\"$calls\")\" -gt 1 ] || exit 1\n"
                                    "exec " +
                                        FindOnPath("xwd") + " \"$@\"\n");
    std::filesystem::permissions(xwd, std::filesystem::perms::owner_all);
    const auto black = [](const XScreenshot& shown) { return shown.Rgb(5, 5) == std::array<int, 3>{0, 0, 0}; };

    ScreenSeen seen =
        WaitForScreen(xwd, screen.Display(), folder.File("screen.xwd"), black, {.what = "the black root"});
    EXPECT_EQ(seen.failure, "");
    ASSERT_TRUE(seen.shown) << "the wait gave up on the screenshot xwd could not read";
    EXPECT_TRUE(black(*seen.shown));
    EXPECT_EQ(qrwtest::TempFolder::Read(folder.File("calls")), "\n\n") << "xwd's calls";

    const auto start = std::chrono::steady_clock::now();
    const auto white = [](const XScreenshot& shown) { return shown.Rgb(5, 5) == std::array<int, 3>{255, 255, 255}; };
    seen = WaitForScreen(xwd, screen.Display(), folder.File("screen.xwd"), white,
                         {.ms = 60000, .what = "a white corner", .ended = [] { return true; }});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_FALSE(seen.shown);
    EXPECT_EQ(seen.failure, "a white corner did not come: the program that was to show it ended");
}

// The icon's size in the window's _NET_WM_ICON as the X server has it, {0, 0} when none.
std::pair<long, long> XIconSize(const std::string& display, Window window)
{
    ::Display* x = XOpenDisplay(display.c_str());
    if (x == nullptr)
        return {0, 0};
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::pair<long, long> size{0, 0};
    if (XGetWindowProperty(x, window, XInternAtom(x, "_NET_WM_ICON", False), 0, 2, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        format == 32 && count == 2) {
        const auto* words = reinterpret_cast<const long*>(data);
        size = {words[0], words[1]};
    }
    if (data != nullptr)
        XFree(data);
    XCloseDisplay(x);
    return size;
}

// An icon too large for one X request is brought down to 256 on its larger side, and a
// request the X server refuses (here one of this process's own connections) is logged
// instead of ending the program from Xlib's own handler.
TEST(DisplayXvfb, LargeIconsAndRefusedRequestsDoNotEndTheProgram)
{
    XTestScreen screen({.screenshots = false});
    if (!screen.Missing().empty())
        GTEST_SKIP() << screen.Missing();
    ASSERT_TRUE(screen.Start(320, 240)) << "Xvfb did not start";
    X11LeaksIgnored ignoreX11Leaks;
    int result = RunWithDisplay([&] {
        HWND hwnd = CreateTestWindow(10, 10, 64, 32);
        ASSERT_NE(nullptr, hwnd);
        const Window window = XWindowOf(hwnd);
        ASSERT_NE(0u, window);
        const struct {
            int width, height;
            std::pair<long, long> shown;
        } cases[] = {{4096, 4096, {256, 256}}, {4096, 1024, {256, 64}}, {300, 7000, {10, 256}},
                     {1, 5000, {1, 256}},      {48, 48, {48, 48}},      {256, 256, {256, 256}}};
        for (const auto& c : cases) {
            std::vector<BYTE> pixels(static_cast<size_t>(c.width) * c.height * 4, 0x80);
            ASSERT_TRUE(DisplaySetWindowIcon(hwnd, pixels.data(), c.width, c.height, c.width * 4));
            SyncDisplay();
            // Another connection sees the property once the server has taken SDL's request.
            std::pair<long, long> shown{0, 0};
            for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                 shown != c.shown && std::chrono::steady_clock::now() < end;)
                shown = XIconSize(screen.Display(), window);
            EXPECT_EQ(c.shown, shown) << c.width << "x" << c.height;
        }
        ::Display* x = XOpenDisplay(screen.Display().c_str());
        ASSERT_NE(nullptr, x);
        testing::internal::CaptureStderr();
        XMapWindow(x, 0x7FFFFFF0); // no such window: BadWindow
        XSync(x, False);
        const std::string logged = testing::internal::GetCapturedStderr();
        XCloseDisplay(x);
        constexpr int kMapWindow = 8; // X_MapWindow of X11/Xproto.h, whose BOOL is not ours
        EXPECT_NE(logged.find("display: X refused request " + std::to_string(kMapWindow) + ".0 (error " +
                              std::to_string(BadWindow) + ", serial "),
                  std::string::npos)
            << logged;
        SyncDisplay();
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

// A small screen with real X input (xdotool), and the display on it.
class DisplayXvfbInput : public testing::Test {
protected:
    void SetUp() override
    {
        if (!m_screen.Missing().empty())
            GTEST_SKIP() << m_screen.Missing();
        ASSERT_TRUE(m_screen.Start(320, 240)) << "Xvfb did not start";
    }
    // Runs body as the display's UI thread.
    void OnScreen(const std::function<void()>& body)
    {
        X11LeaksIgnored ignoreX11Leaks;
        EXPECT_EQ(0, RunWithDisplay(body)) << "the display could not start on " << m_screen.Display();
    }
    XTestScreen m_screen{{.screenshots = false, .pointer = true}};
};

// Without a window manager nobody else hands the focus back: hiding or destroying the active
// window must activate the one that was active before it, or the keyboard is dead.
TEST_F(DisplayXvfbInput, TheFocusReturnsWhenTheActiveWindowGoes)
{
    OnScreen([&] {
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
}

// A click that brings the focus to a window acts on it, as the program expects of the desktop:
// with click-to-focus the focus and the press come in one moment, and SDL would drop that press.
TEST_F(DisplayXvfbInput, TheClickThatFocusesAWindowReachesIt)
{
    OnScreen([&] {
        HWND left = CreateTestWindow(10, 10, 100, 100);
        HWND right = CreateTestWindow(160, 10, 100, 100);
        ASSERT_NE(nullptr, left);
        ASSERT_NE(nullptr, right);
        ASSERT_TRUE(m_screen.Xdotool("windowfocus " + std::to_string(XWindowOf(left))));
        ASSERT_TRUE(FocusComesTo("10,10")) << FocusedWindowPlace();
        // What a window manager does on a click: the focus moves, and the click follows at once.
        // The display thread is held while xdotool runs, so both wait for it in one batch.
        const std::string focusAndClick =
            "windowfocus " + std::to_string(XWindowOf(right)) + " mousemove 200 50 click 1";
        std::atomic<bool> held{true};
        ASSERT_TRUE(PostDisplayRequest([&held] {
            while (held)
                usleep(1000);
        }));
        const bool clicked = m_screen.Xdotool(focusAndClick);
        held = false;
        ASSERT_TRUE(clicked);
        const std::vector<MSG> got = CollectMessages(right, {WM_LBUTTONDOWN, WM_LBUTTONUP}, 2);
        ASSERT_EQ(2u, got.size()) << "the click never came";
        EXPECT_EQ(UINT(WM_LBUTTONDOWN), got[0].message);
        EXPECT_EQ(40, PointX(got[0].lParam));
        EXPECT_EQ(40, PointY(got[0].lParam));
        EXPECT_EQ(UINT(WM_LBUTTONUP), got[1].message);
        DestroyWindow(right);
        DestroyWindow(left);
    });
}

} // namespace
