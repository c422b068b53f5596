// The game info and match info boxes, the waiting picture and the rules pages on the
// headless scene with the default skin.

#include "cardtable/cardgame/GameInfoBox.h"
#include "cardtable/game/RulesPanel.h"
#include "cardtable/game/WaitingText.h"
#include "engine/objects/Button.h"
#include "engine/objects/PictureObject.h"
#include "tests/cardtable/game/BoxScene.h"

namespace {

constexpr RECT kView{0, 0, 1000, 700};

TableInfo Table(int nBaseScore, DWORD dwStatus, int nSpecialCard, int nMultiple)
{
    TableInfo table{};
    table.Start.nBaseScore = nBaseScore;
    table.Start.dwStatus = dwStatus;
    table.Start.nSpecialCard = nSpecialCard;
    table.Start.nMultiple = nMultiple;
    table.Start.nBoutNO = 3;
    return table;
}

std::vector<std::string> Whats(const std::vector<DrawnItem>& drawn)
{
    std::vector<std::string> out;
    for (const DrawnItem& d : drawn)
        out.push_back(d.what);
    return out;
}

using GameInfoBoxTest = BoxScene;

TEST_F(GameInfoBoxTest, TheGameBoxShowsTheCalledCardAndMultiplierOnlyInPlay)
{
    struct Case {
        DWORD dwStatus;
        int nMultiple;
        std::vector<std::string> images;
    } cases[] = {
        // The digits' own glyphs "分" and "倍" follow the numbers.
        {0x20001, 1, {"str_基础分", "str_分", "叫牌"}},
        {0x101, 1, {"str_基础分", "str_分", "叫牌", "牌角"}},
        {0x101, 2, {"str_基础分", "str_分", "叫牌", "牌角", "倍率", "倍"}},
    };
    CGameInfoBox box(view);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nMultiple);
        box.ShowGameInfo(Table(100, c.dwStatus, 149, c.nMultiple), kView);
        auto* pBox = static_cast<RecordingCanvas*>(box.GetCanvas());
        ASSERT_NE(nullptr, pBox);
        std::vector<std::string> images;
        for (const DrawnItem& d : pBox->drawn)
            if (d.what != "?")
                images.push_back(d.what);
        EXPECT_EQ(c.images, images);
        if (c.dwStatus & 0x100) {
            EXPECT_EQ((std::vector<DrawnItem>{{"牌角", 41, 80, 30, ""}}), Only(pBox->drawn, "牌角"));
        }
        EXPECT_EQ(143, pBox->width);
        EXPECT_EQ(66, pBox->height);
        EXPECT_EQ(71, static_cast<int>(pBox->GetX()));
        EXPECT_EQ(33, static_cast<int>(pBox->GetY()));
        EXPECT_TRUE(pBox->IsShown());
        EXPECT_EQ(0.0, pBox->GetAlpha());
    }
    Run(500);
    EXPECT_EQ(1.0, box.GetCanvas()->GetAlpha());
    box.Hide();
    EXPECT_FALSE(box.GetCanvas()->IsShown());
}

TEST_F(GameInfoBoxTest, TheMatchBoxTitlesOnlyTheFixedGamesFormat)
{
    struct Case {
        const char* format;
        std::vector<DrawnItem> texts;
    } cases[] = {
        {"定局淘汰",
         {{"centred", 0, 0, 25, "本轮第3局"},
          {"text", 0, 20, 40, "基础分  : 50分"},
          {"text", 0, 20, 60, "赛制    : 定局淘汰"},
          {"text", 0, 20, 80, "赛制说明: <color=655045>d＜b>"}}},
        {"积分",
         {{"text", 0, 20, 30, "基础分  : 50分"},
          {"text", 0, 20, 50, "赛制    : 积分"},
          {"text", 0, 20, 70, "赛制说明: <color=655045>d＜b>"}}},
    };
    for (const Case& c : cases) {
        CGameInfoBox box(view);
        box.ShowMatchInfo(Table(50, 0x101, 0, 1), kView, {true, false, c.format, "d<b>"});
        auto* pBox = static_cast<RecordingCanvas*>(box.GetCanvas());
        ASSERT_NE(nullptr, pBox);
        std::vector<DrawnItem> texts;
        for (DrawnItem d : pBox->drawn)
            if (d.what == "text" || d.what == "centred") {
                if (d.what == "centred")
                    d.x = 0;
                texts.push_back(d);
            }
        EXPECT_EQ(c.texts, texts);
        EXPECT_EQ("比赛信息框", pBox->drawn.front().what);
        EXPECT_EQ(0.0, pBox->GetAlpha());
    }
}

TEST_F(GameInfoBoxTest, TheMatchBoxWithoutSeatStaysUnshownAndAReplayShowsItAtOnce)
{
    CGameInfoBox unseated(view);
    unseated.ShowMatchInfo(Table(50, 0, 0, 1), kView, {false, false, "积分", ""});
    ASSERT_NE(nullptr, unseated.GetCanvas());
    EXPECT_FALSE(unseated.GetCanvas()->IsShown());
    EXPECT_EQ((std::vector<std::string>{"比赛信息框"}),
              Whats(static_cast<RecordingCanvas*>(unseated.GetCanvas())->drawn));

    CGameInfoBox replay(view);
    replay.ShowMatchInfo(Table(50, 0, 0, 1), kView, {true, true, "积分", ""});
    EXPECT_TRUE(replay.GetCanvas()->IsShown());
    EXPECT_EQ(1.0, replay.GetCanvas()->GetAlpha());
}

using WaitingTextTest = BoxScene;

TEST_F(WaitingTextTest, TheFirstWaitingBitNamesThePicture)
{
    struct Case {
        DWORD dwStatus;
        const char* image;
    } cases[] = {
        {0x20001, "等待玩家3卖3"},
        {0x220001, "等待玩家3卖3"},
        {0x200001, "等待地主叫盟友"},
        {0x400001, "等待老财选择明打暗打"},
        {0x40001, "等待玩家进贡"},
        {0x100001, "等待玩家进贡"},
        {0x101, nullptr},
        {0x0, nullptr},
    };
    for (const Case& c : cases) {
        const char* image = WaitingImageOfStatus(c.dwStatus);
        EXPECT_STREQ(c.image, image) << std::hex << c.dwStatus;
    }
}

TEST_F(WaitingTextTest, ShownCentredUnlessAThrowIsAwaited)
{
    PictureObject* pPicture = view->CreatePicture(view->GetImageRef("等待地主叫盟友", 0));
    pPicture->Hide();
    ShowWaitingPicture(view, nullptr, 0x20001, kView); // no picture: nothing

    ShowWaitingPicture(view, pPicture, 0x20001, kView);
    EXPECT_TRUE(pPicture->IsShown());
    EXPECT_EQ(500, static_cast<int>(pPicture->GetX()));
    EXPECT_EQ(350, static_cast<int>(pPicture->GetY()));
    const ImageRef sell = view->GetImageRef("等待玩家3卖3", 0);
    EXPECT_EQ(sell.width, static_cast<int>(pPicture->GetWidth()));

    ShowWaitingPicture(view, pPicture, 0x200101, kView);
    EXPECT_FALSE(pPicture->IsShown());
    const ImageRef call = view->GetImageRef("等待地主叫盟友", 0);
    EXPECT_EQ(call.width, static_cast<int>(pPicture->GetWidth()));
    ShowWaitingPicture(view, pPicture, 0x400001, RECT{100, 50, 601, 451});
    EXPECT_TRUE(pPicture->IsShown());
    EXPECT_EQ(350, static_cast<int>(pPicture->GetX()));
    EXPECT_EQ(250, static_cast<int>(pPicture->GetY()));
    HideWaitingPicture(view, pPicture);
    EXPECT_FALSE(pPicture->IsShown());
}

using RulesPanelTest = BoxScene;

TEST_F(RulesPanelTest, PagesTurnWithinOneToSix)
{
    CRulesPanel rules(view);
    rules.NextPage(); // before the panel: nothing
    rules.Close();
    EXPECT_EQ(nullptr, rules.GetPanel());

    rules.Toggle(kView);
    ASSERT_NE(nullptr, rules.GetPanel());
    EXPECT_TRUE(rules.GetPanel()->IsShown());
    EXPECT_EQ(1, rules.GetPage());
    EXPECT_FALSE(rules.GetPreviousArrow()->IsInputEnabled());
    EXPECT_TRUE(rules.GetNextArrow()->IsInputEnabled());
    auto* pPage = static_cast<RecordingCanvas*>(rules.GetPageCanvas());
    EXPECT_EQ("1 / 6", Only(pPage->drawn, "text").back().text);

    for (int i = 0; i < 5; ++i)
        rules.NextPage();
    EXPECT_EQ(6, rules.GetPage());
    EXPECT_EQ("6 / 6", Only(pPage->drawn, "text").back().text);
    EXPECT_EQ("Rule6", pPage->drawn.front().what);
    EXPECT_FALSE(rules.GetNextArrow()->IsInputEnabled());
    EXPECT_TRUE(rules.GetPreviousArrow()->IsInputEnabled());
    rules.NextPage();
    EXPECT_EQ(6, rules.GetPage());

    rules.PreviousPage();
    rules.PreviousPage();
    EXPECT_EQ(4, rules.GetPage());
    EXPECT_TRUE(rules.GetNextArrow()->IsInputEnabled());
    const ImageRef page = view->GetImageRef("Rule4", 0);
    EXPECT_EQ((DrawnItem{"text", 0, page.width / 2 - 18, page.height - 26, "4 / 6"}),
              Only(pPage->drawn, "text").back());
}

TEST_F(RulesPanelTest, ClosingKeepsThePageAndReopeningCentresAgain)
{
    CRulesPanel rules(view);
    rules.Toggle(kView);
    CanvasObject* pPanel = rules.GetPanel();
    rules.NextPage();
    rules.NextPage();
    rules.NextPage();
    rules.Drag(40, -20);
    EXPECT_EQ(540, static_cast<int>(pPanel->GetX()));
    EXPECT_EQ(330, static_cast<int>(pPanel->GetY()));
    rules.Close();
    EXPECT_FALSE(pPanel->IsShown());
    EXPECT_FALSE(rules.GetPageCanvas()->IsShown());

    rules.Toggle(kView);
    EXPECT_EQ(pPanel, rules.GetPanel());
    EXPECT_TRUE(pPanel->IsShown());
    EXPECT_TRUE(rules.GetPageCanvas()->IsShown());
    EXPECT_EQ(4, rules.GetPage());
    EXPECT_EQ(500, static_cast<int>(pPanel->GetX()));
    EXPECT_EQ(350, static_cast<int>(pPanel->GetY()));
    rules.Toggle(kView);
    EXPECT_FALSE(pPanel->IsShown());
}

} // namespace
