// The take from the safe box where a user does it: a real window on a private Xvfb screen,
// the pointer and the keys of xdotool. A click on "划拨到游戏" opens the take dialog, the
// typed amount lands in its field and "确定" sends the take of that amount.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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
#include "tests/support/XTestScreen.h"

namespace {

// Carries data between the test and the app, whose factory takes no arguments: screen and name go
// in, failure and requests come back.
struct BoxRun {
    XTestScreen* screen;
    std::string name;
    // Names the step that stopped the run; empty means that every step was reached.
    std::string failure;
    std::vector<std::string> requests;
};
// Must be set before RunGameApp, since BoxApp already reads the name in its constructor.
BoxRun* g_run = nullptr;

class BoxRoot : public WindowObject {
public:
    void Create() override
    {
        // The packs are loaded before the bar is added, so that their pictures are available to
        // it.
        LoadPanelSkin(*this);
        bar = new CInputBar;
        AddToScene(bar);
    }
    CInputBar* bar = nullptr;
};

// Does the whole user run inside InitInstance, before the app returns to its caller, and so has to
// handle window messages itself while it waits.
class BoxApp : public TestGameApp {
public:
    BoxApp() : TestGameApp(g_run->name.c_str(), 22378, 1, 2) {}
    WindowObject* CreateGameFrame() override { return m_pRoot = new BoxRoot; }
    CGameConnection* GetConnection() override { return &m_connection; }
    // Where silver does not move, the safe box disables its transfer buttons and the click would
    // do nothing.
    BOOL CanTransferSilver() override { return TRUE; }
    BOOL InitInstance() override
    {
        SetCommandLineA("22378|127.0.0.1|7|0|3|1001|12|2|0");
        ParseHallCommandLine();
        if (!CreateMainFrame())
            return FALSE;
        // Set before Drive because opening the safe box queries the balance; 2000 leaves room for
        // the 750 taken.
        m_connection.nBalance = 2000;
        Drive();
        // The connection belongs to the app, so its list is copied to where the test can read it
        // afterwards.
        g_run->requests = m_connection.silver;
        DestroyWindow(GetMainFrame()->GetSafeHwnd());
        return TRUE;
    }

private:
    // Handles messages until the condition holds (5 s at most).
    bool WaitUntil(const std::function<bool()>& done, const char* what)
    {
        // 100 rounds of at most 50 ms make the 5 s. A message that ends a wait early still uses up
        // a round, so a busy queue shortens the limit.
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
        if (!g_run->screen->Xdotool(args)) {
            g_run->failure = "xdotool " + args + " failed";
            return false;
        }
        return true;
    }
    // Fractions are cut off, so 120.5 and 80 give "120 80". The result goes to xdotool as a screen
    // position without conversion, which requires the window's client area to start at the
    // screen's top left corner.
    static std::string At(GameObject* object)
    {
        return std::to_string(static_cast<int>(object->GetX())) + " " +
               std::to_string(static_cast<int>(object->GetY()));
    }
    void Drive()
    {
        Button* take = nullptr;
        // Taken before the safe box opens, as the picture against which its appearance is
        // detected.
        const auto blank = g_run->screen->Shot();
        if (!blank) {
            g_run->failure = "no screenshot";
            return;
        }
        m_pRoot->bar->OpenSafeBox();
        CSafeBoxDlg* box = m_pRoot->bar->GetSafeBoxDialog();
        // A missing box also leaves take null, so one check covers both.
        take = box ? box->GetTakeButton() : nullptr;
        if (!take) {
            g_run->failure = "no safe box";
            return;
        }
        const int x = static_cast<int>(take->GetX()), y = static_cast<int>(take->GetY());
        // The screen shows something else than before at the button.
        auto drawn = [&](const XScreenshot& shot) { return shot.Rgb(x, y) != blank->Rgb(x, y); };
        const auto shown = g_run->screen->WaitForShot(drawn, {.pump = true});
        if (!shown) {
            g_run->failure = "the safe box on screen";
            return;
        }
        // If xdotool fails, the wait is skipped and its failure text stays. The dialog may not
        // exist before the click, hence the null test ahead of IsShown.
        if (!Xdotool("mousemove " + At(take) + " click 1") ||
            !WaitUntil([&] { return box->GetTakeDialog() && box->GetTakeDialog()->IsShown(); }, "the take dialog"))
            return;
        CTakeDepositDlg* dialog = box->GetTakeDialog();
        // The pointer only moves to the field, without a click, so the field must accept keys as
        // the dialog opens. Comparing with exactly "750" also shows that it was empty.
        if (!Xdotool("mousemove " + At(dialog->GetAmountBox()) + " type 750") ||
            !WaitUntil([&] { return dialog->GetAmountBox()->GetText() == "750"; }, "the typed amount"))
            return;
        if (!Xdotool("mousemove " + At(dialog->GetOkButton()) + " click 1") ||
            !WaitUntil(
                [&] {
                    // Any request starting with "take" ends the wait; the test checks the amount.
                    // The closing balance query must be recorded by then too, as the list is
                    // copied right after Drive.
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
    XTestScreen screen({.pointer = true});
    // A machine without the needed tools skips the test, while a screen that fails to start is a
    // failure.
    if (!screen.Missing().empty())
        GTEST_SKIP() << screen.Missing();
    ASSERT_TRUE(screen.Start(640, 480)) << "Xvfb did not start";
    BoxRun run{&screen, m_name, "", {}};
    g_run = &run;
    X11LeaksIgnored ignoreX11Leaks;
    EXPECT_EQ(0, RunGameApp(&MakeBoxApp));
    g_run = nullptr;
    EXPECT_EQ("", run.failure);
    // The balance, the protection query (no password), the take of 750 and the balance again.
    EXPECT_EQ((std::vector<std::string>{"query", "protection", "take:750:0", "query"}), run.requests);
}

} // namespace
