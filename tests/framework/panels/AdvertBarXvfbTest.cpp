// The advert bar where a user sees it: the client window on a private Xvfb screen with the
// game frame scene and its side column, the build's stand-in web content served by Python's
// http.server on loopback. After start-up the bar loads its page (offline: the shop page
// setting, here the advert page), turns from the score tab to the adverts on its own, and a
// click of the real X pointer on a page link opens the next page inside the window.

#include <gtest/gtest.h>

#include <time.h>

#include <array>
#include <string>

#include "engine/objects/CanvasObject.h"
#include "framework/app/RunGameApp.h"
#include "framework/panels/AdvertBar.h"
#include "framework/panels/SystemLayer.h"
#include "platform/win/Window.h"
#include "tests/framework/app/StartupBlockBuilder.h"
#include "tests/framework/panels/PanelSkin.h"
#include "tests/framework/scene/FrameSceneKit.h"
#include "tests/framework/web/WhitelistFile.h"
#include "tests/support/StallServer.h"
#include "tests/support/WebServer.h"
#include "tests/support/XTestScreen.h"

namespace {

constexpr const char* kLine = "22378|127.0.0.1|7|4660|3|1001|12|2|0";
const uint8_t kKey[16] = {5, 3, 9, 1, 7, 2, 8, 4, 6, 0, 13, 11, 15, 12, 10, 14};
// The header bars of the stand-in's advert and pay pages.
constexpr std::array<int, 3> ADVERT_HEADER{0x24, 0x66, 0x3F};
constexpr std::array<int, 3> PAY_HEADER{0xB8, 0x86, 0x0B};

struct AdvertRun {
    XTestScreen* screen;
    std::string name;
    std::string failure;
    std::string location;
    bool stalled = false; // the advert server never answers
    long driven = 0;      // when the drive ended, real milliseconds
};

long RealMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}
AdvertRun* g_run = nullptr;

// The scene with the framework's side column and the skin packs it draws with.
class AdvertFrame : public SkinnedFrame {
public:
    void LoadResources() override { LoadPanelSkin(*this); }
    void CreateChildren() override
    {
        SetSubSystem(new CSystemLayer);
        SetMainGame(new RecordingChild);
    }
};

class AdvertApp : public TestGameApp {
public:
    AdvertApp() : TestGameApp(g_run->name.c_str(), 22378, 1, 2) {}
    WindowObject* CreateGameFrame() override { return new AdvertFrame; }
    BOOL InitInstance() override
    {
        SetCommandLineA(kLine);
        ParseHallCommandLine();
        StartupBlockBuilder b;
        b.table.nTableNO = 12;
        b.players = {MakePlayer(1000, 0, "甲"), MakePlayer(1001, 2, "乙")};
        const auto block = b.Build();
        if (!ImportStartupBlock(block.data(), static_cast<int>(block.size())))
            g_run->failure = "the start-up block";
        SetReplayMode(TRUE);
        if (!CreateMainFrame())
            return FALSE;
        const HWND hwnd = GetMainFrame()->GetSafeHwnd();
        PostMessageA(hwnd, WM_FRAME_STARTUP_DONE, 0, 0);
        if (g_run->failure.empty())
            Drive();
        DestroyWindow(hwnd);
        return TRUE;
    }

private:
    // Looks at the screen until the pixel shows the colour, each channel within 2.
    bool WaitFor(int x, int y, const std::array<int, 3>& rgb, const char* what)
    {
        const std::string seen = g_run->screen->WaitForColour(x, y, rgb, 2, {.pump = true, .seconds = 10});
        if (!seen.empty())
            g_run->failure = what + (": " + seen);
        return seen.empty();
    }
    // The top of the n-th link row at page x, found by the pointer cursor; -1 when none.
    static int LinkRow(CAdvertHtmlCtrl* browser, int x, int n)
    {
        bool over = false;
        int found = -1;
        for (int y = 0; y < browser->GetViewHeight() && found < 0; ++y) {
            browser->OnMouseMove(x, y);
            const bool link = browser->GetCursorName() == "pointer";
            if (link && !over && n-- == 0)
                found = y;
            over = link;
        }
        browser->OnMouseLeave();
        return found;
    }
    void Drive()
    {
        auto* pSubSystem = dynamic_cast<UIObject*>(GetSubSystem());
        auto* bar = pSubSystem ? dynamic_cast<CAdvertBar*>(pSubSystem->FindObjectByName(ADVERT_BAR_NAME)) : nullptr;
        if (!bar || !bar->GetPageCanvas() || !bar->GetBrowser()) {
            g_run->failure = "no advert bar with a page";
            return;
        }
        CanvasObject* page = bar->GetPageCanvas();
        const int left = static_cast<int>(page->GetLeft());
        const int top = static_cast<int>(page->GetTop());
        // The right end of the pages' header bars, where no title text reaches.
        const int headerX = static_cast<int>(page->GetRight()) - 5;
        if (g_run->stalled) {
            // The window lives on: after a second the bar turns to its page, still empty.
            if (WaitFor(headerX, top + 5, {0xFF, 0xFF, 0xFF}, "the empty page while the server stalls") &&
                !bar->GetBrowser()->GetBusy())
                g_run->failure = "the stalled page is no longer under way";
            g_run->driven = RealMs();
            return;
        }
        // The score tab first; after a second the advert page, loaded at start-up.
        if (!WaitFor(headerX, top + 5, ADVERT_HEADER, "the advert page in the window"))
            return;
        // Its second link, "充值中心", opens the pay page in the bar.
        const int row = LinkRow(bar->GetBrowser(), 12, 1);
        if (row < 0) {
            g_run->failure = "no second link on the advert page";
            return;
        }
        if (!g_run->screen->Xdotool("mousemove " + std::to_string(left + 12) + " " + std::to_string(top + row + 3) +
                                    " click 1")) {
            g_run->failure = "xdotool failed";
            return;
        }
        WaitFor(headerX, top + 5, PAY_HEADER, "the pay page after the click");
        g_run->location = bar->GetBrowser()->GetLocationURL();
    }
};

CGameApp* MakeAdvertApp() { return new AdvertApp; }

class AdvertBarXvfb : public AppFixture {};

TEST_F(AdvertBarXvfb, TheAdvertPageShowsInTheWindowAndItsLinksOpenThere)
{
    XTestScreen screen({.pointer = true});
    if (!screen.Missing().empty())
        GTEST_SKIP() << screen.Missing();
    // The build's stand-in pages, their host the only one on the whitelist.
    WebServer web(QRW_BIN_DIR "/../web");
    ASSERT_NE(0, web.Port());
    const std::string host = "127.0.0.1:" + std::to_string(web.Port());
    const std::filesystem::path hall = m_dir / "hall";
    std::filesystem::create_directories(hall / "Share" / "advert");
    WriteFile(m_dir / "system" / "wzhd.ini", "[SYSTEM]\nExePath=" + GbkPath(hall / "lobby.exe") + "\n");
    WriteWhitelistKey((hall / "Share" / "advert").string(), kKey);
    WriteWhitelistHosts((hall / "Share" / "advert" / "domain.dat").string(), kKey, {host});
    WriteFile(GameIniFile(),
              "[GAMESET]\nAdvertACSencond=1\n[ADVERT]\nOfflineShop=" + web.Url("/advert/window/22378/pq.htm") + "\n");

    // Wider than 800 pixels: narrower screens fold the side column away.
    ASSERT_TRUE(screen.Start(1024, 768)) << "Xvfb did not start";
    AdvertRun run{&screen, m_name, "", ""};
    g_run = &run;
    X11LeaksIgnored ignoreX11Leaks;
    EXPECT_EQ(0, RunGameApp(&MakeAdvertApp));
    g_run = nullptr;
    EXPECT_EQ("", run.failure);
    EXPECT_EQ(web.Url("/pay/index.htm"), run.location);
}

// An advert server that trickles its page for ever: start-up goes on, the window draws and
// the bar turns to its (empty) page, and the client ends at once when asked.
TEST_F(AdvertBarXvfb, AStalledAdvertServerHoldsNeitherTheWindowNorItsEnd)
{
    XTestScreen screen({.pointer = true});
    if (!screen.Missing().empty())
        GTEST_SKIP() << screen.Missing();
    StallServer stall(StallServer::Mode::Trickle);
    ASSERT_NE(0, stall.Port());
    const std::filesystem::path hall = m_dir / "hall";
    std::filesystem::create_directories(hall / "Share" / "advert");
    WriteFile(m_dir / "system" / "wzhd.ini", "[SYSTEM]\nExePath=" + GbkPath(hall / "lobby.exe") + "\n");
    WriteWhitelistKey((hall / "Share" / "advert").string(), kKey);
    WriteWhitelistHosts((hall / "Share" / "advert" / "domain.dat").string(), kKey,
                        {"127.0.0.1:" + std::to_string(stall.Port())});
    WriteFile(GameIniFile(), "[GAMESET]\nAdvertACSencond=1\n[ADVERT]\nOfflineShop=" + stall.Url("/pq.htm") + "\n");
    ASSERT_TRUE(screen.Start(1024, 768)) << "Xvfb did not start";
    AdvertRun run{&screen, m_name, "", ""};
    run.stalled = true;
    g_run = &run;
    X11LeaksIgnored ignoreX11Leaks;
    EXPECT_EQ(0, RunGameApp(&MakeAdvertApp));
    const long ending = RealMs() - run.driven;
    g_run = nullptr;
    EXPECT_EQ("", run.failure);
    EXPECT_EQ(1, stall.Accepted());
    EXPECT_LT(ending, 2000) << "ms from the window's close to the client's end";
}

} // namespace
