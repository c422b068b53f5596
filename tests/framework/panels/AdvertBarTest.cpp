// The advert bar at the top of the side column: the score table's texts, its place and
// scrolling, the tabs with their automatic return to the adverts, and the advert page served
// by Python's http.server, drawn in the bar and clicked with the window's own mouse messages.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/objects/Button.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/PictureObject.h"
#include "framework/app/MarkupText.h"
#include "framework/panels/AdvertBar.h"
#include "framework/panels/SkinScrollBar.h"
#include "framework/protocol/ReplayRecords.h"
#include "framework/web/UrlFilter.h"
#include "platform/shell/Shell.h"
#include "platform/win/Profile.h"
#include "tests/framework/panels/SideColumnScene.h"
#include "tests/framework/web/WhitelistFile.h"
#include "tests/support/PageWait.h"
#include "tests/support/StallServer.h"
#include "tests/support/WebServer.h"

namespace {

constexpr const char* kLine = "22378|127.0.0.1|7|4660|3|1001|12|2|0";
const uint8_t kKey[16] = {9, 4, 2, 7, 1, 8, 6, 3, 5, 0, 12, 14, 11, 13, 15, 10};
// The pages' colours, as the canvas reads them back (COLORREF: 0x00bbggrr).
constexpr COLORREF RED = 0x0000FF;
constexpr COLORREF BLUE = 0xFF0000;
constexpr COLORREF GREEN = 0x00FF00;

// An application that signs addresses with a fixed query, so a signed page can be served.
class AdvertApp : public SideColumnApp {
public:
    using SideColumnApp::SideColumnApp;
    std::string MakeSignedUrl(LPCSTR lpszUrl, BOOL bWithSign) override
    {
        signedUrls.emplace_back(lpszUrl);
        return bWithSign ? AppendQuery(lpszUrl, "sign=s") : std::string(lpszUrl);
    }
    std::vector<std::string> signedUrls;
};

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// The clock moved on with the frame timer running, 5 ms a step.
void Wait(DWORD ms)
{
    for (DWORD t = 0; t < ms; t += 5) {
        EngineUiClock().Advance(5);
        Pump();
    }
}

void Mouse(HWND hWnd, UINT message, WPARAM keys, LONG x, LONG y)
{
    PostMessageA(hWnd, message, keys, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
    Wait(25);
}

void Click(HWND hWnd, LONG x, LONG y)
{
    Mouse(hWnd, WM_MOUSEMOVE, 0, x, y);
    Mouse(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, x, y);
    Mouse(hWnd, WM_LBUTTONUP, 0, x, y);
}

// Scores of round r for chair c: r * 10 + c.
void RecordRounds(CGameApp& app, int nRounds)
{
    for (int r = 1; r <= nRounds; ++r) {
        int32_t scores[PLAYER_CHAIR_MAX] = {};
        for (int c = 0; c < PLAYER_CHAIR_MAX; ++c)
            scores[c] = r * 10 + c;
        app.RecordRoundScores(scores);
    }
}

struct Settings {
    int nDelay = 2;
    int nReturns = 3;
    DWORD dwConfigs = 0;
};

class AdvertBarTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // The hall folder holds the whitelist and its key.
        m_hall = m_dir / "hall";
        std::filesystem::create_directories(m_hall / "Share" / "advert");
        WriteFile(m_dir / "system" / "wzhd.ini", "[SYSTEM]\nExePath=" + GbkPath(m_hall / "lobby.exe") + "\n");
    }
    void WriteIni(const Settings& s, const std::string& strAdvertUrl)
    {
        WriteFile(GameIniFile(), "[GAMESET]\nAdvertACSencond=" + std::to_string(s.nDelay) + "\nAdvertACMaxCount=" +
                                     std::to_string(s.nReturns) + "\n[ADVERT]\nWWW3=" + strAdvertUrl + "\n");
    }
    void AllowHosts(const std::vector<std::string>& hosts)
    {
        const std::string folder = (m_hall / "Share" / "advert").string();
        WriteWhitelistKey(folder, kKey);
        WriteWhitelistHosts(folder + "/domain.dat", kKey, hosts);
    }
    void Run(const Settings& s, const std::function<void(AdvertApp&, SideColumn&, CAdvertBar*)>& body,
             const std::string& strAdvertUrl = "")
    {
        const std::string name = m_name;
        EXPECT_EQ(0, RunEngineUi([&] {
                      // The program folder is the run's own.
                      WriteIni(s, strAdvertUrl);
                      AdvertApp app(name.c_str(), 22378, 1, 2);
                      SetCommandLineA(kLine);
                      SeatPlayers(app, 0, s.dwConfigs);
                      SideColumn scene = MakeSideColumn(app);
                      auto* bar = dynamic_cast<CAdvertBar*>(scene.layer->FindObjectByName(ADVERT_BAR_NAME));
                      EXPECT_NE(nullptr, bar);
                      if (bar)
                          body(app, scene, bar);
                      app.AttachFrame(nullptr);
                      DestroyWindow(scene.frame->GetSafeHwnd());
                      delete scene.frame;
                  }));
    }

    std::filesystem::path m_hall;
};

} // namespace

TEST_F(AdvertBarTest, TheScoreTableShowsTheLastThirtyRoundsNewestFirst)
{
    const std::string name = m_name;
    SideColumnApp app(name.c_str(), 22378, 1, 2);
    SetCommandLineA(kLine);
    SeatPlayers(app);
    const int C = 70, H0 = 22, RH = 26;
    auto texts = [&] { return MakeScoreTableTexts(app, C, H0, RH); };
    auto find = [](const std::vector<ScoreTableText>& all, int x, int y) {
        for (const ScoreTableText& t : all)
            if (t.x == x && t.y == y)
                return t.text;
        return std::string("(none)");
    };

    // No rounds: the headings of names and totals, a zero total for each seated player, rows
    // top-down. The silver room heads its totals with silver.
    std::vector<ScoreTableText> none = texts();
    const std::vector<ScoreTableText> expected = {
        {9, 5, FALSE, TRUE, "用户名"},
        {145, 12, TRUE, TRUE, "总银子"},
        {9, 29, FALSE, FALSE, "甲"},
        {145, 35, TRUE, FALSE, "0"},
        {9, 55, FALSE, FALSE, CanvasText("<丙>")},
        {145, 61, TRUE, FALSE, "0"},
        {9, 81, FALSE, FALSE, "乙"},
        {145, 87, TRUE, FALSE, "0"},
    };
    EXPECT_EQ(expected, none);
    EXPECT_EQ(std::string::npos, none[4].text.find('<')) << "a name is never markup";
    app.SetRoomOptions(0);
    EXPECT_EQ("总积分", texts()[1].text);

    // 35 rounds: 30 round columns, round 35 (ring place 4) first, round 6 last.
    RecordRounds(app, 35);
    std::vector<ScoreTableText> many = texts();
    EXPECT_EQ("第35局", find(many, 110 + C + C / 2, 12));
    EXPECT_EQ("第6局", find(many, 110 + 30 * C + C / 2, 12));
    EXPECT_EQ("(none)", find(many, 110 + 31 * C + C / 2, 12));
    EXPECT_EQ("350", find(many, 110 + C + C / 2, 35));
    EXPECT_EQ("60", find(many, 110 + 30 * C + C / 2, 35));
    EXPECT_EQ("352", find(many, 110 + C + C / 2, 87)) << "chair 2 on the third row";
    EXPECT_EQ(std::to_string(10 * 35 * 36 / 2), find(many, 145, 35)) << "the total of all 35";

    // A chair left empty leaves no gap: the next player moves up a row.
    app.GetPlayer(1)->nUserID = 0;
    std::vector<ScoreTableText> gap = texts();
    EXPECT_EQ("乙", find(gap, 9, 55));
    EXPECT_EQ("352", find(gap, 110 + C + C / 2, 61));
    EXPECT_EQ("(none)", find(gap, 9, 81));
}

TEST_F(AdvertBarTest, TheBarTopsTheColumnAndItsTableScrollsByColumns)
{
    Run(Settings{}, [&](AdvertApp& app, SideColumn& scene, CAdvertBar* bar) {
        // Five chairs: tabs 28, header 22, the scroll bar's height, one line, five rows of 26.
        const int nScroll = scene.layer->GetIntProperty(50011);
        ASSERT_GT(nScroll, 0);
        EXPECT_EQ(28 + 22 + nScroll + 1 + 5 * 26, scene.layer->GetAdvertBarHeight());
        EXPECT_DOUBLE_EQ(0, bar->GetTop());
        EXPECT_DOUBLE_EQ(1, bar->GetLeft());
        EXPECT_DOUBLE_EQ(280, bar->GetWidth());

        // The tabs stand on the line y = 28, side by side one pixel apart.
        Button* advert = bar->GetAdvertTab();
        Button* scores = bar->GetSecondTab();
        ASSERT_NE(nullptr, advert);
        ASSERT_NE(nullptr, scores);
        EXPECT_DOUBLE_EQ(28, advert->GetBottom());
        EXPECT_DOUBLE_EQ(28, scores->GetBottom());
        EXPECT_DOUBLE_EQ(1, advert->GetLeft());
        EXPECT_DOUBLE_EQ(1 + advert->GetWidth() + 1, scores->GetLeft());

        // The page below the tabs over the table and its scroll bar; the table as wide as the bar.
        CanvasObject* page = bar->GetPageCanvas();
        ASSERT_NE(nullptr, page);
        EXPECT_DOUBLE_EQ(1, page->GetLeft());
        EXPECT_DOUBLE_EQ(28, page->GetTop());
        EXPECT_EQ(280, page->GetCanvasWidth());
        EXPECT_EQ(22 + 5 * 26 + nScroll, page->GetCanvasHeight());
        CanvasObject* table = bar->GetScoreCanvas();
        ASSERT_NE(nullptr, table);
        EXPECT_DOUBLE_EQ(28, table->GetTop());
        EXPECT_DOUBLE_EQ(280, table->GetWidth());
        EXPECT_DOUBLE_EQ(22 + 5 * 26, table->GetHeight());
        EXPECT_DOUBLE_EQ(table->GetBottom(), bar->GetScrollBar()->GetTop());
        EXPECT_EQ(app.GetAdvBkColor(), table->GetPixelColor(60, 95)) << "the table's background";

        // 35 rounds make 31 columns; the table scrolls 0, 100, 170, ... and stops at its end.
        RecordRounds(app, 35);
        bar->OnEvent(ObjectEvent{bar->GetId(), EVENT_ADVERT_BAR_UPDATE, 0, 0});
        EXPECT_DOUBLE_EQ(110 + 31 * 70, table->GetWidth());
        auto position = [&] { return static_cast<int>(bar->GetLeft() - table->GetLeft()); };
        EXPECT_EQ(0, position());
        std::vector<int> seen;
        for (int i = 0; i < 3; ++i) {
            bar->ScrollRight();
            seen.push_back(position());
        }
        bar->ScrollLeft();
        seen.push_back(position());
        bar->ScrollLeft();
        bar->ScrollLeft();
        seen.push_back(position());
        EXPECT_EQ((std::vector<int>{100, 170, 240, 170, 0}), seen);
        for (int i = 0; i < 40; ++i)
            bar->ScrollRight();
        EXPECT_EQ(110 + 31 * 70 - 280, position());
        EXPECT_EQ(position(), bar->GetScrollBar()->GetPosition());

        // A player leaving starts the history again, back at the start.
        scene.layer->OnEvent(ObjectEvent{0, EVENT_SIDE_PLAYER_LEAVE, ParamOf(app.GetPlayer(1)), 0});
        EXPECT_EQ(0, app.GetScoreRound());
        EXPECT_DOUBLE_EQ(280, table->GetWidth());
        EXPECT_EQ(0, position());
    });
}

// The header row of the score table in the default skin: its dark text stands out from the
// bar behind it, and nothing but the column dividers crosses it.
TEST_F(AdvertBarTest, TheScoreHeaderIsReadableAndNoRuleCrossesIt)
{
    Run(Settings{}, [&](AdvertApp& app, SideColumn&, CAdvertBar* bar) {
        CanvasObject* table = bar->GetScoreCanvas();
        ASSERT_NE(nullptr, table);
        const auto luma = [](COLORREF c) {
            return (299 * GetRValue(c) + 587 * GetGValue(c) + 114 * GetBValue(c)) / 1000;
        };
        const int H0 = 22, C = 70;
        const int nText = luma(app.GetAdvHeaderColor());
        // The empty round column holds no text: down each pixel column the bar changes smoothly.
        int nJump = 0, nContrast = 255;
        for (int x = 110 + C + 4; x < 110 + 2 * C - 4; x += 6) {
            for (int y = 2; y < H0 - 2; ++y) {
                const int nHere = luma(table->GetPixelColor(x, y));
                nJump = std::max(nJump, std::abs(nHere - luma(table->GetPixelColor(x, y - 1))));
                nContrast = std::min(nContrast, std::abs(nHere - nText));
            }
        }
        EXPECT_LT(nJump, 12) << "a rule across the header";
        EXPECT_GT(nContrast, 100) << "the header text does not stand out from its bar";
    });
}

// A replay's room comes after the bar was made: the second tab's picture then tells the kind
// that heads the total column, a score room's after a silver one's, and stays selected.
TEST_F(AdvertBarTest, TheScoreTabFollowsTheRoomAReplayBrings)
{
    Run(Settings{}, [&](AdvertApp& app, SideColumn&, CAdvertBar* bar) {
        Button* tab = bar->GetSecondTab();
        ASSERT_NE(nullptr, tab);
        const auto shows = [&](const char* image) {
            return tab->GetPicture()->GetSprite()->GetRecord() == bar->GetImageRef(image, 0).record;
        };
        EXPECT_TRUE(shows("btnDepositTab"));
        const BOOL bChecked = tab->IsChecked();
        const int32_t nFrame = tab->GetFrame();
        ReplayTableRecord room{};
        room.nChairCount = 3;
        room.dwRoomOptions = 0; // plays for score
        app.SetRoomInfo(room);
        bar->OnScoresChanged();
        EXPECT_TRUE(shows("btnScoreTab"));
        EXPECT_EQ(bChecked, tab->IsChecked());
        EXPECT_EQ(nFrame, tab->GetFrame());
    });
}

TEST_F(AdvertBarTest, TheScoreTabGivesWayToTheAdvertsALimitedNumberOfTimes)
{
    Run(Settings{2, 2}, [&](AdvertApp&, SideColumn& scene, CAdvertBar* bar) {
        const HWND hWnd = scene.frame->GetSafeHwnd();
        CanvasObject* page = bar->GetPageCanvas();
        CanvasObject* table = bar->GetScoreCanvas();
        ASSERT_NE(nullptr, page);
        ASSERT_NE(nullptr, table);
        auto state = [&] {
            return std::to_string(bar->GetCurrentTab()) + (page->IsShown() ? " page" : "") +
                   (table->IsShown() ? " table" : "") + (bar->GetAdvertTab()->IsChecked() ? " advert-tab" : "") +
                   (bar->GetSecondTab()->IsChecked() ? " score-tab" : "");
        };
        // The score tab at creation, one return used; after two seconds the adverts.
        EXPECT_EQ("1 table score-tab", state());
        EXPECT_EQ(1, bar->GetReturnsLeft());
        Wait(1900);
        EXPECT_EQ("1 table score-tab", state());
        Wait(200);
        EXPECT_EQ("0 page advert-tab", state());
        EXPECT_EQ(1, bar->IsAdvertPageVisible());

        // Moving the mouse over the score tab selects it and uses the last return. The mouse
        // resting on the bar keeps it another delay without counting.
        Button* scores = bar->GetSecondTab();
        Mouse(hWnd, WM_MOUSEMOVE, 0, static_cast<LONG>(scores->GetX()), static_cast<LONG>(scores->GetY()));
        EXPECT_EQ("1 table score-tab", state());
        EXPECT_EQ(0, bar->GetReturnsLeft());
        EXPECT_EQ(0, bar->IsAdvertPageVisible());
        Mouse(hWnd, WM_MOUSEMOVE, 0, 100, 100);
        Wait(2100);
        EXPECT_EQ("1 table score-tab", state()) << "the mouse on the bar";
        EXPECT_EQ(0, bar->GetReturnsLeft());
        Mouse(hWnd, WM_MOUSEMOVE, 0, 100, 500);
        Wait(2100);
        EXPECT_EQ("0 page advert-tab", state());

        // No returns left: the score tab stays until the advert tab is chosen.
        bar->OnEvent(ObjectEvent{bar->GetId(), EVENT_SCORE_TAB, 0, 0});
        Wait(4100);
        EXPECT_EQ("1 table score-tab", state());
        Mouse(hWnd, WM_MOUSEMOVE, 0, static_cast<LONG>(bar->GetAdvertTab()->GetX()),
              static_cast<LONG>(bar->GetAdvertTab()->GetY()));
        EXPECT_EQ("0 page advert-tab", state());
    });
}

TEST_F(AdvertBarTest, AClickOnTheTableOrNoReturnsKeepTheScoreTab)
{
    const struct {
        const char* what;
        int nReturns;
        bool bClick;
    } cases[] = {
        {"AdvertACMaxCount 0", 0, false},
        {"a click on the table", 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Run(Settings{1, c.nReturns}, [&](AdvertApp&, SideColumn& scene, CAdvertBar* bar) {
            if (c.bClick) {
                Click(scene.frame->GetSafeHwnd(), 100, 100);
                Mouse(scene.frame->GetSafeHwnd(), WM_MOUSEMOVE, 0, 100, 500);
            }
            EXPECT_EQ(0, bar->GetReturnsLeft());
            Wait(1100);
            EXPECT_EQ(1, bar->GetCurrentTab());
            Wait(1100);
            EXPECT_EQ(1, bar->GetCurrentTab());
        });
    }
}

TEST_F(AdvertBarTest, APlayerAtRandomTablesHasOnlyTheAdvertTab)
{
    Settings s;
    s.dwConfigs = ROOM_CONFIG_RANDOM_TABLES;
    Run(s, [&](AdvertApp&, SideColumn&, CAdvertBar* bar) {
        EXPECT_EQ(nullptr, bar->GetSecondTab());
        EXPECT_EQ(nullptr, bar->GetScoreCanvas());
        EXPECT_EQ(0, bar->GetCurrentTab());
        // The advert tab does nothing; the scene's re-layout shows the page.
        bar->ShowAdvertTab();
        EXPECT_FALSE(bar->GetPageCanvas()->IsShown());
        ASSERT_EQ(1, bar->IsAdvertPageVisible());
        bar->HideAdvertPage();
        bar->ShowAdvertPage();
        EXPECT_TRUE(bar->GetPageCanvas()->IsShown());
    });
}

// The advert page served on loopback, its host on the whitelist; "localhost" is not.
class AdvertPageTest : public AdvertBarTest {
protected:
    void SetUp() override
    {
        AdvertBarTest::SetUp();
        m_web = m_dir / "web";
        std::filesystem::create_directories(m_web);
        m_server = std::make_unique<WebServer>(m_web.string());
        ASSERT_NE(0, m_server->Port());
        const std::string port = std::to_string(m_server->Port());
        m_host = "127.0.0.1:" + port;
        AllowHosts({m_host});
        // A red block, then 20-pixel link rows from y 40: a page of the host, a page of
        // another host, a page opened by command, and the ranking link. UTF-8 as escapes:
        // plain literals are GBK.
        Page("pq.htm", "ff0000",
             "<a href=\"blue.htm\" style=\"display:block;height:20px\">blue</a>"
             "<a href=\"http://localhost:" +
                 port +
                 "/green.htm\" style=\"display:block;height:20px\">elsewhere</a>"
                 "<a href=\"lxfold://" +
                 m_host +
                 "/green.htm\" style=\"display:block;height:20px\">command</a>"
                 "<a href=\"green.htm\" style=\"display:block;height:20px\">"
                 "\xe5\x88\xb7\xe6\x96\xb0\xe6\x8e\x92\xe5\x90\x8d</a>");
        Page("blue.htm", "0000ff", "");
        Page("green.htm", "00ff00", "");
    }
    void TearDown() override
    {
        m_server.reset();
        AdvertBarTest::TearDown();
    }
    void Page(const std::string& name, const std::string& colour, const std::string& links)
    {
        std::ofstream(m_web / name, std::ios::binary)
            << "<html><head><meta charset=\"utf-8\"></head><body style=\"margin:0\">"
               "<div style=\"height:40px;background-color:#"
            << colour << "\"></div>" << links << "</body></html>";
    }
    void RunPage(const std::function<void(AdvertApp&, SideColumn&, CAdvertBar*)>& body)
    {
        Run(
            Settings{}, [&](AdvertApp& app, SideColumn& scene, CAdvertBar* bar) { body(app, scene, bar); },
            m_server->Url("/pq.htm"));
    }

    std::filesystem::path m_web;
    std::string m_host;
    std::unique_ptr<WebServer> m_server;
};

TEST_F(AdvertPageTest, ThePageIsDrawnInTheBarAndItsLinksPassTheFilterAndTheCommands)
{
    RunPage([&](AdvertApp& app, SideColumn& scene, CAdvertBar* bar) {
        CAdvertHtmlCtrl* browser = bar->GetBrowser();
        CanvasObject* page = bar->GetPageCanvas();
        ASSERT_NE(nullptr, browser);
        bar->LoadAdvertPage();
        ASSERT_TRUE(WaitForPage(*browser));
        EXPECT_EQ(m_server->Url("/pq.htm"), browser->GetLocationURL());
        EXPECT_EQ(RED, page->GetPixelColor(10, 10));
        bar->ShowAdvertTab();
        ASSERT_TRUE(page->IsShown());
        const HWND hWnd = scene.frame->GetSafeHwnd();
        // Window coordinates of a link row of the page.
        const LONG x = 40;
        auto row = [&](int n) { return static_cast<LONG>(page->GetTop()) + 40 + 20 * n + 10; };

        // A link of the page opens in the bar.
        Click(hWnd, x, row(0));
        ASSERT_TRUE(WaitForPage(*browser));
        EXPECT_EQ(m_server->Url("/blue.htm"), browser->GetLocationURL());
        EXPECT_EQ(BLUE, page->GetPixelColor(10, 10));

        // The system layer's address opens too; a host outside the list does not.
        const std::string address = m_server->Url("/pq.htm");
        char* heap = new char[address.size() + 2]();
        address.copy(heap, address.size());
        scene.layer->OnEvent(ObjectEvent{0, EVENT_SIDE_ADVERT_PAGE, ParamOf(heap), 0});
        ASSERT_TRUE(WaitForPage(*browser));
        EXPECT_EQ(address, browser->GetLocationURL());
        Click(hWnd, x, row(1));
        ASSERT_TRUE(WaitForPage(*browser));
        EXPECT_EQ(address, browser->GetLocationURL());
        EXPECT_EQ(RED, page->GetPixelColor(10, 10));

        // An "lxfold:" link is cancelled, posted, and later opens its signed "http" form in
        // the bar, which shows the new page.
        Click(hWnd, x, row(2));
        Pump();
        ASSERT_TRUE(WaitForPage(*browser));
        EXPECT_EQ(std::vector<std::string>{"http://" + m_host + "/green.htm"}, app.signedUrls);
        EXPECT_EQ(m_server->Url("/green.htm?sign=s"), browser->GetLocationURL());
        EXPECT_EQ(GREEN, page->GetPixelColor(10, 10));

        // The game's ranking link, by its text, and a complete reload.
        bar->Navigate(address.c_str());
        ASSERT_TRUE(WaitForPage(*browser));
        bar->ClickPageLink("刷新排名");
        ASSERT_TRUE(WaitForPage(*browser));
        EXPECT_EQ(m_server->Url("/green.htm"), browser->GetLocationURL());
        Page("green.htm", "0000ff", "");
        bar->RefreshPage();
        ASSERT_TRUE(WaitForPage(*browser));
        EXPECT_EQ(BLUE, page->GetPixelColor(10, 10));
    });
}

// The real clock: the engine's clock here is the test's.
long RealMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

// An advert server that says nothing or trickles holds neither the start-up (the page is
// asked for and the bar goes on at once) nor the end (the bar closes without waiting).
TEST_F(AdvertPageTest, AStalledAdvertServerHoldsNeitherTheStartNorTheEnd)
{
    for (StallServer::Mode mode : {StallServer::Mode::Silent, StallServer::Mode::Trickle}) {
        StallServer stall(mode);
        ASSERT_NE(0, stall.Port());
        AllowHosts({m_host, "127.0.0.1:" + std::to_string(stall.Port())});
        long ended = 0;
        Run(
            Settings{},
            [&](AdvertApp&, SideColumn&, CAdvertBar* bar) {
                CAdvertHtmlCtrl* browser = bar->GetBrowser();
                ASSERT_NE(nullptr, browser);
                const long start = RealMs();
                bar->LoadAdvertPage();
                EXPECT_LT(RealMs() - start, 5000);
                ASSERT_TRUE(stall.WaitAccepted(1, 20000));
                Wait(100); // frames go on meanwhile
                EXPECT_TRUE(browser->GetBusy());
                EXPECT_EQ("", browser->GetLocationURL());
                ended = RealMs();
            },
            stall.Url("/advert.htm"));
        // A wait for the stalled server would take its 30 s stall limit; the close itself takes
        // well under a second, more on a loaded machine.
        EXPECT_LT(RealMs() - ended, 5000) << "the bar closes without waiting for the server";
    }
}

// The round start clicks "刷新排名": a page with 300 such links, each to another outside
// page, starts four link openers, not 300, and hands none of them its signed address.
TEST_F(AdvertPageTest, ThreeHundredRankingLinksStartFourOpeners)
{
    std::string links;
    for (int i = 0; i < 300; ++i)
        links += "<a href=\"lxfnew://" + m_host + "/rank.htm?n=" + std::to_string(i) +
                 "\">\xe5\x88\xb7\xe6\x96\xb0\xe6\x8e\x92\xe5\x90\x8d</a> ";
    Page("many.htm", "ff0000", links);
    const std::string opened = (m_dir / "opened.txt").string();
    const std::string opener = (m_dir / "opener.sh").string();
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened << "'\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    ShellSetOpener(opener.c_str());
    RunPage([&](AdvertApp& app, SideColumn&, CAdvertBar* bar) {
        CAdvertHtmlCtrl* browser = bar->GetBrowser();
        ASSERT_NE(nullptr, browser);
        bar->Navigate(m_server->Url("/many.htm").c_str());
        ASSERT_TRUE(WaitForPage(*browser));
        ASSERT_EQ(m_server->Url("/many.htm"), browser->GetLocationURL());
        app.signedUrls.clear();
        bar->ClickPageLink("刷新排名");
        Pump(); // the posted commands run
        EXPECT_EQ(4u, app.signedUrls.size());
    });
    // The openers start from threads of their own: wait for the four, then for every child.
    const auto lines = [&opened] {
        std::ifstream in(opened);
        std::vector<std::string> all;
        for (std::string line; std::getline(in, line);)
            all.push_back(line);
        return all;
    };
    const long deadline = RealMs() + 20000;
    while (lines().size() < 4 && RealMs() < deadline)
        ShellWaitIdle(50);
    EXPECT_TRUE(ShellWaitIdle(20000));
    ShellSetOpener(nullptr);
    EXPECT_EQ(4u, lines().size());
    for (const std::string& line : lines()) {
        EXPECT_EQ(0u, line.rfind("file://", 0)) << line;
        EXPECT_EQ(std::string::npos, line.find("sign=")) << line;
    }
}
