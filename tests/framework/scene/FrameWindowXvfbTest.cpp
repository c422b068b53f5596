// The frame window where a user sees it: started by the framework's start-up function on
// a private Xvfb screen and read back with xwd.

#include <gtest/gtest.h>

#include <unistd.h>

#include <optional>
#include <string>

#include "engine/objects/CanvasObject.h"
#include "engine/objects/WindowObject.h"
#include "framework/app/RunGameApp.h"
#include "framework/scene/GameFrameWnd.h"
#include "platform/display/DisplayWindows.h"
#include "platform/win/Thread.h"
#include "platform/win/Window.h"
#include "tests/framework/app/AppFixture.h"
#include "tests/support/XServerShot.h"

namespace {

constexpr COLORREF SCENE_COLOR = 0x204080; // red 0x80, green 0x40, blue 0x20

// A scene that paints the whole view in one colour.
class PaintedRoot : public WindowObject {
public:
    void Create() override
    {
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
    std::string xwd, display, file, name;
    std::string failure;
    RECT rect{};
};
ShotRun* g_run = nullptr;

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
        bool matched = false;
        for (int attempt = 0; attempt < 100 && !matched; ++attempt) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
            std::optional<XScreenshot> shot = XScreenshot::Take(g_run->xwd, g_run->display, g_run->file);
            GetWindowRect(hwnd, &g_run->rect);
            const std::array<int, 3> scene{0x80, 0x40, 0x20};
            matched = shot && IsWindowVisible(hwnd) && shot->Width() == 640 && shot->Height() == 480 &&
                      shot->Rgb(0, 0) == scene && shot->Rgb(639, 479) == scene && shot->Rgb(320, 240) == scene;
            if (!matched)
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        }
        if (!matched) {
            std::optional<XScreenshot> shot = XScreenshot::Take(g_run->xwd, g_run->display, g_run->file);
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
    const std::string xvfb = FindOnPath("Xvfb");
    ShotRun run{FindOnPath("xwd"), "", "", m_name, "", {}};
    if (xvfb.empty() || run.xwd.empty())
        GTEST_SKIP() << "Xvfb or xwd is not installed (Debian packages xvfb, x11-apps)";
    XServer server;
    ASSERT_TRUE(server.Start(xvfb, 640, 480)) << "Xvfb did not start";
    EnvironmentValue display("DISPLAY", server.Display());
    EnvironmentValue driver("SDL_VIDEODRIVER", "x11");
    char folder[] = "/tmp/frame-window-xvfb-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    run.display = server.Display();
    run.file = std::string(folder) + "/screen.xwd";
    g_run = &run;
    X11LeaksIgnored ignoreX11Leaks;
    EXPECT_EQ(0, RunGameApp(&MakeShotApp));
    g_run = nullptr;
    EXPECT_EQ("", run.failure);
    EXPECT_EQ(0, run.rect.left);
    EXPECT_EQ(0, run.rect.top);
    EXPECT_EQ(640, run.rect.right);
    EXPECT_EQ(480, run.rect.bottom);
    unlink(run.file.c_str());
    rmdir(folder);
}

} // namespace
