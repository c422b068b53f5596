// The skinned game frame on private Xvfb screens: the side-bar width of each work area, the
// layout of a small and of a wide screen, a screenshot of the empty frame, and maximise,
// restore, drag and minimise driven by real X input (xdotool).

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "platform/display/Input.h"
#include "tests/framework/scene/FrameSceneKit.h"
#include "tests/support/XTestScreen.h"

namespace {

using Rgb = std::array<int, 3>;

class FrameLayoutXvfb : public AppFixture {
protected:
    // Runs body on the UI thread of a display on the screen, started width x height.
    static void OnScreen(XTestScreen& screen, int width, int height, const std::function<void()>& body)
    {
        ASSERT_TRUE(screen.Start(width, height)) << "Xvfb did not start";
        X11LeaksIgnored ignoreX11Leaks;
        EXPECT_EQ(0, RunEngineUi(body)) << "no display on " << screen.Display();
    }
};

std::string WindowRect(HWND hwnd)
{
    RECT r{};
    GetWindowRect(hwnd, &r);
    return Text(r);
}

std::string EventList(const std::vector<DWORD>& events)
{
    std::string text = "; scene events:";
    for (DWORD id : events) {
        text += ' ';
        text += std::to_string(id);
    }
    return text;
}

int Brightness(const Rgb& c) { return c[0] + c[1] + c[2]; }

} // namespace

TEST_F(FrameLayoutXvfb, SideBarAndRestoredWidthsFollowTheWorkArea)
{
    const struct {
        int area;
        int sideBar; // while the window covers the work area
        int fitWidth;
    } cases[] = {
        {800, 250, 800},   // 2 x 800 / 9 = 177, raised to 250
        {1024, 250, 800},  // 227, raised to 250
        {1152, 256, 800},  // 2 x 1152 / 9
        {1279, 284, 800},  // wider than at 1280
        {1280, 282, 1050}, //
        {1600, 282, 1050},
    };
    for (const auto& c : cases) {
        XTestScreen screen({.screenshots = false});
        if (!screen.Missing().empty())
            GTEST_SKIP() << screen.Missing();
        OnScreen(screen, c.area, 600, [&] {
            SkinnedFrame scene;
            EXPECT_EQ(c.sideBar, scene.NormalSideBarWidth()) << c.area;
            EXPECT_EQ(c.sideBar, scene.GetCurrentSideBarWidth()) << c.area;
            EXPECT_EQ(c.fitWidth, scene.GetFitWidth()) << c.area;
            EXPECT_EQ(600, scene.GetFitHeight()) << c.area;
            scene.SetWorkAreaFlag(FALSE);
            EXPECT_EQ(250, scene.GetSideBarWidth()) << c.area << ", restored";
        });
    }
}

TEST_F(FrameLayoutXvfb, SmallScreensStartCollapsedAndWideOnesGetTheWideSideBar)
{
    const struct {
        int width;
        int height;
        bool collapsed;
        int sideBar;
        const char* subSystem;
        const char* mainGame;
    } cases[] = {
        {800, 600, true, 0, "800,25,1050,596", "4,25,788,596"},
        {1280, 1024, false, 282, "994,25,1276,1020", "4,25,986,1020"},
    };
    for (const auto& c : cases) {
        XTestScreen screen({.screenshots = false});
        if (!screen.Missing().empty())
            GTEST_SKIP() << screen.Missing();
        OnScreen(screen, c.width, c.height, [&] {
            SceneApp app(m_name.c_str(), true, nullptr);
            ASSERT_TRUE(app.CreateMainFrame());
            ASSERT_TRUE(WaitUntil([&] {
                return WindowRect(app.Hwnd()) == "0,0," + std::to_string(c.width) + "," + std::to_string(c.height);
            })) << WindowRect(app.Hwnd());
            SkinnedFrame& s = *app.scene;
            EXPECT_EQ(c.collapsed, bool(s.Splitter()->IsCollapsed())) << c.width;
            EXPECT_EQ(c.sideBar, s.GetCurrentSideBarWidth()) << c.width;
            EXPECT_EQ(c.subSystem, Text(s.SubSystemRect())) << c.width;
            EXPECT_EQ(c.mainGame, Text(s.MainGameRect())) << c.width;
            DestroyWindow(app.Hwnd());
            Pump();
        });
    }
}

TEST_F(FrameLayoutXvfb, ScreenshotShowsTheEmptyFrame)
{
    XTestScreen screen;
    if (!screen.Missing().empty())
        GTEST_SKIP() << screen.Missing();
    OnScreen(screen, 1024, 768, [&] {
        SceneApp app(m_name.c_str(), true, nullptr);
        ASSERT_TRUE(app.CreateMainFrame());
        // MainGame is (4, 25, 762, 764): its centre (383, 394) lies under the halo; the same
        // phase of the 64-pixel baize tile shows bare at (831, 394) under the side column.
        auto framed = [](const XScreenshot& shot) {
            return shot.Width() == 1024 && RgbNear(shot.Rgb(2, 400), {0x18, 0x52, 0x34}, 4) &&
                   shot.Rgb(900, 400) == shot.Rgb(836, 336);
        };
        const std::optional<XScreenshot> shot =
            screen.WaitForShot(framed, {.pump = true, .step = [] { EngineUiClock().Advance(100); }, .seconds = 10});
        ASSERT_TRUE(shot) << "the frame did not show on the X screen";
        const XScreenshot& x = *shot;
        // Borders: the skin's plain green strips at the left and right edges.
        EXPECT_TRUE(RgbNear(x.Rgb(1021, 300), {0x18, 0x52, 0x34}, 4));
        // Bottom: a dark green strip along the last six rows.
        const Rgb bottom = x.Rgb(500, 765);
        EXPECT_GT(bottom[1], bottom[0]);
        EXPECT_LT(Brightness(bottom), Brightness(x.Rgb(900, 400)) + 40);
        // Title bar: the 200-pixel strip tiled, lighter at the top than at the bottom.
        EXPECT_EQ(x.Rgb(300, 5), x.Rgb(700, 5));
        EXPECT_GT(Brightness(x.Rgb(300, 3)), Brightness(x.Rgb(300, 26)));
        EXPECT_GT(x.Rgb(300, 5)[1], x.Rgb(300, 5)[0]);
        // Table background: green baize, tiled.
        const Rgb baize = x.Rgb(831, 394);
        EXPECT_GT(baize[1], baize[0] + 40);
        EXPECT_EQ(baize, x.Rgb(831, 394 - 128));
        // Halo: the baize lightened in the middle of MainGame.
        EXPECT_GT(Brightness(x.Rgb(383, 394)), Brightness(baize) + 30);
        // Corners: the gold studs 14 pixels in from each corner of MainGame.
        for (const auto& [cx, cy] : {std::pair{18, 39}, std::pair{748, 39}, std::pair{18, 750}, std::pair{748, 750}})
            EXPECT_TRUE(RgbNear(x.Rgb(cx, cy), {0xF2, 0xC1, 0x4E}, 30)) << cx << "," << cy;
        DestroyWindow(app.Hwnd());
        Pump();
    });
}

TEST_F(FrameLayoutXvfb, TitleBarButtonsAndDragMoveTheRealWindow)
{
    XTestScreen screen({.screenshots = false, .pointer = true});
    if (!screen.Missing().empty())
        GTEST_SKIP() << screen.Missing();
    OnScreen(screen, 1024, 768, [&] {
        SceneApp app(m_name.c_str(), true, nullptr);
        ASSERT_TRUE(app.CreateMainFrame());
        const HWND hwnd = app.Hwnd();
        SkinnedFrame& s = *app.scene;
        auto windowIs = [&](const std::string& want) { return WaitUntil([&] { return WindowRect(hwnd) == want; }); };
        ASSERT_TRUE(windowIs("0,0,1024,768")) << WindowRect(hwnd);
        // Input reaches the window once X shows it and the pointer has entered it.
        bool entered = false;
        for (int attempt = 0; attempt < 50 && !entered; ++attempt) {
            ASSERT_TRUE(screen.Xdotool("mousemove 600 " + std::to_string(300 + attempt % 2)));
            entered = WaitUntil(
                [&] {
                    POINT p{};
                    return GetCursorPos(&p) && p.x == 600 && p.y == 300 + attempt % 2;
                },
                100);
        }
        ASSERT_TRUE(entered) << "the pointer never showed over the window";
        // Each step waits until the window has followed before the next input goes out.
        // The restore button of the maximised window: 800 x 600 at (100, 100).
        ASSERT_TRUE(screen.Xdotool("mousemove 981 15 click 1"));
        ASSERT_TRUE(windowIs("100,100,900,700")) << WindowRect(hwnd) << EventList(s.events);
        EXPECT_FALSE(s.IsMaximized());
        // The side bar folds away for the 800-pixel window, and the game takes its room.
        EXPECT_TRUE(s.Splitter()->IsCollapsed());
        EXPECT_TRUE(WaitUntil([&] { return Text(s.MainGameRect()) == "4,25,788,596"; })) << Text(s.MainGameRect());
        // Its maximise button, now 26 + 13 + 4 pixels in from the restored window's right edge.
        ASSERT_TRUE(screen.Xdotool("mousemove 857 115 click 1"));
        ASSERT_TRUE(windowIs("0,0,1024,768")) << WindowRect(hwnd);
        EXPECT_TRUE(s.IsMaximized());
        // Maximised, the window has its side bar open again, as it started.
        EXPECT_TRUE(s.Splitter()->IsExpanded());
        EXPECT_TRUE(WaitUntil([&] { return Text(s.MainGameRect()) == "4,25,762,764"; })) << Text(s.MainGameRect());
        EXPECT_EQ("770,25,1020,764", Text(s.SubSystemRect()));

        // A drag of the maximised title bar restores the window under the cursor: at (520, 20)
        // its left edge is (1024 - 800) x 520 / 1024 = 113, its top (768 - 600) x 20 / 768 = 4.
        ASSERT_TRUE(screen.Xdotool("mousemove 500 10 mousedown 1"));
        ASSERT_TRUE(WaitUntil([&] { return s.DragPoint().x == 500 && s.DragPoint().y == 10; }));
        ASSERT_TRUE(screen.Xdotool("mousemove 520 20"));
        ASSERT_TRUE(windowIs("113,4,913,604")) << WindowRect(hwnd);
        // The drag goes on from the press: the travel since (500, 10) moves it.
        ASSERT_TRUE(screen.Xdotool("mousemove 620 30"));
        ASSERT_TRUE(windowIs("233,24,1033,624")) << WindowRect(hwnd);
        ASSERT_TRUE(screen.Xdotool("mouseup 1"));
        ASSERT_TRUE(WaitUntil([&] { return s.DragPoint().x == -1 && s.DragPoint().y == -1; }));
        EXPECT_EQ(233, s.FitPosition().x);
        EXPECT_EQ(24, s.FitPosition().y);

        // The minimise button, left of maximise and close.
        ASSERT_TRUE(screen.Xdotool("mousemove " + std::to_string(233 + 800 - 26 - 26 - 13 - 4) + " 39 click 1"));
        EXPECT_TRUE(WaitUntil([&] { return IsIconic(hwnd) != FALSE; }));
        DestroyWindow(hwnd);
        Pump();
    });
}
