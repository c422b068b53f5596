// The frame window where a user sees it: started by the framework's start-up function on
// a private Xvfb screen and read back with xwd; its title and icon as the X server has them
// (xwininfo, xprop).

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "engine/objects/CanvasObject.h"
#include "engine/objects/WindowObject.h"
#include "framework/app/RunGameApp.h"
#include "framework/scene/GameFrameWnd.h"
#include "platform/display/DisplayWindows.h"
#include "platform/win/Gbk.h"
#include "platform/win/Thread.h"
#include "platform/win/Window.h"
#include "tests/framework/app/AppFixture.h"
#include "tests/framework/scene/RecordingScene.h"
#include "tests/support/XTestScreen.h"

namespace {

constexpr COLORREF SCENE_COLOR = 0x204080; // red 0x80, green 0x40, blue 0x20

// A scene that paints the whole view in one colour, with the default skin's frame pack
// (the window icon "GameIcon" is in it).
class PaintedRoot : public WindowObject {
public:
    void Create() override
    {
        LoadResourcePack(QRW_BIN_DIR "/skins/frame.pqr");
        m_pCanvas = CreateCanvas(640, 480, 0xFF00FF);
        if (!m_pCanvas)
            return;
        m_pCanvas->SetColor(SCENE_COLOR, 1.0);
        m_pCanvas->DrawRect(0, 0, 640, 480, TRUE, 0);
        m_pCanvas->MoveTo(320, 240);
        m_pCanvas->Show();
        m_pCanvas->Refresh();
    }

private:
    CanvasObject* m_pCanvas = nullptr;
};

struct ShotRun {
    XTestScreen* screen;
    std::string name;
    std::string failure;
    RECT rect{};
    std::string xwininfo, xprop;
    std::string icon; // the icon's size as the X server has it, "24 x 24"
};
ShotRun* g_run = nullptr;

// What the command prints, with UTF-8 names.
std::string Output(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(("LC_ALL=C.UTF-8 " + command + " 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

// The X window that shows the title, or empty (its id as xwininfo writes it).
std::string XWindowTitled(const std::string& utf8Title)
{
    const std::string tree = Output(g_run->xwininfo + " -display " + g_run->screen->Display() + " -root -tree");
    const size_t at = tree.find("\"" + utf8Title + "\"");
    if (at == std::string::npos)
        return {};
    const size_t line = tree.rfind('\n', at);
    const size_t start = tree.find("0x", line == std::string::npos ? 0 : line);
    return start < at ? tree.substr(start, tree.find(' ', start) - start) : std::string();
}

// The size of the window's _NET_WM_ICON as xprop draws it ("24 x 24"), or empty.
std::string XIconSize(const std::string& window)
{
    const std::string icon =
        Output(g_run->xprop + " -display " + g_run->screen->Display() + " -id " + window + " _NET_WM_ICON");
    const size_t at = icon.find("Icon (");
    if (at == std::string::npos)
        return {};
    const size_t end = icon.find(')', at);
    return end == std::string::npos ? std::string() : icon.substr(at + 6, end - at - 6);
}

// An offline application: its main window and scene, then a look at the screen until the
// frame shows there, then the window closes and the loop ends.
class ShotApp : public TestGameApp {
public:
    ShotApp() : TestGameApp(g_run->name.c_str(), 22378, 1, 2) {}
    WindowObject* CreateGameFrame() override { return new PaintedRoot; }
    BOOL InitInstance() override
    {
        SetReplayMode(TRUE);
        if (!CreateMainFrame())
            return FALSE;
        const HWND hwnd = GetMainFrame()->GetSafeHwnd();
        const std::array<int, 3> scene{0x80, 0x40, 0x20};
        auto covered = [&](const XScreenshot& shot) {
            GetWindowRect(hwnd, &g_run->rect);
            return IsWindowVisible(hwnd) && shot.Width() == 640 && shot.Height() == 480 && shot.Rgb(0, 0) == scene &&
                   shot.Rgb(639, 479) == scene && shot.Rgb(320, 240) == scene;
        };
        const std::optional<XScreenshot> shot = g_run->screen->WaitForShot(covered, {.pump = true, .seconds = 10});
        const bool matched = shot.has_value();
        // A new title reaches the X window; the icon is the skin's, set by the main window's making.
        SetWindowTextA(hwnd, "新的标题");
        std::string window;
        for (int attempt = 0; matched && attempt < 100 && window.empty(); ++attempt) {
            window = XWindowTitled(GbkToUtf8Lossy("新的标题"));
            if (window.empty())
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        }
        if (matched && window.empty())
            g_run->failure = "no X window has the new title";
        if (!window.empty())
            g_run->icon = XIconSize(window);
        if (!matched) {
            g_run->failure = "the frame window with its scene did not cover the X screen";
            if (shot) {
                const auto rgb = shot->Rgb(320, 240);
                g_run->failure += ": " + std::to_string(rgb[0]) + "," + std::to_string(rgb[1]) + "," +
                                  std::to_string(rgb[2]) + " at the centre of " + std::to_string(shot->Width()) + "x" +
                                  std::to_string(shot->Height()) + (IsWindowVisible(hwnd) ? ", visible" : ", hidden");
            }
        }
        DestroyWindow(hwnd);
        return TRUE;
    }
};

CGameApp* MakeShotApp() { return new ShotApp; }

class FrameWindowXvfb : public AppFixture {};

TEST_F(FrameWindowXvfb, FrameCoversTheWorkArea)
{
    XTestScreen screen;
    if (!screen.Missing().empty())
        GTEST_SKIP() << screen.Missing();
    ShotRun run{&screen, m_name, "", {}, FindOnPath("xwininfo"), FindOnPath("xprop"), ""};
    if (run.xwininfo.empty() || run.xprop.empty())
        GTEST_SKIP() << "xwininfo or xprop is not installed (Debian package x11-utils)";
    ASSERT_TRUE(screen.Start(640, 480)) << "Xvfb did not start";
    g_run = &run;
    X11LeaksIgnored ignoreX11Leaks;
    EXPECT_EQ(0, RunGameApp(&MakeShotApp));
    g_run = nullptr;
    EXPECT_EQ("", run.failure);
    EXPECT_EQ(0, run.rect.left);
    EXPECT_EQ(0, run.rect.top);
    EXPECT_EQ(640, run.rect.right);
    EXPECT_EQ(480, run.rect.bottom);
    EXPECT_EQ("24 x 24", run.icon);
}

} // namespace

namespace {

BOOL g_bSmallScreen = FALSE;
int g_nSideBarWidths[2] = {};

// A scene whose side-bar widths a test reads.
class SideBarScene : public RecordingScene {
public:
    int NormalWidth() const { return m_nSideBarNormalWidth; }
    int CurrentWidth() const { return m_nSideBarWidth; }
};

// An application that only notes what its construction, and its scene's, made of the screen.
class ScreenApp : public TestGameApp {
public:
    ScreenApp() : TestGameApp("fwtest_screen", 22378, 1, 2) {}
    BOOL InitInstance() override
    {
        g_bSmallScreen = IsSmallScreen();
        const SideBarScene scene;
        g_nSideBarWidths[0] = scene.NormalWidth();
        g_nSideBarWidths[1] = scene.CurrentWidth();
        return FALSE;
    }
};

CGameApp* MakeScreenApp() { return new ScreenApp; }

} // namespace

// The screen's width decides the small-screen flag and, the work area being the whole
// screen here, the side bar's width of a new scene.
TEST_F(FrameWindowXvfb, ScreenWidthDecidesTheSmallScreenAndTheSideBar)
{
    const struct {
        int width;
        BOOL small;
        int sideBar;
    } cases[] = {{800, TRUE, 250}, {801, FALSE, 250}, {1024, FALSE, 250}, {1152, FALSE, 256}, {1280, FALSE, 282}};
    for (const auto& c : cases) {
        XTestScreen screen({.screenshots = false});
        if (!screen.Missing().empty())
            GTEST_SKIP() << screen.Missing();
        ASSERT_TRUE(screen.Start(c.width, 600)) << "Xvfb did not start";
        X11LeaksIgnored ignoreX11Leaks;
        g_bSmallScreen = !c.small;
        g_nSideBarWidths[0] = g_nSideBarWidths[1] = 0;
        RunGameApp(&MakeScreenApp);
        EXPECT_EQ(c.small, g_bSmallScreen) << c.width;
        EXPECT_EQ(c.sideBar, g_nSideBarWidths[0]) << c.width;
        EXPECT_EQ(c.sideBar, g_nSideBarWidths[1]) << c.width;
    }
}
