// The player detail board on the headless main window with the default skin: its two
// layouts, what a press on a player's board shows, where the board opens, the pinned board of
// the side bar and the fade-out.

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/modules/input/InputState.h"
#include "engine/objects/Button.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/EngineEvents.h"
#include "framework/protocol/MatchRecords.h"
#include "framework/scene/SceneEvents.h"
#include "tests/engine/window/EngineWindowHarness.h"
#include "tests/framework/scene/SceneTestKit.h"

namespace {

constexpr RECT kMain{3, 25, 603, 505};

class DetailScene : public scenetest::SkinnedScene {
public:
    void ShowPlayerDetailOf(int nUserID, int x, int y) override { CGameFrame::ShowPlayerDetailOf(nUserID, x, y); }
    void HidePlayerDetail(int nUserID) override { CGameFrame::HidePlayerDetail(nUserID); }
    CanvasObject* Board() const { return m_pPlayerDetailBoard; }
    int ClothesId() const { return m_nDetailClothesId; }
    BOOL Pinned() const { return m_bDetailPinned; }
};

template <BOOL bMatch> class DetailApp : public scenetest::SceneApp<DetailScene> {
public:
    using SceneApp::SceneApp;
    BOOL IsMatch() override { return bMatch; }
};

template <class App> void WithBoard(const std::string& name, const std::function<void(App&, DetailScene*)>& body)
{
    EXPECT_EQ(0, RunEngineUi([&] {
                  App app(name.c_str(), 22378, 1, 2);
                  app.SetReplayMode(TRUE);
                  app.SetReplayUser(11, 0);
                  ASSERT_TRUE(app.CreateMainFrame());
                  auto* pMain = new WindowObject;
                  app.scene->SetMainGame(pMain);
                  pMain->SetRect(kMain);
                  body(app, app.scene);
                  if (IsWindow(app.Hwnd()))
                      DestroyWindow(app.Hwnd());
              }));
}

MatchDetailRecord Detail(int nUserID, int nCharacter)
{
    MatchDetailRecord detail{};
    detail.nUserID = nUserID;
    detail.nCharacterID = nCharacter;
    std::strcpy(detail.szUserName, "甲");
    return detail;
}

const BYTE* Bytes(const void* p) { return static_cast<const BYTE*>(p); }

void Advance(DWORD ms)
{
    for (DWORD i = 0; i < ms; ++i) {
        EngineUiClock().Advance(1);
        scenetest::PumpExceptClose();
    }
}

class SceneDetailTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        scenetest::SkinnedScene::s_bSkin = true;
    }
};

} // namespace

TEST(DetailRateText, RatesAndTheirEmptyForms)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    const struct {
        int part, wins, losses, draws;
        const char* none;
        const char* text;
    } cases[] = {
        {0, 0, 0, 0, "100%", "100%"},
        {0, 0, 0, 0, "0.00%", "0.00%"},
        {3, 3, 1, 0, "100%", "75.00%"},
        {1, 1, 1, 1, "100%", "33.33%"},
        {3, 1, 1, 1, "0.00%", "100.00%"},
        {0, 0, 5, 0, "100%", "0.00%"},
        // The largest counts add up past an int.
        {kMax, kMax, kMax, kMax, "100%", "33.33%"},
        {kMax, kMax, 0, kMax, "100%", "50.00%"},
        {kMax, kMax, kMin, 1, "100%", "100%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, DetailRateText(c.part, c.wins, c.losses, c.draws, c.none))
            << c.part << " of " << c.wins << "/" << c.losses << "/" << c.draws;
}

TEST(MakeMatchDetail, TakesTheSeatsWordsByTheirPlaces)
{
    SeatRecord seat{};
    auto put = [&](size_t offset, int32_t value) { std::memcpy(reinterpret_cast<BYTE*>(&seat) + offset, &value, 4); };
    seat.nUserID = 7;
    seat.nCharacterID = 4;
    std::memset(seat.szUserName, 'x', sizeof seat.szUserName); // no terminator
    std::strcpy(seat.szNickName, "小甲");
    const struct {
        size_t seatAt, detailAt;
        int32_t value;
    } words[] = {{4, 4, 41},     {8, 8, 81},     {12, 12, 121},  {96, 68, 3},    {100, 72, 420},
                 {264, 76, 500}, {108, 80, 5},   {112, 84, 6},   {116, 88, 7},   {120, 92, 8},
                 {124, 96, 9},   {184, 104, 10}, {188, 108, 11}, {192, 112, 12}, {196, 116, 13},
                 {200, 120, 14}, {204, 124, 15}, {208, 128, 16}, {212, 132, 17}};
    for (const auto& w : words)
        put(w.seatAt, w.value);
    const MatchDetailRecord detail = MakeMatchDetail(seat);
    for (const auto& w : words) {
        int32_t value = 0;
        std::memcpy(&value, reinterpret_cast<const BYTE*>(&detail) + w.detailAt, 4);
        EXPECT_EQ(w.value, value) << "detail byte " << w.detailAt;
    }
    EXPECT_EQ(7, detail.nUserID);
    EXPECT_EQ(4, detail.nCharacterID);
    EXPECT_EQ(std::string(sizeof detail.szUserName - 1, 'x'), detail.szUserName) << "cut to its terminator";
    EXPECT_STREQ("小甲", detail.szNickName);
    EXPECT_EQ(0, detail.nZero100);
}

TEST_F(SceneDetailTest, TheMatchLayoutIsDrawnHiddenWithItsHoverBindings)
{
    WithBoard<DetailApp<TRUE>>(m_name, [](DetailApp<TRUE>&, DetailScene* scene) {
        const MatchDetailRecord detail = Detail(21, 3);
        scene->ShowPlayerDetail(Bytes(&detail), sizeof detail);
        CanvasObject* board = scene->Board();
        ASSERT_NE(nullptr, board);
        EXPECT_FALSE(board->IsShown()) << "drawing does not show it";
        EXPECT_EQ(21, scene->GetDetailUserId());
        EXPECT_EQ(3, scene->ClothesId());
        const ImageRef back = scene->GetImageRef("bit_playerdetail", 0);
        EXPECT_EQ(back.width, static_cast<int>(board->GetWidth()));
        EXPECT_EQ(70000.0, board->GetDepth());
        ASSERT_NE(nullptr, board->FindEventBinding(EVENT_MOUSE_ENTER));
        EXPECT_EQ(EVENT_DETAIL_ENTER, board->FindEventBinding(EVENT_MOUSE_ENTER)->dwEventId);
        EXPECT_EQ(EVENT_DETAIL_LEAVE, board->FindEventBinding(EVENT_MOUSE_LEAVE)->dwEventId);
        EXPECT_EQ(EVENT_DETAIL_CLOSE, board->FindEventBinding(EVENT_RCLICK)->dwEventId);
        std::vector<Button*> buttons;
        for (const ChildLink& link : board->GetChildLinks())
            if (auto* button = dynamic_cast<Button*>(link.pChild))
                buttons.push_back(button);
        ASSERT_EQ(2u, buttons.size());
        EXPECT_EQ(EVENT_DETAIL_CLOSE, buttons[0]->GetClickEvent().dwEventId);
        EXPECT_EQ(EVENT_DETAIL_SHOP, buttons[1]->GetClickEvent().dwEventId);
        EXPECT_DOUBLE_EQ(board->GetLeft() + static_cast<int>(147 + board->GetWidth() - 4) / 2, buttons[1]->GetX());

        // The pinned form: against the right edge of the game area, a third down.
        scene->ShowPinnedPlayerDetail(Bytes(&detail), sizeof detail);
        EXPECT_TRUE(board->IsShown());
        EXPECT_TRUE(scene->Pinned());
        EXPECT_DOUBLE_EQ(kMain.right - board->GetWidth() / 2, board->GetX());
        EXPECT_DOUBLE_EQ(kMain.top + (kMain.bottom - kMain.top) / 3, board->GetY());
        InputState away{};
        scene->OnEvent(ObjectEvent{scene->GetId(), EVENT_DETAIL_LEAVE, 0, ParamOf(&away)});
        Advance(500);
        EXPECT_TRUE(board->IsShown()) << "a pinned board stays";
        scene->OnEvent(ObjectEvent{scene->GetId(), EVENT_DETAIL_CLOSE, 0, 0});
        EXPECT_FALSE(board->IsShown());
        EXPECT_FALSE(scene->Pinned());
    });
}

TEST_F(SceneDetailTest, APressInAMatchRoomDrawsTheSeatOrForgetsAGoneOne)
{
    WithBoard<DetailApp<TRUE>>(m_name, [](DetailApp<TRUE>& app, DetailScene* scene) {
        std::vector<BYTE> table(sizeof(TableHeader) + sizeof(SeatRecord), 0);
        TableHeader header{};
        header.nSeatCount = 1;
        SeatRecord seat{};
        seat.nUserID = 11;
        seat.nCharacterID = 2;
        std::memcpy(table.data(), &header, sizeof header);
        std::memcpy(table.data() + sizeof header, &seat, sizeof seat);
        ASSERT_TRUE(app.SetTableHeader(table.data(), static_cast<int>(table.size())));
        scene->ShowPlayerDetailOf(11, 0, 0);
        ASSERT_NE(nullptr, scene->Board());
        EXPECT_EQ(11, scene->GetDetailUserId());
        EXPECT_EQ(2, scene->ClothesId());
        scene->PlacePlayerDetailAt(11, 100, 100);
        EXPECT_TRUE(scene->Board()->IsShown());
        scene->ShowPlayerDetailOf(99, 0, 0);
        EXPECT_EQ(-1, scene->GetDetailUserId());
        EXPECT_EQ(-1, scene->ClothesId());
        EXPECT_FALSE(scene->Board()->IsShown());
    });
}

TEST_F(SceneDetailTest, TheBoardOpensTowardsTheMiddleWithinTheTable)
{
    WithBoard<DetailApp<FALSE>>(m_name, [](DetailApp<FALSE>&, DetailScene* scene) {
        PlayerRecord record{};
        record.nUserID = 31;
        record.nCharacterID = 1;
        std::strcpy(record.szUserName, "<b>乙");
        scene->ShowPlayerDetailEx(record);
        CanvasObject* board = scene->Board();
        ASSERT_NE(nullptr, board);
        EXPECT_EQ(nullptr, board->FindEventBinding(EVENT_MOUSE_ENTER)) << "the normal layout has no hover";
        EXPECT_NE(nullptr, board->FindEventBinding(EVENT_RCLICK));
        const int w = static_cast<int>(board->GetWidth());
        const int h = static_cast<int>(board->GetHeight());
        const ImageRef small = scene->GetImageRef("PlayerBoardSmall", 0);
        const int m = small.record ? small.height : 0;
        const int top = kMain.top + h / 2 + m;
        const int bottom = kMain.bottom - h / 2 - m;
        const struct {
            int x, y;
            int bx, by;
        } cases[] = {
            {500, 400, 500 - w / 2, std::max(top, std::min(bottom, 400 - h / 2))}, // right half: to the left
            {100, 400, std::max(100 + w / 2, kMain.left + w / 2 + m), std::max(top, std::min(bottom, 400 - h / 2))},
            {500, 30, 500 - w / 2, top}, // near the top: pushed down
            {500, 250, 500 - w / 2, std::max(top, std::min(bottom, 250 + h / 2))},
        };
        for (const auto& c : cases) {
            scene->PlacePlayerDetailAt(31, c.x, c.y);
            EXPECT_TRUE(board->IsShown());
            EXPECT_EQ(c.bx, static_cast<int>(board->GetX())) << c.x << "," << c.y;
            EXPECT_EQ(c.by, static_cast<int>(board->GetY())) << c.x << "," << c.y;
        }

        // A hide for someone else changes nothing; for the shown user the board fades away.
        scene->HidePlayerDetail(32);
        Advance(500);
        EXPECT_TRUE(board->IsShown());
        scene->HidePlayerDetail(31);
        Advance(500);
        EXPECT_FALSE(board->IsShown());
        // Shown again at full opacity.
        scene->PlacePlayerDetailAt(31, 300, 300);
        EXPECT_TRUE(board->IsShown());
        EXPECT_EQ(1.0, board->GetAlpha());
    });
}

// Texts longer than the board has room for are cut where they end, never wrapped onto the
// board's left edge: the picture's side of the board looks the same for the shortest and
// the longest record.
// The board's picture well ends where the picture does, at x = 145, left of the texts (from
// x = 147), so no rim or fill of it lies under the first characters. Between two text lines
// the board right of the picture is one colour across.
TEST_F(SceneDetailTest, ThePictureWellEndsWhereTheTextsBegin)
{
    WithBoard<DetailApp<FALSE>>(m_name, [](DetailApp<FALSE>&, DetailScene* scene) {
        PlayerRecord record{};
        record.nUserID = 21;
        std::strcpy(record.szUserName, "甲");
        scene->ShowPlayerDetailEx(record);
        CanvasObject* board = scene->Board();
        ASSERT_NE(nullptr, board);
        for (int nLine = 70; nLine < 250; nLine += 18) {
            const int y = nLine + 15;
            for (int x = 145; x < 152; ++x)
                EXPECT_EQ(board->GetPixelColor(170, y), board->GetPixelColor(x, y)) << "(" << x << ", " << y << ")";
        }
    });
}

TEST_F(SceneDetailTest, TheLongestTextsStayRightOfThePicture)
{
    WithBoard<DetailApp<FALSE>>(m_name, [](DetailApp<FALSE>&, DetailScene* scene) {
        auto pictureSide = [&](const PlayerRecord& record) {
            scene->ShowPlayerDetailEx(record);
            CanvasObject* board = scene->Board();
            std::vector<COLORREF> pixels;
            for (int y = 0; board && y < static_cast<int>(board->GetHeight()); ++y)
                for (int x = 0; x < 145; ++x)
                    pixels.push_back(board->GetPixelColor(x, y));
            return pixels;
        };
        PlayerRecord record{};
        record.nUserID = 21;
        std::strcpy(record.szUserName, "甲");
        const std::vector<COLORREF> shortest = pictureSide(record);
        ASSERT_FALSE(shortest.empty());
        std::strcpy(record.szUserName, "国国国国国国国国国国国国国国国W");
        // The longest level name fills its field without a terminator.
        std::memcpy(record.szLevelName, "大师大师大师大师", sizeof record.szLevelName);
        record.nSilver = 2147483647;
        record.nScore = -2147483647;
        record.nExperience = -2147483647;
        record.nNetSpeed = -2147483647;
        EXPECT_TRUE(pictureSide(record) == shortest);
    });
}

// Every text of either layout, filled with the longest values, stands in the column right of
// the picture's panel (whose frame runs down x = 144) and inside the board's border; the buy
// button stands under the texts, clear of the panel.
TEST_F(SceneDetailTest, TheTextsStandClearOfThePanelAndTheBorder)
{
    const char* kLongest = "国国国国国国国国国国国国国国国W";
    auto check = [](DetailScene* scene, const char* what) {
        CanvasObject* board = scene->Board();
        ASSERT_NE(nullptr, board);
        const int w = board->GetCanvasWidth(), h = board->GetCanvasHeight();
        CanvasObject* bare = scene->CreateCanvas(w, h, 0xFF00FF);
        const ImageRef back = scene->GetImageRef("bit_playerdetail", 0);
        bare->DrawImage(&back, 0, 0, 0, 0, 0.0, 1.0);
        int drawn = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool picture = x >= 10 && x < 145 && y >= 10 && y < 280;
                if (picture || board->GetPixelColor(x, y) == bare->GetPixelColor(x, y))
                    continue;
                ++drawn;
                ASSERT_TRUE(x > 145 && x < w - 3) << what << ": text at (" << x << ", " << y << ")";
            }
        EXPECT_GT(drawn, 0) << what;
        scene->DeleteObject(bare, FALSE);
        for (const ChildLink& link : board->GetChildLinks())
            if (auto* button = dynamic_cast<Button*>(link.pChild);
                button && button->GetClickEvent().dwEventId == EVENT_DETAIL_SHOP) {
                EXPECT_GT(button->GetLeft() - board->GetLeft(), 145) << what << ": the buy button beside the panel";
                EXPECT_LT(button->GetRight() - board->GetLeft(), w - 3) << what;
                EXPECT_GE(button->GetTop() - board->GetTop(), 262) << what << ": under the last line";
            }
    };
    WithBoard<DetailApp<FALSE>>(m_name, [&](DetailApp<FALSE>&, DetailScene* scene) {
        PlayerRecord record{};
        record.nUserID = 21;
        std::strcpy(record.szUserName, kLongest);
        std::strcpy(record.szLevelName, "大师大师大师大师");
        record.nSilver = -2147483647 - 1;
        record.nScore = -2147483647;
        record.nExperience = -2147483647;
        record.nNetSpeed = -2147483647;
        record.nWins = record.nLosses = record.nDraws = 2147483647;
        record.nBreakOff = 3;
        scene->ShowPlayerDetailEx(record);
        check(scene, "normal layout");
    });
    WithBoard<DetailApp<TRUE>>(m_name, [&](DetailApp<TRUE>&, DetailScene* scene) {
        MatchDetailRecord detail = Detail(21, 3);
        std::strcpy(detail.szUserName, kLongest);
        detail.nRankPoints = detail.nNextBadgePoints = -2147483647;
        detail.nWins = detail.nLosses = detail.nDraws = 2147483647;
        detail.nMatchWins = detail.nMatchLosses = detail.nMatchDraws = -2147483647;
        scene->ShowPlayerDetail(Bytes(&detail), sizeof detail);
        check(scene, "match layout");
    });
}
