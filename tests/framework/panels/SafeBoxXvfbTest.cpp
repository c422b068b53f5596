// The take from the safe box where a user does it: a real window on a private Xvfb screen,
// the pointer and the keys of xdotool. A click on "划拨到游戏" opens the take dialog, the
// typed amount lands in its field and "确定" sends the take of that amount.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "engine/objects/Button.h"
#include "engine/objects/WindowObject.h"
#include "framework/app/RunGameApp.h"
#include "framework/panels/DepositDlg.h"
#include "framework/panels/DropCombo.h"
#include "framework/panels/InputBar.h"
#include "framework/panels/SafeBoxDlg.h"
#include "platform/win/Window.h"
#include "tests/framework/panels/PanelSkin.h"
#include "tests/framework/panels/SideColumnScene.h"
#include "tests/support/XServerShot.h"

namespace {

struct BoxRun {
    std::string xwd, xdotool, display, file, name;
    std::string failure;
    std::vector<std::string> requests;
};
BoxRun* g_run = nullptr;

class BoxRoot : public WindowObject {
public:
    void Create() override
    {
        LoadPanelSkin(*this);
        bar = new CInputBar;
        AddToScene(bar);
    }
    CInputBar* bar = nullptr;
};

class BoxApp : public TestGameApp {
public:
    BoxApp() : TestGameApp(g_run->name.c_str(), 22378, 1, 2) {}
    WindowObject* CreateGameFrame() override { return m_pRoot = new BoxRoot; }
    CGameConnection* GetConnection() override { return &m_connection; }
    BOOL CanTransferSilver() override { return TRUE; }
    BOOL InitInstance() override
    {
        SetCommandLineA("22378|127.0.0.1|7|0|3|1001|12|2|0");
        ParseHallCommandLine();
        if (!CreateMainFrame())
            return FALSE;
        m_connection.nBalance = 2000;
        Drive();
        g_run->requests = m_connection.silver;
        DestroyWindow(GetMainFrame()->GetSafeHwnd());
        return TRUE;
    }

private:
    // Handles messages until the condition holds (5 s at most).
    bool WaitUntil(const std::function<bool()>& done, const char* what)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
            if (done())
                return true;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        }
        g_run->failure = what;
        return false;
    }
    bool Xdotool(const std::string& args)
    {
        const std::string command = "DISPLAY=" + g_run->display + " " + g_run->xdotool + " " + args;
        if (std::system(command.c_str()) != 0) {
            g_run->failure = "xdotool " + args + " failed";
            return false;
        }
        return true;
    }
    static std::string At(GameObject* object)
    {
        return std::to_string(static_cast<int>(object->GetX())) + " " +
               std::to_string(static_cast<int>(object->GetY()));
    }
    // The screen shows something else than before at the point.
    bool Drawn(int x, int y, const std::array<int, 3>& before)
    {
        const auto shot = XScreenshot::Take(g_run->xwd, g_run->display, g_run->file);
        return shot && shot->Rgb(x, y) != before;
    }
    void Drive()
    {
        Button* take = nullptr;
        const auto blank = XScreenshot::Take(g_run->xwd, g_run->display, g_run->file);
        if (!blank) {
            g_run->failure = "no screenshot";
            return;
        }
        m_pRoot->bar->OpenSafeBox();
        CSafeBoxDlg* box = m_pRoot->bar->GetSafeBoxDialog();
        take = box ? box->GetTakeButton() : nullptr;
        if (!take) {
            g_run->failure = "no safe box";
            return;
        }
        const int x = static_cast<int>(take->GetX()), y = static_cast<int>(take->GetY());
        if (!WaitUntil([&] { return Drawn(x, y, blank->Rgb(x, y)); }, "the safe box on screen"))
            return;
        if (!Xdotool("mousemove " + At(take) + " click 1") ||
            !WaitUntil([&] { return box->GetTakeDialog() && box->GetTakeDialog()->IsShown(); }, "the take dialog"))
            return;
        CTakeDepositDlg* dialog = box->GetTakeDialog();
        if (!Xdotool("mousemove " + At(dialog->GetAmountBox()) + " type 750") ||
            !WaitUntil([&] { return dialog->GetAmountBox()->GetText() == "750"; }, "the typed amount"))
            return;
        if (!Xdotool("mousemove " + At(dialog->GetOkButton()) + " click 1") ||
            !WaitUntil(
                [&] {
                    const auto& sent = m_connection.silver;
                    return std::any_of(sent.begin(), sent.end(),
                                       [](const std::string& r) { return r.rfind("take", 0) == 0; });
                },
                "the take"))
            return;
    }

    BoxRoot* m_pRoot = nullptr;
    RecordingConnection m_connection;
};

CGameApp* MakeBoxApp() { return new BoxApp; }

class SafeBoxXvfb : public AppFixture {};

TEST_F(SafeBoxXvfb, AClickOpensTheTakeDialogAndTheTypedAmountIsTaken)
{
    const std::string xvfb = FindOnPath("Xvfb");
    BoxRun run{FindOnPath("xwd"), FindOnPath("xdotool"), "", "", m_name, "", {}};
    if (xvfb.empty() || run.xwd.empty() || run.xdotool.empty())
        GTEST_SKIP() << "Xvfb, xwd or xdotool is not installed (Debian packages xvfb, x11-apps, xdotool)";
    XServer server;
    ASSERT_TRUE(server.Start(xvfb, 640, 480)) << "Xvfb did not start";
    EnvironmentValue display("DISPLAY", server.Display());
    EnvironmentValue driver("SDL_VIDEODRIVER", "x11");
    char folder[] = "/tmp/safe-box-xvfb-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    run.display = server.Display();
    run.file = std::string(folder) + "/screen.xwd";
    g_run = &run;
    X11LeaksIgnored ignoreX11Leaks;
    EXPECT_EQ(0, RunGameApp(&MakeBoxApp));
    g_run = nullptr;
    EXPECT_EQ("", run.failure);
    // The balance, the protection query (no password), the take of 750 and the balance again.
    EXPECT_EQ((std::vector<std::string>{"query", "protection", "take:750:0", "query"}), run.requests);
    unlink(run.file.c_str());
    rmdir(folder);
}

} // namespace
