// The match list bar in the side column of a match room, on the headless main window with
// the default skin: its rows and their styles, the rank display, the sign-up line and the
// match clock.

#include <string>
#include <vector>

#include "engine/objects/CanvasObject.h"
#include "engine/objects/NumberText.h"
#include "engine/objects/ObjectModule.h"
#include "engine/objects/PictureObject.h"
#include "engine/richtext/RichTextElement.h"
#include "framework/panels/MatchListBar.h"
#include "framework/panels/MatchListBlock.h"
#include "framework/panels/MatchListView.h"
#include "framework/panels/SystemLayer.h"
#include "framework/panels/UserListBar.h"
#include "framework/protocol/TextField.h"
#include "tests/engine/window/EngineWindowHarness.h"
#include "tests/framework/scene/SceneTestKit.h"

namespace {

class ColumnScene : public scenetest::SkinnedScene {
public:
    void CreateChildren() override
    {
        SetSubSystem(pLayer = new CSystemLayer);
        SetMainGame(new WindowObject);
    }
    CSystemLayer* pLayer = nullptr;
};

class MatchColumnApp : public scenetest::SceneApp<ColumnScene> {
public:
    using SceneApp::SceneApp;
    BOOL IsMatch() override { return TRUE; }
};

// The bar's rows, in order.
std::vector<CMatchListBlock*> Rows(CMatchListBar* bar)
{
    std::vector<CMatchListBlock*> rows;
    CMatchListView* view = bar->GetView();
    for (RichElement* e = view->GetHead(); e; e = e->next)
        if (e->IsObject())
            if (auto* row = dynamic_cast<CMatchListBlock*>(view->FindObject(e->dwObjectId)))
                rows.push_back(row);
    return rows;
}

void SetRanking(MatchColumnApp& app, int n, int nZone, bool bZone, int nPlayersLeft, int32_t nFirstStatus)
{
    MatchRankHead& head = app.GetMatchRankHead();
    head = MatchRankHead{};
    head.nEntryCount = n;
    head.nLeadingCount = nZone;
    head.bLeadingFlag = bZone;
    head.nPlayersLeft = nPlayersLeft;
    for (int i = 0; i < n; ++i) {
        MatchRankEntry& entry = app.GetMatchRankEntries()[i];
        entry = MatchRankEntry{};
        entry.nUserID = 100 + i;
        entry.nRankKey = i + 1;
        entry.nPointsA = 50 - i;
        entry.bEliminated = i == n - 1;
        SetFieldText(entry.szUserName, "玩家" + std::to_string(i));
    }
    if (n > 0)
        app.GetMatchRankEntries()[0].nStatus = nFirstStatus;
}

void Advance(DWORD ms)
{
    for (DWORD i = 0; i < ms; ++i) {
        EngineUiClock().Advance(1);
        scenetest::PumpExceptClose();
    }
}

class MatchListBarTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        scenetest::SkinnedScene::s_bSkin = true;
    }
    void WithBar(const std::function<void(MatchColumnApp&, CSystemLayer*, CMatchListBar*)>& body)
    {
        const std::string name = m_name;
        EXPECT_EQ(0, RunEngineUi([&] {
                      MatchColumnApp app(name.c_str(), 22378, 1, 2);
                      app.SetReplayMode(TRUE);
                      ASSERT_TRUE(app.CreateMainFrame());
                      scenetest::PumpExceptClose();
                      CSystemLayer* layer = app.scene->pLayer;
                      auto* bar = dynamic_cast<CMatchListBar*>(layer->FindObjectByName("MatchListBar"));
                      ASSERT_NE(nullptr, bar);
                      body(app, layer, bar);
                      if (IsWindow(app.Hwnd()))
                          DestroyWindow(app.Hwnd());
                  }));
    }
};

} // namespace

TEST(MatchListRows, StylesAlternateInAndBelowTheZone)
{
    const struct {
        int zone;
        bool flag;
        std::vector<int> styles;
    } cases[] = {
        {4, true, {5, 2, 1, 2, 3, 4}},
        {4, false, {5, 4, 3, 4, 3, 4}},
        {0, true, {5, 4, 3, 4, 3, 4}},
    };
    for (const auto& c : cases) {
        std::vector<int> styles;
        for (int i = 0; i < 6; ++i)
            styles.push_back(MatchRowStyle(i, c.zone, c.flag));
        EXPECT_EQ(c.styles, styles) << c.zone << "," << c.flag;
    }
}

TEST(MatchListClock, LinesAndTitleWidths)
{
    EXPECT_EQ("           <rgb=115,226,149>比赛进行:<rgb=198,255,10>00小时59分59秒", MatchClockLine(3599, -1));
    EXPECT_EQ("           <rgb=115,226,149>比赛进行:<rgb=198,255,10>01小时00分00秒", MatchClockLine(3600, -1));
    EXPECT_EQ(" <rgb=115,226,149>总第<rgb=198,255,10> 05 <rgb=115,226,149>局   比赛进行:<rgb=198,255,10>00小时01分"
              "05秒",
              MatchClockLine(65, 4));
    EXPECT_EQ(10, MatchNameByteWidth(20, 230));
    EXPECT_EQ(16, MatchNameByteWidth(12, 230));
    EXPECT_EQ(16, MatchNameByteWidth(0, 230));
}

TEST_F(MatchListBarTest, TheMatchColumnHasTheListInsteadOfTheUserList)
{
    WithBar([](MatchColumnApp& app, CSystemLayer* layer, CMatchListBar* bar) {
        EXPECT_EQ(nullptr, layer->FindObjectByName("UserListBar"));
        EXPECT_TRUE(bar->IsShown());
        RECT side{};
        layer->GetRect(&side);
        EXPECT_DOUBLE_EQ(side.top, bar->GetTop()) << "right below the operate bar, which the framework lacks";
        const ImageRef image = bar->GetImageRef("SystemMatchListBar", 0);
        EXPECT_EQ(image.height, static_cast<int>(bar->GetHeight()));

        // No records: no rows, no rank display.
        layer->OnEvent(ObjectEvent{0, EVENT_SIDE_MATCH_LIST, 0, 0});
        EXPECT_TRUE(Rows(bar).empty());
        EXPECT_FALSE(bar->GetRankDigits()->IsShown());
        EXPECT_FALSE(bar->GetDivision()->IsShown());

        SetRanking(app, 6, 4, true, 12, 0);
        layer->OnEvent(ObjectEvent{0, EVENT_SIDE_MATCH_LIST, 0, 0});
        std::vector<CMatchListBlock*> rows = Rows(bar);
        ASSERT_EQ(6u, rows.size());
        std::vector<int> styles;
        for (CMatchListBlock* row : rows)
            styles.push_back(row->GetStyle());
        EXPECT_EQ((std::vector<int>{5, 2, 1, 2, 3, 4}), styles);
        EXPECT_EQ("玩家0", rows[0]->GetPlayerName());
        EXPECT_EQ("50", rows[0]->ScoreText());
        EXPECT_EQ("出局", rows[5]->ScoreText()) << "the eliminated";
        EXPECT_TRUE(bar->GetRankDigits()->IsShown());
        EXPECT_TRUE(bar->GetDivision()->IsShown());
        EXPECT_TRUE(bar->GetRestDigits()->IsShown());
        Advance(300);
        // The digits align about their anchor: the special place lies further right.
        const double dNormalX = bar->GetRankDigits()->GetX();
        EXPECT_EQ(12, bar->GetRestDigits()->GetValue()) << "counted to the players left";

        // A first record with a special status shows only the rank, further right.
        SetRanking(app, 3, 0, false, 3, -2);
        layer->OnEvent(ObjectEvent{0, EVENT_SIDE_MATCH_LIST, 0, 0});
        ASSERT_EQ(3u, Rows(bar).size()) << "the rows are rebuilt";
        EXPECT_TRUE(bar->GetRankDigits()->IsShown());
        EXPECT_FALSE(bar->GetDivision()->IsShown());
        EXPECT_FALSE(bar->GetRestDigits()->IsShown());
        Advance(300);
        EXPECT_GT(bar->GetRankDigits()->GetX(), dNormalX);

        // A row highlights under the pointer and a right press opens its menu.
        CMatchListView* view = bar->GetView();
        CMatchListBlock* row = Rows(bar)[1];
        view->OnEvent(ObjectEvent{view->GetId(), EVENT_MATCH_ROW_ENTER, row->GetId(), 0});
        EXPECT_TRUE(row->IsHighlighted());
        view->OnEvent(ObjectEvent{view->GetId(), EVENT_MATCH_ROW_MENU, row->GetId(), 0});
        EXPECT_EQ(row, view->GetSelectedRow());
        EXPECT_TRUE(view->GetMenu()->IsShown());
        view->OnEvent(ObjectEvent{view->GetId(), EVENT_MATCH_MENU_DETAILS, 0, 0});
        EXPECT_FALSE(view->GetMenu()->IsShown());
        // After a refresh the old rows are gone: their events find no row.
        const DWORD dwOld = row->GetId();
        layer->OnEvent(ObjectEvent{0, EVENT_SIDE_MATCH_LIST, 0, 0});
        EXPECT_EQ(nullptr, view->GetSelectedRow());
        view->OnEvent(ObjectEvent{view->GetId(), EVENT_MATCH_ROW_MENU, dwOld, 0});
        EXPECT_FALSE(view->GetMenu()->IsShown());
    });
}

TEST_F(MatchListBarTest, TheSignUpLineAndTheClock)
{
    WithBar([](MatchColumnApp& app, CSystemLayer* layer, CMatchListBar* bar) {
        layer->OnEvent(ObjectEvent{0, EVENT_SIDE_SIGN_UP_COUNT, 35, 0});
        EXPECT_EQ("    <rgb=115,226,149>本场比赛当前<rgb=255,255,255> 35 <rgb=115,226,149>人报名。",
                  bar->GetClockLine());
        app.SetRoomKind(MATCH_ROOM_KIND_PLAYING);
        layer->OnEvent(ObjectEvent{0, EVENT_SIDE_SIGN_UP_COUNT, 36, 0});
        EXPECT_NE(std::string::npos, bar->GetClockLine().find(" 35 ")) << "not drawn once the match runs";

        layer->OnEvent(ObjectEvent{0, EVENT_SIDE_MATCH_CLOCK_START, 0, 0});
        Advance(2050);
        EXPECT_EQ(2, bar->GetElapsed());
        EXPECT_EQ(MatchClockLine(2, -1), bar->GetClockLine());
        layer->OnEvent(ObjectEvent{0, EVENT_SIDE_MATCH_CLOCK_STOP, 0, 0});
        Advance(1500);
        EXPECT_EQ(2, bar->GetElapsed()) << "stopped";

        // A resumed match takes the seconds already played.
        app.GetMatchRankHead().nMatchClock = -3599;
        layer->ResumeMatchClock();
        Advance(1050);
        EXPECT_EQ(MatchClockLine(3600, -1), bar->GetClockLine());
        layer->OnEvent(ObjectEvent{0, EVENT_SIDE_MATCH_CLOCK_STOP, 0, 0});
    });
}
