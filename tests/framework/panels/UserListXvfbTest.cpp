// The user list where a user sees it: a real window on a private Xvfb screen, the pointer
// moved and clicked with xdotool, the screen read back with xwd. The row under the pointer
// lights up, a right click opens the row menu, and its last item puts the name on the
// clipboard.

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "engine/objects/WindowObject.h"
#include "framework/app/RunGameApp.h"
#include "framework/panels/SkinPopupMenu.h"
#include "framework/panels/UserListBar.h"
#include "framework/panels/UserListBlock.h"
#include "framework/scene/GameFrameWnd.h"
#include "platform/display/Clipboard.h"
#include "platform/win/Window.h"
#include "tests/framework/app/AppFixture.h"
#include "tests/framework/panels/PanelSkin.h"
#include "tests/support/XServerShot.h"

namespace {

struct ListRun {
    std::string xwd, xdotool, display, file, name;
    std::string failure;
    std::string clipboard;
};
ListRun* g_run = nullptr;

// The bar 300 x 200 at (10, 10): the header from y 10, row 0 from 32 to 64, row 1 to 96.
class ListRoot : public WindowObject {
public:
    void Create() override
    {
        LoadPanelSkin(*this);
        bar = new CUserListBar;
        AddToScene(bar);
        bar->AddColumn(0, 138, "用户名", 0, 0, 0);
        bar->AddColumn(1, 60, "积分", 0, 0, 0);
        bar->AddColumn(3, 80, "级别", 0, 0, 0);
        bar->MoveTo(160, 110);
        bar->SetSize(300, 200);
        bar->Init();
    }
    CUserListBar* bar = nullptr;
};

constexpr std::array<int, 3> ROW_EVEN{0xFF, 0xFF, 0xFF};  // "UserListBlock" frame 2
constexpr std::array<int, 3> ROW_ODD{0xFF, 0xE9, 0xA0};   // frame 1
constexpr std::array<int, 3> ROW_HOVER{0xDD, 0xEF, 0xFF}; // frame 0
constexpr std::array<int, 3> MENU_BACK{0xF0, 0xF0, 0xF0};

class ListApp : public TestGameApp {
public:
    ListApp() : TestGameApp(g_run->name.c_str(), 22378, 1, 2) {}
    WindowObject* CreateGameFrame() override { return m_pRoot = new ListRoot; }
    BOOL InitInstance() override
    {
        SetCommandLineA("22378|127.0.0.1|7|0|3|1001|12|2|0");
        ParseHallCommandLine();
        PlayerRecord& player = *GetPlayer(0);
        player.nUserID = 1002;
        std::strcpy(player.szUserName, "张三");
        std::strcpy(player.szLevelName, "新手");
        SetReplayMode(TRUE);
        if (!CreateMainFrame())
            return FALSE;
        hwnd = GetMainFrame()->GetSafeHwnd();
        Drive();
        DestroyWindow(hwnd);
        return TRUE;
    }

private:
    // Each channel within 2 of the skin's: the painter's blending may round.
    static bool Near(const std::array<int, 3>& a, const std::array<int, 3>& b)
    {
        for (size_t i = 0; i < a.size(); ++i)
            if (std::abs(a[i] - b[i]) > 2)
                return false;
        return true;
    }
    // Pumps and looks at the screen until the pixel shows the colour.
    bool WaitFor(int x, int y, const std::array<int, 3>& rgb, const char* what)
    {
        std::optional<XScreenshot> shot;
        for (int attempt = 0; attempt < 100; ++attempt) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
            shot = XScreenshot::Take(g_run->xwd, g_run->display, g_run->file);
            if (shot && Near(shot->Rgb(x, y), rgb))
                return true;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        }
        g_run->failure = what;
        if (shot) {
            const auto seen = shot->Rgb(x, y);
            g_run->failure +=
                ": saw " + std::to_string(seen[0]) + "," + std::to_string(seen[1]) + "," + std::to_string(seen[2]);
        }
        return false;
    }
    bool Pointer(const std::string& args)
    {
        const std::string command = "DISPLAY=" + g_run->display + " " + g_run->xdotool + " " + args;
        if (std::system(command.c_str()) != 0) {
            g_run->failure = "xdotool " + args + " failed";
            return false;
        }
        return true;
    }
    void Drive()
    {
        // Row 0 (the player) and row 1 (a blank row) where nothing is written.
        if (!WaitFor(250, 48, ROW_EVEN, "row 0 on screen") || !WaitFor(250, 80, ROW_ODD, "row 1 on screen"))
            return;
        if (!Pointer("mousemove 250 48") || !WaitFor(250, 48, ROW_HOVER, "the row under the pointer lights up"))
            return;
        // The menu opens just right of and below the pointer: 166 x 244 from (252, 50).
        if (!Pointer("click 3") || !WaitFor(290, 60, MENU_BACK, "the row menu"))
            return;
        // Its last item, "复制玩家名", from y 50 + 2 + 7 x 30.
        if (!Pointer("mousemove 400 277 click 1") || !WaitFor(290, 60, ROW_EVEN, "the menu closes"))
            return;
        if (OpenClipboard(nullptr)) {
            if (HANDLE hText = GetClipboardData(CF_TEXT)) {
                g_run->clipboard = static_cast<const char*>(GlobalLock(hText));
                GlobalUnlock(hText);
            }
            CloseClipboard();
        }
    }

    ListRoot* m_pRoot = nullptr;
    HWND hwnd = nullptr;
};

CGameApp* MakeListApp() { return new ListApp; }

class UserListXvfb : public AppFixture {};

TEST_F(UserListXvfb, RowsLightUpAndTheMenuCopiesTheName)
{
    const std::string xvfb = FindOnPath("Xvfb");
    ListRun run{FindOnPath("xwd"), FindOnPath("xdotool"), "", "", m_name, "", ""};
    if (xvfb.empty() || run.xwd.empty() || run.xdotool.empty())
        GTEST_SKIP() << "Xvfb, xwd or xdotool is not installed (Debian packages xvfb, x11-apps, xdotool)";
    XServer server;
    ASSERT_TRUE(server.Start(xvfb, 640, 480)) << "Xvfb did not start";
    EnvironmentValue display("DISPLAY", server.Display());
    EnvironmentValue driver("SDL_VIDEODRIVER", "x11");
    char folder[] = "/tmp/user-list-xvfb-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    run.display = server.Display();
    run.file = std::string(folder) + "/screen.xwd";
    g_run = &run;
    X11LeaksIgnored ignoreX11Leaks;
    EXPECT_EQ(0, RunGameApp(&MakeListApp));
    g_run = nullptr;
    EXPECT_EQ("", run.failure);
    EXPECT_EQ("张三", run.clipboard);
    unlink(run.file.c_str());
    rmdir(folder);
}

} // namespace
