// The user list where a user sees it: a real window on a private Xvfb screen, the pointer
// moved and clicked with xdotool, the screen read back with xwd. The row under the pointer
// lights up, a right click opens the row menu, and its last item puts the name on the
// clipboard.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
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
#include "tests/support/XTestScreen.h"

namespace {

struct ListRun {
    XTestScreen* screen;
    std::string name;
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
    // Looks at the screen until the pixel shows the colour, each channel within 2 of the
    // skin's: the painter's blending may round.
    bool WaitFor(int x, int y, const std::array<int, 3>& rgb, const char* what)
    {
        const std::string seen = g_run->screen->WaitForColour(x, y, rgb, 2, {.pump = true});
        if (!seen.empty())
            g_run->failure = what + (": " + seen);
        return seen.empty();
    }
    bool Pointer(const std::string& args)
    {
        if (!g_run->screen->Xdotool(args)) {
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
    XTestScreen screen({.pointer = true});
    if (!screen.Missing().empty())
        GTEST_SKIP() << screen.Missing();
    ASSERT_TRUE(screen.Start(640, 480)) << "Xvfb did not start";
    ListRun run{&screen, m_name, "", ""};
    g_run = &run;
    X11LeaksIgnored ignoreX11Leaks;
    EXPECT_EQ(0, RunGameApp(&MakeListApp));
    g_run = nullptr;
    EXPECT_EQ("", run.failure);
    EXPECT_EQ("张三", run.clipboard);
}

} // namespace
