// The settlement drawing of the settlement box and the players' result box: the row order,
// the rows' icons, places, marks and changes, the stamps, the sound by the own result, the
// first game's canvas size, and the result box's countdown and continue events.

#include "cardtable/game/SettlementBox.h"
#include "cardtable/game/PlayerResultBox.h"
#include "cardtable/game/VkBrViewEvents.h"
#include "engine/modules/paint/Sprite.h"
#include "engine/objects/Button.h"
#include "engine/objects/EngineEvents.h"
#include "tests/cardtable/game/BoxScene.h"

namespace {

struct Game {
    int nLandlord;
    int nAlly;
    int nPlayMode;
    int nResult[VKBR_CHAIRS];
    int nScore[VKBR_CHAIRS];
    int nSilver[VKBR_CHAIRS];
    int nPlace[VKBR_CHAIRS];
    int nMen[VKBR_CHAIRS];
};

void Fill(const Game& g, TableInfo* table, VkBrGameResult* result)
{
    *table = {};
    *result = {};
    table->Start.nLandlordChair = g.nLandlord;
    table->Start.nAllyChair = g.nAlly;
    table->Start.nPlayMode = g.nPlayMode;
    for (int c = 0; c < VKBR_CHAIRS; ++c) {
        result->nResult[c] = g.nResult[c];
        result->Base.nScoreDiffs[c] = g.nScore[c];
        result->Base.nDepositDiffs[c] = g.nSilver[c];
        result->nPlace[c] = g.nPlace[c];
        result->nMenFlag[c] = g.nMen[c];
    }
}

SettlementFacts Facts(int nOwnChair, bool bSilver)
{
    SettlementFacts facts;
    facts.nOwnChair = nOwnChair;
    facts.bSilverRoom = bSilver;
    for (int c = 0; c < VKBR_CHAIRS; ++c)
        facts.names[c] = "p" + std::to_string(c);
    return facts;
}

class SettlementBoxTest : public BoxScene {
protected:
    void SetUp() override
    {
        BoxScene::SetUp();
        pen = new RecordingPen;
        scene.objects->AddObject(pen, nullptr);
        pen->SetName("DigitPen");
        box.emplace(view);
        resultBox.emplace(view);
    }

    RecordingCanvas* DrawSettlementOf(const Game& g, const SettlementFacts& facts)
    {
        Fill(g, &table, &result);
        box->Draw(result, table, facts);
        return static_cast<RecordingCanvas*>(box->GetCanvas());
    }

    RecordingPen* pen = nullptr;
    std::optional<CSettlementBox> box;
    std::optional<CPlayerResultBox> resultBox;
    TableInfo table{};
    VkBrGameResult result{};
};

std::vector<std::string> Texts(const std::vector<DrawnItem>& drawn)
{
    std::vector<std::string> out;
    for (const DrawnItem& d : drawn)
        out.push_back(d.text);
    return out;
}

TEST_F(SettlementBoxTest, RowsFollowTheLandlordAndHisAlly)
{
    struct Case {
        int nLandlord, nAlly, nPlayMode;
        std::vector<std::string> names;
        std::vector<std::string> icons;
    } cases[] = {
        {2, 4, 1, {"p2", "p4", "p0", "p1", "p3"}, {"icon_地主", "icon_老炮", "icon_农民", "icon_农民", "icon_农民"}},
        {3, 3, 4, {"p3", "p0", "p1", "p2", "p4"}, {"icon_地主", "icon_农民", "icon_农民", "icon_农民", "icon_农民"}},
        // Chairs outside the table name nobody: the chairs in order, no ally icon.
        {7, -1, 2, {"p0", "p1", "p2", "p3", "p4"}, {"icon_农民", "icon_农民", "icon_农民", "icon_农民", "icon_农民"}},
        {1, 9, 2, {"p1", "p0", "p2", "p3", "p4"}, {"icon_地主", "icon_农民", "icon_农民", "icon_农民", "icon_农民"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nLandlord);
        RecordingCanvas* pBox =
            DrawSettlementOf({c.nLandlord, c.nAlly, c.nPlayMode, {}, {}, {}, {}, {}}, Facts(0, false));
        ASSERT_NE(nullptr, pBox);
        const std::vector<DrawnItem> names = Only(pBox->drawn, "text");
        EXPECT_EQ(c.names, Texts(names));
        std::vector<std::string> icons;
        for (int i = 0; i < VKBR_CHAIRS; ++i) {
            EXPECT_EQ(65, names[i].x);
            EXPECT_EQ(68 + 38 * i + 10, names[i].y);
        }
        for (const DrawnItem& d : pBox->drawn)
            if (d.what.rfind("icon_", 0) == 0) {
                EXPECT_EQ(20, d.x);
                icons.push_back(d.what);
            }
        EXPECT_EQ(c.icons, icons);
    }
}

TEST_F(SettlementBoxTest, RowsShowPlacesMarksAndChanges)
{
    const Game g{
        2, 4, 2, {1, 2, 1, 2, 1}, {-5, 0, 12, 7, -30}, {100, 200, 300, 400, 500}, {3, 0, 1, 6, 2}, {0, 1, 0, 0, 0}};
    RecordingCanvas* pBox = DrawSettlementOf(g, Facts(1, false));
    // Rows: 2, 4, 0, 1, 3.
    EXPECT_EQ((std::vector<DrawnItem>{{"digits", 0, 320, 78, "+12"},
                                      {"digits", 0, 320, 116, "-30"},
                                      {"digits", 0, 325, 154, "-5"},
                                      {"digits", 0, 330, 192, "0"},
                                      {"digits", 0, 325, 230, "+7"}}),
              Only(pBox->drawn, "digits"));
    // Place 6 is outside the table: no place word.
    EXPECT_EQ((std::vector<DrawnItem>{
                  {"word名次", 0, 200, 69, ""}, {"word名次", 1, 200, 107, ""}, {"word名次", 2, 200, 145, ""}}),
              Only(pBox->drawn, "word名次"));
    EXPECT_EQ((std::vector<DrawnItem>{{"word_闷", 0, 270, 186, ""}}), Only(pBox->drawn, "word_闷"));
    // The own row (chair 1, the fourth) in its own colour.
    EXPECT_EQ((std::vector<COLORREF>{0xD9ECE0, 0xD9ECE0, 0xD9ECE0, 0x1CFFB, 0xD9ECE0}), pBox->colors);
    EXPECT_TRUE(Only(pBox->drawn, "明打翻倍").empty());

    Fill(g, &table, &result);
    box->Draw(result, table, Facts(1, true));
    EXPECT_EQ("+300", Only(pBox->drawn, "digits")[0].text);
}

TEST_F(SettlementBoxTest, StampsAndSoundFollowTheResults)
{
    struct Case {
        int nLandlord, nAlly, nPlayMode;
        int nResult[VKBR_CHAIRS];
        int nOwnChair;
        std::vector<DrawnItem> stamps;
        bool bOpen;
        std::string sound;
    } cases[] = {
        {2,
         4,
         1,
         {2, 2, 1, 2, 1},
         2,
         {{"图标_胜败", 0, 422, 88, ""}, {"图标_胜败", 1, 422, 184, ""}},
         true,
         "Snd_clap"},
        {2,
         4,
         2,
         {1, 1, 2, 1, 2},
         2,
         {{"图标_胜败", 1, 422, 88, ""}, {"图标_胜败", 0, 422, 184, ""}},
         false,
         "Snd_lose"},
        {3, 3, 3, {0, 0, 0, 0, 0}, 4, {{"平局", 0, 422, 72, ""}, {"平局", 0, 422, 164, ""}}, true, "Snd_GameWin"},
        {3,
         3,
         4,
         {2, 2, 2, 1, 2},
         3,
         {{"图标_胜败", 0, 422, 72, ""}, {"图标_胜败", 1, 422, 164, ""}},
         false,
         "Snd_clap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nPlayMode);
        view->sounds.clear();
        Game g{c.nLandlord, c.nAlly, c.nPlayMode, {}, {}, {}, {}, {}};
        std::copy(std::begin(c.nResult), std::end(c.nResult), g.nResult);
        RecordingCanvas* pBox = DrawSettlementOf(g, Facts(c.nOwnChair, false));
        std::vector<DrawnItem> stamps = Only(pBox->drawn, "图标_胜败");
        for (const DrawnItem& d : Only(pBox->drawn, "平局"))
            stamps.push_back(d);
        EXPECT_EQ(c.stamps, stamps);
        EXPECT_EQ(c.bOpen ? 1u : 0u, Only(pBox->drawn, "明打翻倍").size());
        if (c.bOpen) {
            EXPECT_EQ(30, Only(pBox->drawn, "明打翻倍")[0].x);
            EXPECT_EQ(254, Only(pBox->drawn, "明打翻倍")[0].y);
        }
        EXPECT_EQ(std::vector<std::string>{c.sound}, view->sounds);
    }
}

TEST_F(SettlementBoxTest, TheFirstGamesSkinKeepsTheCanvasSize)
{
    RecordingCanvas* pBox = DrawSettlementOf({1, 2, 1, {}, {}, {}, {}, {}}, Facts(0, false));
    const ImageRef withAlly = view->GetImageRef("结算框_优化1", 0);
    EXPECT_EQ(withAlly.width, pBox->width);
    EXPECT_EQ(withAlly.height, pBox->height);
    EXPECT_EQ((DrawnItem{"结算框_优化1", 0, 0, 0, ""}), pBox->drawn.front());

    EXPECT_EQ(pBox, DrawSettlementOf({1, 1, 4, {}, {}, {}, {}, {}}, Facts(0, false)));
    EXPECT_EQ(withAlly.width, pBox->width);
    EXPECT_EQ((DrawnItem{"结算框_优化2", 0, 0, 0, ""}), pBox->drawn.front());
}

TEST_F(SettlementBoxTest, NamesNeverOpenATagOnTheCanvas)
{
    SettlementFacts facts = Facts(0, false);
    facts.names[1] = "<c=255>x";
    RecordingCanvas* pBox = DrawSettlementOf({1, 2, 1, {}, {}, {}, {}, {}}, facts);
    EXPECT_EQ("＜c=255>x", Only(pBox->drawn, "text")[0].text);
}

TEST_F(SettlementBoxTest, ButtonsAndRightClickCloseTheBox)
{
    RecordingCanvas* pBox = DrawSettlementOf({1, 2, 1, {}, {}, {}, {}, {}}, Facts(0, false));
    const ObjectEvent* pRight = pBox->FindEventBinding(EVENT_RBUTTON_DOWN);
    ASSERT_NE(nullptr, pRight);
    EXPECT_EQ(TABLE_EVENT_CLOSE_RESULT, pRight->dwEventId);
    ASSERT_NE(nullptr, pBox->FindEventBinding(EVENT_LDRAG));
    EXPECT_EQ(TABLE_EVENT_RESULT_DRAG, pBox->FindEventBinding(EVENT_LDRAG)->dwEventId);
    EXPECT_EQ(2u, pBox->GetChildLinks().size());
}

using PlayerResultBoxTest = SettlementBoxTest;

TEST_F(PlayerResultBoxTest, CountsDownAndContinuesAfterTenSeconds)
{
    Fill({2, 4, 1, {1, 2, 1, 2, 1}, {3, -1, 5, -1, -1}, {}, {}, {}}, &table, &result);
    resultBox->Draw(result, table, Facts(0, false));
    auto* pBox = static_cast<RecordingCanvas*>(resultBox->GetCanvas());
    ASSERT_NE(nullptr, pBox);
    // The same drawing as the settlement box.
    box->Draw(result, table, Facts(0, false));
    EXPECT_EQ(static_cast<RecordingCanvas*>(box->GetCanvas())->drawn, pBox->drawn);
    EXPECT_EQ(VKBR_EVENT_RESULT_BOX_DONE, pBox->FindEventBinding(EVENT_RBUTTON_DOWN)->dwEventId);
    EXPECT_EQ(VKBR_EVENT_RESULT_BOX_DRAG, pBox->FindEventBinding(EVENT_LDRAG)->dwEventId);

    ASSERT_NE(nullptr, resultBox->GetCountdown());
    EXPECT_EQ(PLAYER_RESULT_SECONDS, resultBox->GetCountdown()->GetValue());
    Run(3000);
    EXPECT_EQ(7, resultBox->GetCountdown()->GetValue());
    EXPECT_TRUE(view->events.empty());
    Run(7100);
    EXPECT_EQ(0, resultBox->GetCountdown()->GetValue());
    EXPECT_EQ(std::vector<DWORD>{TABLE_EVENT_CONTINUE}, view->events);
    Run(5000);
    EXPECT_EQ(1u, view->events.size());
}

TEST_F(PlayerResultBoxTest, EveryDrawRestartsTheCountdown)
{
    Fill({2, 4, 1, {}, {}, {}, {}, {}}, &table, &result);
    resultBox->Draw(result, table, Facts(0, false));
    Run(4000);
    resultBox->Draw(result, table, Facts(0, false));
    EXPECT_EQ(PLAYER_RESULT_SECONDS, resultBox->GetCountdown()->GetValue());
    Run(2000);
    EXPECT_EQ(8, resultBox->GetCountdown()->GetValue());
    resultBox->Hide();
    EXPECT_FALSE(resultBox->GetCanvas()->IsShown());
}

// The countdown stands on the continue button's face, to the right of its caption: at 10, its
// widest, within the button and clear of every pixel of the caption's white ink.
TEST_F(PlayerResultBoxTest, TheCountdownStandsOnTheButtonBesideItsCaption)
{
    Fill({2, 4, 1, {}, {}, {}, {}, {}}, &table, &result);
    resultBox->Draw(result, table, Facts(0, false));
    Button* pButton = nullptr;
    for (const ChildLink& link : resultBox->GetCanvas()->GetChildLinks())
        if (!pButton)
            pButton = dynamic_cast<Button*>(link.pChild);
    ASSERT_NE(nullptr, pButton);
    CanvasObject* pDigits = resultBox->GetCountdown()->GetCanvas();
    ASSERT_NE(nullptr, pDigits);
    ASSERT_EQ(PLAYER_RESULT_SECONDS, resultBox->GetCountdown()->GetValue());
    EXPECT_GE(pDigits->GetLeft(), pButton->GetLeft());
    EXPECT_LE(pDigits->GetRight(), pButton->GetRight());
    EXPECT_GE(pDigits->GetTop(), pButton->GetTop());
    EXPECT_LE(pDigits->GetBottom(), pButton->GetBottom());

    Sprite face;
    face.SetRef(view->GetImageRef("结果框继续游戏", 0));
    const int nDigitsLeft = static_cast<int>(pDigits->GetLeft() - pButton->GetLeft());
    int nInkRight = -1;
    for (int y = 0; y < face.GetHeight(); ++y)
        for (int x = 0; x < face.GetWidth(); ++x) {
            const COLORREF c = face.GetPixelColor(x, y);
            if (face.GetPixelAlpha(x, y) > 128 && GetRValue(c) > 235 && GetGValue(c) > 235 && GetBValue(c) > 235)
                nInkRight = std::max(nInkRight, x);
        }
    ASSERT_GT(nInkRight, 0) << "no caption on the button";
    EXPECT_LT(nInkRight, nDigitsLeft) << "the caption runs under the countdown";
}

} // namespace
