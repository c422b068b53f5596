// The display loop's start: the UI thread runs while SDL's video starts. What it asks of the
// display meanwhile is queued and done in order once the video is up, a frame it presents
// waits for its window, the screen's size and work area come from the X server before SDL
// has them (and agree with SDL's), and a video that cannot start ends the process with its
// message instead of leaving the UI waiting.

#include "tests/platform/display/DisplayTestSupport.h"

#include "platform/display/DisplayLoop.h"
#include "platform/display/WindowHost.h"
#include "platform/display/WindowTable.h"
#include "tests/support/XTestScreen.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <sys/stat.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// A display number that no X server on this machine listens on.
std::string UnusedDisplay()
{
    for (int number = 900;; ++number) {
        struct stat info {};
        if (stat(("/tmp/.X11-unix/X" + std::to_string(number)).c_str(), &info) != 0)
            return ":" + std::to_string(number);
    }
}

TEST(DisplayStart, AVideoThatCannotStartEndsTheProcessWithItsMessage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        const char* driver;
        std::string display;
    };
    const Case cases[] = {
        {"no such driver", "no-such-driver", ":0"},
        {"no X server on the display", "x11", UnusedDisplay()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The UI waits on the display when the video fails: it must not be left waiting.
        EXPECT_EXIT(
            {
                setenv("SDL_VIDEODRIVER", c.driver, 1);
                setenv("DISPLAY", c.display.c_str(), 1);
                RunWithDisplay([] { SyncDisplay(); });
                std::exit(0);
            },
            ::testing::ExitedWithCode(VIDEO_START_FAILED_EXIT_CODE), "display: cannot start the video");
    }
}

bool WindowMade(HWND hwnd)
{
    std::lock_guard lock(WindowTable::Instance().Mutex());
    const HostedWindow* record = WindowTable::Instance().Find(hwnd);
    return record && record->made;
}

TEST(DisplayStartXvfb, WhatTheUiAsksWhileTheVideoStartsIsDoneInOrderOnceItIsUp)
{
    XTestScreen screen;
    if (!screen.Missing().empty())
        GTEST_SKIP() << screen.Missing();
    ASSERT_TRUE(screen.Start(320, 240)) << "Xvfb did not start";
    constexpr int LEFT = 20, TOP = 10, WIDTH = 40, HEIGHT = 30;
    // B, G, R, A: an orange that the black root does not have.
    std::vector<BYTE> image(WIDTH * HEIGHT * 4);
    for (size_t i = 0; i < image.size(); i += 4) {
        image[i] = 0x20;
        image[i + 1] = 0x90;
        image[i + 2] = 0xF0;
    }

    X11LeaksIgnored ignoreX11Leaks;
    // Held still, the server keeps the display thread's first connection waiting: the video
    // cannot be up while the UI asks.
    screen.Server().Pause();
    std::vector<int> order;
    std::vector<bool> videoUp;
    const int result = RunWithDisplay([&] {
        // However the body ends, the server runs again, or the display thread waits for it.
        const std::unique_ptr<XServer, void (*)(XServer*)> resume(&screen.Server(), [](XServer* x) { x->Resume(); });
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(PostDisplayRequest([&, i] {
                order.push_back(i);
                videoUp.push_back(SDL_WasInit(SDL_INIT_VIDEO) != 0);
            }));
        const HWND hwnd = AskForTestWindow(LEFT, TOP, WIDTH, HEIGHT);
        ASSERT_NE(nullptr, hwnd);
        EXPECT_FALSE(WindowMade(hwnd));
        screen.Server().Resume();
        // The frame waits for its window: once presented, it is on its way to the screen.
        ASSERT_TRUE(DisplayPresent(hwnd, image.data(), WIDTH, HEIGHT, WIDTH * 4, nullptr, 0));
        EXPECT_TRUE(WindowMade(hwnd));
        SyncDisplay();
        EXPECT_EQ((std::vector<int>{0, 1, 2}), order);
        EXPECT_EQ((std::vector<bool>{true, true, true}), videoUp);
        EXPECT_EQ("", screen.WaitForColour(LEFT + WIDTH / 2, TOP + HEIGHT / 2, {0xF0, 0x90, 0x20}, 0));
    });
    EXPECT_EQ(0, result);
}

// Sets the desktop's _NET_WORKAREA on the root of display (x, y, width, height), or takes it
// away when area is empty.
bool SetWorkArea(const std::string& display, const std::vector<long>& area)
{
    Display* connection = XOpenDisplay(display.c_str());
    if (!connection)
        return false;
    const Atom workArea = XInternAtom(connection, "_NET_WORKAREA", False);
    const Window root = DefaultRootWindow(connection);
    if (area.empty())
        XDeleteProperty(connection, root, workArea);
    else
        XChangeProperty(connection, root, workArea, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(area.data()), static_cast<int>(area.size()));
    XSync(connection, False);
    XCloseDisplay(connection);
    return true;
}

std::array<LONG, 4> Corners(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

TEST(DisplayStartXvfb, TheScreenBeforeTheVideoIsTheScreenSdlSees)
{
    XTestScreen screen;
    if (!screen.Missing().empty())
        GTEST_SKIP() << screen.Missing();
    ASSERT_TRUE(screen.Start(320, 240)) << "Xvfb did not start";
    struct Case {
        const char* name;
        std::vector<long> workArea; // _NET_WORKAREA, none when empty
        RECT expected;
    };
    const Case cases[] = {
        {"no work area: the whole screen", {}, {0, 0, 320, 240}},
        {"a panel along the top", {0, 24, 320, 216}, {0, 24, 320, 240}},
        {"a work area beyond the screen is cut to it", {100, 0, 400, 300}, {100, 0, 320, 240}},
    };
    X11LeaksIgnored ignoreX11Leaks;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SetWorkArea(screen.Display(), c.workArea));
        EXPECT_EQ(
            0, RunWithDisplay([&] {
                // Asked at once: the video is still starting.
                const int width = GetSystemMetrics(SM_CXSCREEN);
                const int height = GetSystemMetrics(SM_CYSCREEN);
                RECT area{};
                ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0));
                SDL_Rect sdlArea{};
                SDL_DisplayMode mode{};
                CallOnDisplay([&] {
                    SDL_GetDisplayUsableBounds(0, &sdlArea);
                    SDL_GetDesktopDisplayMode(0, &mode);
                });
                EXPECT_EQ(320, width);
                EXPECT_EQ(240, height);
                EXPECT_EQ(mode.w, width);
                EXPECT_EQ(mode.h, height);
                EXPECT_EQ(Corners(c.expected), Corners(area));
                EXPECT_EQ(Corners({sdlArea.x, sdlArea.y, sdlArea.x + sdlArea.w, sdlArea.y + sdlArea.h}), Corners(area));
            }));
    }
}

} // namespace
