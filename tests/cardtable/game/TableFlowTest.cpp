// The table's flow as the server's notifications drive it: the chat lines of the header,
// the throws and the summary, the turn clock per seat and after a resync, chairs from
// outside the table, the clock beside the call ticker, the overtime ticks, the automatic
// pass, the ready clock, and the throw and pass requests byte for byte.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "cardtable/cardgame/CardPlayerBoard.h"
#include "cardtable/game/ChineseNumerals.h"
#include "cardtable/game/VkBrCard.h"
#include "cardtable/game/VkBrGameFrame.h"
#include "cardtable/protocol/CardLayerIds.h"
#include "engine/objects/BitmapText.h"
#include "engine/objects/Button.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/NumberText.h"
#include "engine/objects/ObjectModule.h"
#include "engine/objects/PictureObject.h"
#include "framework/panels/AdvertBar.h"
#include "framework/protocol/TableNotices.h"
#include "framework/scene/GameFrame.h"
#include "rules/CardFunc.h"
#include "rules/VkBrTable.h"
#include "tests/cardtable/game/TableFlowKit.h"

namespace {

using flowtest::Advance;
using flowtest::FlowApp;
using flowtest::FlowFixture;
using flowtest::Notify;
using flowtest::WordOf;

using flowtest::Event;
using flowtest::OwnTurnAfter;
using flowtest::SetOwnHand;
using flowtest::STATUS_THROWING;
using flowtest::Table;

class TableFlow : public FlowFixture {};

POINT ClockAt(CVkBrGameView& view)
{
    NumberText* clock = view.GetClock();
    return {static_cast<LONG>(clock->GetX()), static_cast<LONG>(clock->GetY())};
}

bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

// The chat texts from the first one equal to `first`, `count` of them.
std::vector<std::string> ChatFrom(const FlowApp& app, const std::string& first, size_t count)
{
    const auto it = std::find(app.chat.begin(), app.chat.end(), first);
    if (it == app.chat.end())
        return {};
    return std::vector<std::string>(it, it + std::min<size_t>(count, app.chat.end() - it));
}

using tabletest::ThrowOf;

// An advert bar that keeps the page links it is asked to click.
class RankingBar : public CAdvertBar {
public:
    void ClickPageLink(LPCSTR lpszText) override { clicks.emplace_back(lpszText); }
    std::vector<std::string> clicks;
};

// The game's scene with its match widgets in reach.
class MatchFrame : public CVkBrGameFrame {
public:
    PictureObject* Status() const { return m_pMatchStatus; }
    BitmapText* TablesLeft() const { return m_pTablesLeftText; }
};

class MatchFlowApp : public FlowApp {
public:
    BOOL IsMatch() override { return TRUE; }
    WindowObject* CreateGameFrame() override { return new MatchFrame; }
};

GameStartRecord StartOfBout(int nBout)
{
    GameStartRecord start{};
    start.nBoutNO = nBout;
    start.nBaseScore = 50;
    start.nFirstChair = 2;
    start.nCurrentChair = 2;
    start.dwStatus = 0x1;
    start.nThrowWait = 20;
    return start;
}

} // namespace

TEST(ChineseNumerals, FixedTableFromZeroToTwenty)
{
    const struct {
        int n;
        const char* text;
    } cases[] = {{0, "零"},    {1, "一"}, {9, "九"},  {10, "十"}, {11, "十一"},    {19, "十九"},
                 {20, "二十"}, {21, "N"}, {100, "N"}, {-1, "N"},  {INT32_MIN, "N"}};
    for (const auto& c : cases)
        EXPECT_EQ(NumberToChineseText(c.n), c.text) << c.n;
}

TEST_F(TableFlow, MatchHeaderNamesTheKnockoutRoundAboveZero)
{
    WithFlow([](FlowApp& app, CVkBrGameView&) {
        const struct {
            BOOL bMatch;
            int nRound;
            const char* line;
        } cases[] = {
            {TRUE, 3, " <c=255><size=16>淘汰赛第三轮\r\n"},
            {TRUE, 20, " <c=255><size=16>淘汰赛第二十轮\r\n"},
            {TRUE, 21, " <c=255><size=16>淘汰赛第N轮\r\n"},
            {TRUE, 0, "\r\n<size=12>【第7局】基础分：<c=255>50<>分\r\n"},
            {TRUE, -2, "\r\n<size=12>【第7局】基础分：<c=255>50<>分\r\n"},
            {FALSE, 3, "\r\n<size=12>【第7局】基础分：<c=255>50<>分\r\n"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.nRound);
            app.bMatch = c.bMatch;
            TableHeader header{};
            header.nEliminationRound = c.nRound;
            ASSERT_TRUE(app.SetTableHeader(reinterpret_cast<const BYTE*>(&header), sizeof header));
            app.chat.clear();
            Notify(app, NOTIFY_GAME_START, StartOfBout(7));
            ASSERT_FALSE(app.chat.empty());
            EXPECT_EQ(app.chat.back(), c.line);
        }
        app.bMatch = FALSE;
    });
}

TEST_F(TableFlow, RankingRefreshAtHeaderAndSummaryOnlyWithARankingAddress)
{
    WithFlow([](FlowApp& app, CVkBrGameView& view) {
        if (GameObject* pOld = view.FindObjectByName(ADVERT_BAR_NAME))
            pOld->SetName("OldAdvertBar");
        auto* pBar = new RankingBar;
        view.AddToScene(pBar);
        ASSERT_EQ(pBar, view.FindObjectByName(ADVERT_BAR_NAME));

        Notify(app, NOTIFY_GAME_START, StartOfBout(1));
        view.ShowRoundSummary();
        EXPECT_TRUE(pBar->clicks.empty());

        app.SetAdvertAddress("http://127.0.0.1/rank.htm");
        Notify(app, NOTIFY_GAME_START, StartOfBout(2));
        EXPECT_EQ(pBar->clicks, std::vector<std::string>{"刷新排名"});
        view.ShowRoundSummary();
        EXPECT_EQ(pBar->clicks, (std::vector<std::string>{"刷新排名", "刷新排名"}));
    });
}

TEST_F(TableFlow, ClearingTheTableHidesTheMatchStatus)
{
    EXPECT_EQ(0, RunEngineUi([&] {
                  qrwtest::ScopedProgramFolder program(QRW_BIN_DIR);
                  MatchFlowApp app;
                  app.SetReplayMode(TRUE);
                  ASSERT_TRUE(app.CreateMainFrame());
                  auto* pFrame = dynamic_cast<MatchFrame*>(app.GetGameFrame());
                  auto* pView = dynamic_cast<CVkBrGameView*>(app.GetGameView());
                  ASSERT_NE(pFrame, nullptr);
                  ASSERT_NE(pView, nullptr);
                  ASSERT_NE(pFrame->Status(), nullptr);
                  pFrame->ShowMatchWaiting(1);
                  pFrame->TablesLeft()->Show();
                  ASSERT_TRUE(pFrame->Status()->IsShown());
                  pView->ClearTable();
                  EXPECT_FALSE(pFrame->Status()->IsShown());
                  EXPECT_FALSE(pFrame->TablesLeft()->IsShown());
                  DestroyWindow(app.Hwnd());
              }));
}

TEST(FlightTime, StraightDistanceOverSpeed)
{
    EXPECT_DOUBLE_EQ(CVkBrGameView::GetFlightTime(0, 0, 300, 400, 25.0), 20.0);
    EXPECT_DOUBLE_EQ(CVkBrGameView::GetFlightTime(10, 10, 10, 10, 30.0), 0.0);
}

TEST_F(TableFlow, HeaderAndTrusteeWarningsInTheChat)
{
    WithFlow([](FlowApp& app, CVkBrGameView& view) {
        GameStartRecord start{};
        start.nBoutNO = 7;
        start.nBaseScore = 50;
        start.nFirstChair = 2;
        start.nCurrentChair = 2;
        start.dwStatus = 0x1;
        start.nThrowWait = 20;
        Notify(app, NOTIFY_GAME_START, start);
        ASSERT_FALSE(app.chat.empty());
        EXPECT_EQ(app.chat.back(), "\r\n<size=12>【第7局】基础分：<c=255>50<>分\r\n");
        EXPECT_TRUE(view.IsGameStarted());
        EXPECT_TRUE(view.IsDealing());

        // The own chair's throws with trustee throws n of a limit L.
        const struct {
            int n, nLimit;
            const char* line; // null: no line
        } cases[] = {
            {0, 5, nullptr},
            {-1, 5, nullptr},
            {2, 5,
             "<size=16><c=255>【警告】您已经托管出牌<><size=16><c=16711680>2<><size=16><c=255>次，再托管出牌<><size=16>"
             "<c=16711680>3<><size=16><c=255>次将独自承担输局扣分。<><>\r\n"},
            {5, 5,
             "<size=16><c=255>【警告】您已经托管出牌<><size=16><c=16711680>5<><size=16><c=255>次，将独自承担输局扣分。<"
             ">\r\n"},
            {7, 5,
             "<size=16><c=255>【警告】您已经托管出牌<><size=16><c=16711680>5<><size=16><c=255>次，将独自承担输局扣分。<"
             ">\r\n"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.n);
            app.chat.clear();
            CardsThrow record = ThrowOf(app.GetChairNO(), 4, {5});
            record.nAutoCount = c.n;
            record.nAutoThrow = c.nLimit;
            Notify(app, NOTIFY_CARDS_THROWN, record);
            if (c.line) {
                ASSERT_EQ(app.chat.size(), 1u);
                EXPECT_EQ(app.chat[0], c.line);
            } else {
                EXPECT_TRUE(app.chat.empty());
            }
        }
        // Another chair's throw warns nobody.
        app.chat.clear();
        CardsThrow other = ThrowOf(1, 0, {5});
        other.nAutoCount = 2;
        other.nAutoThrow = 5;
        Notify(app, NOTIFY_CARDS_THROWN, other);
        EXPECT_TRUE(app.chat.empty());
    });
}

TEST_F(TableFlow, ThrowsAndPassesChangeTheTableState)
{
    WithFlow([](FlowApp& app, CVkBrGameView& view) {
        TableInfo& info = Table(app);
        info.Start.dwStatus = STATUS_THROWING;
        info.nYielded[3] = 1;
        // A throw whose next chair is the thrower leads anew.
        Notify(app, NOTIFY_CARDS_THROWN, ThrowOf(2, 2, {8}));
        EXPECT_EQ(info.nLastThrowChair, -1);
        EXPECT_EQ(info.nYielded[3], 0);
        Notify(app, NOTIFY_CARDS_THROWN, ThrowOf(2, 1, {8, 62}));
        EXPECT_EQ(info.nLastThrowChair, 2);
        EXPECT_EQ(info.LastUnite.nCardCount, 2);
        EXPECT_EQ(info.LastUnite.nCardIDs[1], 62);
        EXPECT_EQ(info.Start.nCurrentChair, 1);
        ASSERT_NE(info.chairTimes[1].nTurnSeconds, 0);
        EXPECT_EQ(info.chairTimes[1].nTurnSeconds, 17);

        // A yielding pass marks the chair; an ordinary one leaves the marks alone; a new
        // trick leads anew.
        CardsPass pass{};
        pass.nChairNO = 1;
        pass.nNextChair = 0;
        pass.nNextSeconds = 15;
        pass.bYield = 1;
        Notify(app, NOTIFY_PLAYER_PASSED, pass);
        EXPECT_EQ(info.nYielded[1], 1);
        EXPECT_EQ(info.Start.nCurrentChair, 0);
        EXPECT_EQ(info.chairTimes[0].nTurnSeconds, 15);
        EXPECT_EQ(info.nLastThrowChair, 2);
        pass.nChairNO = 0;
        pass.nNextChair = 4;
        pass.bYield = 0;
        pass.bNewTrick = 1;
        Notify(app, NOTIFY_PLAYER_PASSED, pass);
        EXPECT_EQ(info.nYielded[0], 0);
        EXPECT_EQ(info.nLastThrowChair, -1);
        (void)view;
    });
}

TEST_F(TableFlow, TheClockGoesToTheTurnChairsBoard)
{
    WithFlow([](FlowApp& app, CVkBrGameView& view) {
        TableInfo& info = Table(app);
        info.Start.dwStatus = STATUS_THROWING;
        info.nLastThrowChair = -1;
        for (int nChair = 0; nChair < 5; ++nChair) {
            SCOPED_TRACE(nChair);
            view.SetTurnChair(nChair, 20);
            CCardPlayerBoard* board = view.GetBoardOfChair(nChair);
            ASSERT_NE(board, nullptr);
            POINT expected{-1000, -1000};
            board->GetClockPosition(&expected, TRUE);
            EXPECT_TRUE(ClockAt(view) == expected)
                << ClockAt(view).x << "," << ClockAt(view).y << " vs " << expected.x << "," << expected.y;
            EXPECT_EQ(view.GetClock()->GetValue(), 20);
            EXPECT_EQ(info.chairTimes[nChair].nTurnSeconds, 20);
            EXPECT_EQ(info.Start.nCurrentChair, nChair);
            for (int other = 0; other < 5; ++other)
                EXPECT_EQ(view.GetBoardOfChair(other)->IsActive() != 0, other == nChair) << other;
        }
        // Outside the throwing phase the clock leaves the view, the rest stays the same.
        info.Start.dwStatus = 0x1;
        view.SetTurnChair(3, 25);
        EXPECT_TRUE(ClockAt(view) == (POINT{-1000, -1000}));
        EXPECT_EQ(info.chairTimes[3].nTurnSeconds, 25);
        EXPECT_TRUE(view.GetBoardOfChair(3)->IsActive());
        // No seconds leave the number as it stands.
        view.SetTurnChair(3, -1);
        EXPECT_EQ(view.GetClock()->GetValue(), 25);

        // 221165 names the chair after which the turn comes: the next lower chair.
        info.Start.dwStatus = STATUS_THROWING;
        info.Start.nThrowWait = 20;
        const struct {
            int32_t nAfter;
            int nTurn;
        } turns[] = {{0, 4}, {3, 2}, {1, 0}};
        for (const auto& t : turns) {
            const int32_t body[2] = {0, t.nAfter};
            Notify(app, 221165, body);
            EXPECT_EQ(info.Start.nCurrentChair, t.nTurn) << t.nAfter;
            EXPECT_EQ(info.chairTimes[t.nTurn].nTurnSeconds, 20) << t.nAfter;
        }
        // A chair from outside the table: the clock leaves the view, no times word is
        // written and no board changes.
        for (int32_t nBad : {5, -1, 1000000}) {
            SCOPED_TRACE(nBad);
            view.SetTurnChair(2, 11);
            const TableInfo before = info;
            const int32_t body[2] = {0, nBad};
            Notify(app, 221165, body);
            EXPECT_TRUE(ClockAt(view) == (POINT{-1000, -1000}));
            EXPECT_EQ(std::memcmp(before.chairTimes, info.chairTimes, sizeof info.chairTimes), 0);
            for (int other = 0; other < 5; ++other)
                EXPECT_EQ(view.GetBoardOfChair(other)->IsActive() != 0, other == 2) << other;
            // A throw or a pass from such a chair changes nothing.
            Notify(app, NOTIFY_CARDS_THROWN, ThrowOf(nBad, 0, {5}));
            CardsPass pass{};
            pass.nChairNO = nBad;
            pass.nNextChair = 1;
            Notify(app, NOTIFY_PLAYER_PASSED, pass);
            EXPECT_EQ(std::memcmp(&before.nLastThrowChair, &info.nLastThrowChair, sizeof(int32_t) + sizeof(CardUnite)),
                      0);
        }
    });
}

TEST_F(TableFlow, SummaryLinesAndTheTableAfterAnUnshownEnd)
{
    WithFlow([](FlowApp& app, CVkBrGameView& view) {
        VkBrGameResult result{};
        const int32_t scores[5] = {10, -5, 0, 3, -1};
        std::copy(scores, scores + 5, result.Base.nScoreDiffs);
        result.nEndKind = 3;
        result.nEndFlag = 1;
        Notify(app, NOTIFY_GAME_DATA, result);
        // No player sits at the test's table: every name is empty and fills 19 blanks.
        std::vector<std::string> expected = {"\r\n", " <c=0><size=14>===本局结束===\r\n"};
        for (int nChair = 0; nChair < 5; ++nChair) {
            const int colour = nChair == app.GetChairNO() ? 255 : 2302755;
            expected.push_back(" <c=" + std::to_string(colour) + ">[]");
            for (int i = 0; i < 19; ++i)
                expected.push_back(" ");
            expected.push_back("<c=" + std::to_string(colour) + ">" + (scores[nChair] >= 0 ? "+" : "") +
                               std::to_string(scores[nChair]) + "分\r\n");
        }
        expected.push_back("\r\n");
        EXPECT_EQ(ChatFrom(app, "\r\n", expected.size()), expected);
        // An unshown end with the end flag set clears the table and offers the start.
        EXPECT_FALSE(view.GetClock()->IsShown());
        EXPECT_EQ(Table(app).nLastThrowChair, -1);
    });
}

TEST_F(TableFlow, ResyncLeavesACardOfAnUnsoundRecordInThePile)
{
    WithFlow([](FlowApp& app, CVkBrGameView& view) {
        struct Case {
            int32_t nChair, nCardID, nState, nThrowIndex, nThrowCount;
            bool bKept;
        };
        const Case cases[] = {
            {2, 17, CARD_STATE_HAND, 3, 43, true},
            {-1, -1, CARD_STATE_PILE, -1, 0, true},
            {9, 17, CARD_STATE_HAND, 3, 43, false},
            {-2, 17, CARD_STATE_HAND, 3, 43, false},
            {2, VKBR_CARDS, CARD_STATE_HAND, 3, 43, false},
            {2, -7, CARD_STATE_HAND, 3, 43, false},
            {2, 17, 4, 3, 43, false},
            {2, 17, -1, 3, 43, false},
            {2, 17, CARD_STATE_THROWN, VKBR_CARDS, 1, false},
            {2, 17, CARD_STATE_THROWN, 0, -1, false},
            {2, 17, CARD_STATE_THROWN, 0, INT32_MAX, false},
        };
        for (const Case& c : cases) {
            TableInfo info{};
            ResetTableInfo(&info);
            CardRecord& record = info.CardRecords[0];
            record.nChairNO = c.nChair;
            record.nCardID = c.nCardID;
            record.nState = c.nState;
            record.nThrowIndex = c.nThrowIndex;
            record.nThrowCount = c.nThrowCount;
            Notify(app, NOTIFY_TABLE_INFO, info);
            const CCardSprite* card = view.GetCardSprite(0);
            if (c.bKept) {
                EXPECT_EQ(card->m_nChair, c.nChair) << c.nChair << " " << c.nCardID;
                EXPECT_EQ(card->m_nCardID, c.nCardID);
                EXPECT_EQ(card->m_nState, c.nState);
            } else {
                EXPECT_EQ(card->m_nChair, -1) << c.nChair << " " << c.nCardID << " " << c.nState;
                EXPECT_EQ(card->m_nCardID, -1);
                EXPECT_EQ(card->m_nState, CARD_STATE_PILE);
            }
        }
    });
}

TEST_F(TableFlow, ResyncStartsTheClockWithTheTimeLeftAndAnIdleTableNone)
{
    WithFlow([](FlowApp& app, CVkBrGameView& view) {
        TableInfo info{};
        ResetTableInfo(&info);
        info.Start.dwStatus = STATUS_THROWING;
        info.Start.nCurrentChair = 1;
        info.Start.nThrowWait = 20;
        info.Start.nElapsed = 8;
        Notify(app, NOTIFY_TABLE_INFO, info);
        EXPECT_TRUE(view.GetClock()->IsShown());
        EXPECT_EQ(view.GetClock()->GetValue(), 12);
        EXPECT_EQ(Table(app).chairTimes[1].nTurnSeconds, 12);
        Advance(1200);
        EXPECT_EQ(view.GetClock()->GetValue(), 11);

        // The server's wait and elapsed seconds far apart: the time left saturates.
        for (auto [nWait, nElapsed, nLeft] :
             {std::tuple{INT32_MAX, -5, INT32_MAX}, std::tuple{-2000000000, 2000000000, INT32_MIN}}) {
            info.Start.nThrowWait = nWait;
            info.Start.nElapsed = nElapsed;
            Notify(app, NOTIFY_TABLE_INFO, info);
            EXPECT_EQ(Table(app).chairTimes[1].nTurnSeconds, nLeft) << nWait;
        }
        info.Start.nThrowWait = 20;
        info.Start.nElapsed = 8;

        // A current chair from outside the table: the clock stays off the view.
        info.Start.nCurrentChair = 9;
        Notify(app, NOTIFY_TABLE_INFO, info);
        EXPECT_EQ(view.GetClock()->GetX(), -1000.0);
        EXPECT_EQ(std::memcmp(info.chairTimes, Table(app).chairTimes, sizeof info.chairTimes), 0);

        // The same on an idle table: no clock, so nothing times out behind the player's back.
        info.Start.dwStatus = 0;
        info.Start.nCurrentChair = app.GetChairNO();
        Notify(app, NOTIFY_TABLE_INFO, info);
        const int nValue = view.GetClock()->GetValue();
        testing::internal::CaptureStderr();
        Advance(4000);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(view.GetClock()->GetValue(), nValue);
        EXPECT_FALSE(view.IsAutoPlay());
        EXPECT_EQ(view.GetAutomaticTurns(), 0);
    });
}

TEST_F(TableFlow, OvertimeTicksOnTheOwnTurn)
{
    WithFlow([](FlowApp& app, CVkBrGameView& view) {
        TableInfo& info = Table(app);
        info.Start.dwStatus = STATUS_THROWING;
        view.StartClockTimer();
        view.SetTurnChair(app.GetChairNO(), 0);
        // Ticks at zero: the 3rd and the 13th toggle trustee and tell the debugger.
        std::vector<int> toggles;
        testing::internal::CaptureStderr();
        BOOL bBefore = view.IsAutoPlay();
        for (int nTick = 1; nTick <= 13; ++nTick) {
            view.OnEvent(Event(view, 80000108));
            if (view.IsAutoPlay() != bBefore)
                toggles.push_back(nTick);
            bBefore = view.IsAutoPlay();
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "SYSMSG_GAME_CLOCK_STOP\nSYSMSG_GAME_CLOCK_STOP\n");
        EXPECT_EQ(toggles, (std::vector<int>{3, 13}));
        // A running clock counts down and a negative value does nothing.
        view.SetTurnChair(2, 5);
        view.OnEvent(Event(view, 80000108));
        EXPECT_EQ(view.GetClock()->GetValue(), 4);
        view.SetTurnChair(2, 0);
        view.GetClock()->SetValue(-3);
        view.OnEvent(Event(view, 80000108));
        EXPECT_EQ(view.GetClock()->GetValue(), -3);
    });
}

TEST_F(TableFlow, PassAndThrowRequestsByteForByte)
{
    WithFlow([](FlowApp& app, CVkBrGameView& view) {
        TableInfo& info = Table(app);
        const int nOwn = app.GetChairNO();
        info.Start.dwStatus = STATUS_THROWING;
        info.Start.nCurrentChair = nOwn;
        info.nLastThrowChair = 1;
        info.LastUnite = ThrowOf(1, nOwn, {5}).Unite;
        info.Start.nChairRole[nOwn] = ROLE_OTHER;
        info.Start.nChairRole[1] = ROLE_LANDLORD;
        view.CheckOwnTurn();

        // The pass: user, room, own chair, then the table, the last throw's chair, zeros.
        view.OnEvent(Event(view, 80000127));
        auto passes = app.connection.Of(REQ_PASS_CARDS);
        ASSERT_EQ(passes.size(), 1u);
        ASSERT_EQ(passes[0].size(), sizeof(CardsPass));
        const int32_t expected[14] = {app.GetUserID(), app.GetRoomID(), nOwn, app.GetTableNO(), 1};
        EXPECT_EQ(passes[0], std::string(reinterpret_cast<const char*>(expected), sizeof expected));
        // The buttons went away with it: a second press sends nothing.
        view.OnEvent(Event(view, 80000127));
        EXPECT_EQ(app.connection.Of(REQ_PASS_CARDS).size(), 1u);

        // Giving way is the same pass with word 10 set; the last throw came from the other side.
        view.CheckOwnTurn();
        view.OnEvent(Event(view, 80000189));
        passes = app.connection.Of(REQ_PASS_CARDS);
        ASSERT_EQ(passes.size(), 2u);
        int32_t giveWay[14] = {app.GetUserID(), app.GetRoomID(), nOwn, app.GetTableNO(), 1};
        giveWay[10] = 1;
        EXPECT_EQ(passes[1], std::string(reinterpret_cast<const char*>(giveWay), sizeof giveWay));

        // A throw of a pair when leading: the head, the next chair in play order, the trustee
        // flag and the rules' strongest reading, 64 + 4 bytes per card on the wire.
        info.nLastThrowChair = -1;
        const int32_t pair[2] = {9, 63};
        EXPECT_EQ(view.ThrowSelectedCards(pair, 2), 10);
        const auto throws = app.connection.Of(REQ_THROW_CARDS);
        ASSERT_EQ(throws.size(), 1u);
        UniteDetails details{};
        CVkBrTable& rules = GetVkBrTable();
        ASSERT_TRUE(rules.GetUniteDetails(pair, 2, &details, 1));
        rules.PickStrongestUnite(&details);
        CardsThrow record{};
        record.nUserID = app.GetUserID();
        record.nRoomID = app.GetRoomID();
        record.nTableNO = app.GetTableNO();
        record.nChairNO = nOwn;
        record.nNextChair = (nOwn + 4) % 5;
        record.Unite = details.uniteCards[0];
        ASSERT_EQ(throws[0].size(), 64u + 4 * 2);
        EXPECT_EQ(throws[0], std::string(reinterpret_cast<const char*>(&record), 64 + 4 * 2));
        // Cards that form nothing send nothing.
        const int32_t mixed[3] = {9, 20, 40};
        EXPECT_EQ(view.ThrowSelectedCards(mixed, 3), 10100);
        EXPECT_EQ(app.connection.Of(REQ_THROW_CARDS).size(), 1u);

        // A watcher presses nothing.
        app.bLookOn = TRUE;
        info.nLastThrowChair = 1;
        view.OnEvent(Event(view, 80000127));
        EXPECT_EQ(app.connection.Of(REQ_PASS_CARDS).size(), 2u);
    });
}

TEST_F(TableFlow, AutomaticPassWhenTheTableCannotBeBeaten)
{
    WithFlow([](FlowApp& app, CVkBrGameView& view) {
        TableInfo& info = Table(app);
        const int nOwn = app.GetChairNO();
        info.Start.dwStatus = STATUS_THROWING;
        info.Start.nSpecialCard = 30;
        info.Start.nAllyChair = 3;
        const int32_t big1 = 53;
        const int32_t big2 = 53 + 54;
        const int32_t small = 52;
        const struct {
            const char* what;
            std::initializer_list<int32_t> ids;
            int nNext;
            bool bPass;
        } cases[] = {
            {"two big jokers", {big1, big2}, nOwn, true},
            {"the called card", {30}, nOwn, true},
            {"one big joker before the called card", {big1, small}, nOwn, false},
            {"two big jokers, another chair next", {big1, big2}, (nOwn + 1) % 5, false},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            const size_t nBefore = app.connection.Of(REQ_PASS_CARDS).size();
            Notify(app, NOTIFY_CARDS_THROWN, ThrowOf((nOwn + 1) % 5, c.nNext, c.ids));
            EXPECT_EQ(view.GetAutoPassAction() != 0 && Table(app).Start.nCurrentChair == nOwn, c.bPass);
            Advance(1100);
            EXPECT_EQ(app.connection.Of(REQ_PASS_CARDS).size(), nBefore + (c.bPass ? 1 : 0));
            // The next case starts from a clean action.
            Notify(app, NOTIFY_CARDS_THROWN, ThrowOf(2, 2, {5}));
        }
        // An empty entry of the throw is no called card, even before one is named.
        info.Start.nSpecialCard = -1;
        const size_t nBeforeHole = app.connection.Of(REQ_PASS_CARDS).size();
        Notify(app, NOTIFY_CARDS_THROWN, ThrowOf((nOwn + 1) % 5, nOwn, {big1, -1}));
        Advance(1100);
        EXPECT_EQ(app.connection.Of(REQ_PASS_CARDS).size(), nBeforeHole);
        info.Start.nSpecialCard = 30;
        // A pass pressed before the second is over stops the automatic one.
        Notify(app, NOTIFY_CARDS_THROWN, ThrowOf((nOwn + 1) % 5, nOwn, {big1, big2}));
        view.OnEvent(Event(view, 80000127));
        const size_t nAfterPress = app.connection.Of(REQ_PASS_CARDS).size();
        Advance(1100);
        EXPECT_EQ(app.connection.Of(REQ_PASS_CARDS).size(), nAfterPress);
    });
}

TEST_F(TableFlow, TheClockKeepsTimeBesideTheCallTicker)
{
    WithFlow([](FlowApp& app, CVkBrGameView& view) {
        TableInfo& info = Table(app);
        info.Start.nCallWait = 20;
        CallRecord ask{};
        ask.nType = CALL_ASK;
        ask.nChair = 2;
        Notify(app, GR_CALL_PASS, ask);
        ASSERT_TRUE(view.GetClock()->IsShown());
        ASSERT_EQ(view.GetClock()->GetValue(), 20);
        // One second per second while the call ticker runs beside the clock, in the call
        // step and in the throwing turn that follows it with the ticker still going; read in
        // the middle of each second.
        Advance(500);
        for (int nSecond = 1; nSecond <= 10; ++nSecond) {
            Advance(1000);
            EXPECT_EQ(view.GetClock()->GetValue(), 20 - nSecond) << nSecond;
        }
        info.Start.dwStatus = STATUS_THROWING;
        view.SetTurnChair(2, 20);
        Advance(10000);
        EXPECT_EQ(view.GetClock()->GetValue(), 10);
    });
}

TEST_F(TableFlow, ReadyClockCountsThirtySecondsThenTellsTheServer)
{
    WithFlow([](FlowApp& app, CVkBrGameView& view) {
        VkBrGameResult result{};
        result.nEndKind = 3;
        result.nEndFlag = 0;
        Notify(app, NOTIFY_GAME_DATA, result);
        EXPECT_FALSE(view.IsGameStarted());
        EXPECT_EQ(view.GetReadySeconds(), 30);
        // The continue step asked for the next game at once.
        Advance(20);
        EXPECT_EQ(app.connection.Of(201160).size(), 1u);
        Advance(2200);
        ASSERT_NE(view.GetReadyClock(), nullptr);
        EXPECT_TRUE(view.GetReadyClock()->IsShown());
        EXPECT_EQ(view.GetReadySeconds(), 29);
        // Each tick arms the next one after its own frame: a few frames late per second.
        Advance(27000);
        EXPECT_GT(view.GetReadySeconds(), 0);
        EXPECT_TRUE(app.connection.Of(GR_READY_TIMEOUT).empty());
        Advance(5000);
        EXPECT_EQ(view.GetReadySeconds(), 0);
        const auto timeouts = app.connection.Of(GR_READY_TIMEOUT);
        ASSERT_EQ(timeouts.size(), 1u);
        const int32_t expected[4] = {app.GetRoomID(), app.GetTableNO(), app.GetUserID(), app.GetChairNO()};
        EXPECT_EQ(timeouts[0], std::string(reinterpret_cast<const char*>(expected), sizeof expected));
        EXPECT_FALSE(view.GetReadyClock()->IsShown());

        // A game that starts while the clock runs hides it at the next tick: no time-out.
        Notify(app, NOTIFY_GAME_DATA, result);
        Advance(5000);
        GameStartRecord start{};
        start.nFirstChair = 1;
        start.dwStatus = 0x1;
        Notify(app, NOTIFY_GAME_START, start);
        Advance(1200);
        EXPECT_FALSE(view.GetReadyClock()->IsShown());
        Advance(34000);
        EXPECT_EQ(app.connection.Of(GR_READY_TIMEOUT).size(), 1u);
    });
}

namespace {

GameStartRecord StartFrom(int nFirstChair)
{
    GameStartRecord start{};
    start.nBoutNO = 1;
    start.nFirstChair = nFirstChair;
    start.nCurrentChair = nFirstChair;
    start.dwStatus = 0x1;
    start.nThrowWait = 20;
    for (int i = 0; i < UNITE_CARD_MAX; ++i)
        start.nDealtCards[i] = i < 44 ? 100 + i : -1;
    return start;
}

// The card of a hand at that position, or null.
CCardSprite* HandCardAt(CVkBrGameView& view, int nPosition)
{
    for (int k = 0; k < CARD_SPRITE_COUNT; ++k)
        if (CCardSprite* c = view.GetCardSprite(k); c->m_nState == CARD_STATE_HAND && c->m_nPosition == nPosition)
            return c;
    return nullptr;
}

void Select(CVkBrGameView& view, std::initializer_list<int32_t> ids)
{
    for (int k = 0; k < CARD_SPRITE_COUNT; ++k) {
        CCardSprite* card = view.GetCardSprite(k);
        card->m_bSelected = std::find(ids.begin(), ids.end(), card->m_nCardID) != ids.end();
    }
    view.UpdateThrowButton();
}

} // namespace

TEST_F(TableFlow, TheDealFollowsThePlayOrderFromTheFirstChair)
{
    WithFlow([](FlowApp& app, CVkBrGameView& view) {
        const GameStartRecord start = StartFrom(2);
        Notify(app, NOTIFY_GAME_START, start);
        // The first card goes to chair 2, then 1, 0, 4, 3, 2 ...
        Advance(12 * 7 + 30);
        const int firstOwners[5] = {2, 1, 0, 4, 3};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(view.GetCardSprite(i)->m_nChair, firstOwners[i]) << i;
        EXPECT_TRUE(view.IsDealing());
        Advance(12 * 216 + 100);
        EXPECT_FALSE(view.IsDealing());
        int counts[5] = {};
        std::vector<int32_t> own;
        for (int i = 0; i < CARD_SPRITE_COUNT; ++i) {
            const CCardSprite* card = view.GetCardSprite(i);
            ASSERT_EQ(card->m_nState, CARD_STATE_HAND) << i;
            ASSERT_TRUE(card->m_nChair >= 0 && card->m_nChair < 5) << i;
            ++counts[card->m_nChair];
            if (card->m_nChair == app.GetChairNO()) {
                EXPECT_TRUE(card->m_bFaceUp);
                own.push_back(card->m_nCardID);
            } else {
                EXPECT_FALSE(card->m_bFaceUp) << i;
                EXPECT_EQ(card->m_nCardID, -1) << i;
            }
        }
        EXPECT_EQ(counts[2], 44);
        for (int c : {0, 1, 3, 4})
            EXPECT_EQ(counts[c], 43) << c;
        // The own ids are the dealt list's, in deal order.
        std::sort(own.begin(), own.end());
        std::vector<int32_t> dealt(start.nDealtCards, start.nDealtCards + 43);
        EXPECT_EQ(own, dealt);
        // 600 ms after the last card the buy-three request goes out, once.
        EXPECT_TRUE(app.connection.Of(GR_BUY_THREE).empty());
        Advance(700);
        EXPECT_EQ(app.connection.Of(GR_BUY_THREE).size(), 1u);
    });
}

TEST_F(TableFlow, DealAllAtOnceEndsTheDealWithoutTheBuyThreeRequest)
{
    WithFlow([](FlowApp& app, CVkBrGameView& view) {
        Notify(app, NOTIFY_GAME_START, StartFrom(0));
        Advance(200);
        EXPECT_TRUE(view.IsDealing());
        view.DealAllAtOnce();
        EXPECT_FALSE(view.IsDealing());
        int nOwn = 0;
        for (int i = 0; i < CARD_SPRITE_COUNT; ++i)
            nOwn += view.GetCardSprite(i)->m_nChair == app.GetChairNO();
        EXPECT_EQ(nOwn, 44);
        Advance(3500);
        EXPECT_TRUE(app.connection.Of(GR_BUY_THREE).empty());
        // A late step changes nothing.
        view.DealNextCard();
        EXPECT_FALSE(view.IsDealing());

        // A first chair from outside the table still gives every card a chair of the table.
        for (int32_t nBad : {-5, 7, INT32_MAX}) {
            Notify(app, NOTIFY_GAME_START, StartFrom(nBad));
            view.DealAllAtOnce();
            for (int i = 0; i < CARD_SPRITE_COUNT; ++i)
                ASSERT_TRUE(view.GetCardSprite(i)->m_nChair >= 0 && view.GetCardSprite(i)->m_nChair < 5) << nBad;
        }
    });
}

TEST_F(TableFlow, AnOwnIdOutsideTheDecksIsDealtClosed)
{
    WithFlow([](FlowApp& app, CVkBrGameView& view) {
        GameStartRecord start = StartFrom(0);
        start.nDealtCards[0] = 0x00fffffa;
        start.nDealtCards[1] = -9;
        start.nDealtCards[2] = VKBR_CARDS;
        Notify(app, NOTIFY_GAME_START, start);
        view.DealAllAtOnce();
        std::vector<int32_t> own;
        for (int i = 0; i < CARD_SPRITE_COUNT; ++i)
            if (view.GetCardSprite(i)->m_nChair == app.GetChairNO())
                own.push_back(view.GetCardSprite(i)->m_nCardID);
        ASSERT_EQ(own.size(), 44u);
        for (int32_t nID : own)
            EXPECT_TRUE(nID >= -1 && nID < VKBR_CARDS) << nID;
        EXPECT_EQ(std::count(own.begin(), own.end(), -1), 3);
        EXPECT_EQ(std::count(own.begin(), own.end(), 103), 1);
    });
}

TEST_F(TableFlow, ThrowButtonByTheSelectionAndTheRuleOfTheThrees)
{
    WithFlow([](FlowApp& app, CVkBrGameView& view) {
        TableInfo& info = Table(app);
        const int nOwn = app.GetChairNO();
        info.Start.dwStatus = STATUS_THROWING;
        info.Start.nCurrentChair = nOwn;
        info.nLastThrowChair = -1;
        // Ids: value id % 54, rank 2 is the face "3" (values 1, 14, 27, 40).
        const int32_t three1 = 1, three2 = 14, three3 = 27;
        const int32_t five = 3, fiveB = 57;
        SetOwnHand(view, nOwn, {three1, three2, five, fiveB, 10, 11, 12, 20, 30, 45});
        view.CheckOwnTurn();
        Button* button = view.GetThrowButton();
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->IsShown());
        EXPECT_FALSE(button->IsInputEnabled());
        const struct {
            const char* what;
            std::initializer_list<int32_t> ids;
            bool bEnabled;
        } cases[] = {
            {"a pair of fives", {five, fiveB}, true},
            {"a single", {10}, true},
            {"two threes of a hand of ten", {three1, three2}, false},
            {"nothing", {}, false},
        };
        for (const auto& c : cases) {
            Select(view, c.ids);
            EXPECT_EQ(button->IsInputEnabled() != 0, c.bEnabled) << c.what;
        }
        // A hand of two threes may go out whole.
        SetOwnHand(view, nOwn, {three1, three2});
        Select(view, {three1, three2});
        EXPECT_TRUE(button->IsInputEnabled());

        // Leading with threes only: they are selected and thrown without a click.
        SetOwnHand(view, nOwn, {three1, three2, three3});
        view.CheckOwnTurn();
        const auto throws = app.connection.Of(REQ_THROW_CARDS);
        ASSERT_EQ(throws.size(), 1u);
        EXPECT_EQ(WordOf(throws[0], 12 + 3), 3) << "card count";
        EXPECT_FALSE(button->IsShown());
    });
}

namespace {

std::vector<int32_t> SelectedIds(CVkBrGameView& view)
{
    std::vector<int32_t> ids;
    for (int k = 0; k < CARD_SPRITE_COUNT; ++k)
        if (CCardSprite* card = view.GetCardSprite(k); card->m_nState == CARD_STATE_HAND && card->m_bSelected)
            ids.push_back(card->m_nCardID);
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::vector<int32_t> ThrownIds(const std::string& body)
{
    std::vector<int32_t> ids;
    for (int i = 0; i < WordOf(body, 15); ++i)
        ids.push_back(WordOf(body, 16 + i));
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

TEST_F(TableFlow, AutomaticTurnByItsRules)
{
    WithFlow([](FlowApp& app, CVkBrGameView& view) {
        const int nOwn = app.GetChairNO();
        // Rules 1 and 2 go before the throw, whose button shows too: the find-ally button
        // yields, either dark-play button plays dark; neither counts as an automatic turn.
        const struct {
            const char* pszName;
            std::vector<int> shown; // choice buttons: 1 find an ally, 3 and 5 dark play
            DWORD dwRequest;
        } choices[] = {
            {"find-ally button: the yield", {1}, GR_CALL_PASS},
            {"first dark-play button: dark play", {3}, GR_OPEN_PLAY},
            {"second dark-play button: dark play", {5}, GR_OPEN_PLAY},
            {"find-ally and dark-play buttons: the yield first", {1, 3}, GR_CALL_PASS},
        };
        for (const auto& c : choices) {
            SCOPED_TRACE(c.pszName);
            SetOwnHand(view, nOwn, {5, 59, 10, 30});
            OwnTurnAfter(app, view, -1, {});
            ASSERT_TRUE(view.GetThrowButton()->IsShown());
            for (int nButton : c.shown)
                view.GetChoiceButton(nButton)->Show();
            const size_t nSent = app.connection.sent.size();
            view.PlayAutomaticTurn();
            ASSERT_EQ(app.connection.sent.size(), nSent + 1);
            const std::vector<std::string> bodies = app.connection.Of(c.dwRequest);
            ASSERT_FALSE(bodies.empty());
            if (c.dwRequest == GR_CALL_PASS) {
                CallRecord yield{};
                ASSERT_EQ(bodies.back().size(), sizeof yield);
                std::memcpy(&yield, bodies.back().data(), sizeof yield);
                EXPECT_EQ(yield.nType, CALL_YIELD);
                EXPECT_EQ(yield.nChair, nOwn);
                EXPECT_EQ(yield.nYieldArg, 0);
            } else {
                OpenPlayRecord dark{};
                ASSERT_EQ(bodies.back().size(), sizeof dark);
                std::memcpy(&dark, bodies.back().data(), sizeof dark);
                EXPECT_EQ(dark.nChoice, PLAY_DARK);
                EXPECT_EQ(dark.nChair, nOwn);
            }
            EXPECT_EQ(view.GetAutomaticTurns(), 0);
            EXPECT_FALSE(view.IsAutoPlay());
            for (int nButton : c.shown)
                view.GetChoiceButton(nButton)->Hide();
        }
        EXPECT_TRUE(app.connection.Of(REQ_THROW_CARDS).empty());

        // Leading with more than one throw in hand: the smallest group goes out.
        SetOwnHand(view, nOwn, {5, 59, 10, 30});
        OwnTurnAfter(app, view, -1, {});
        view.PlayAutomaticTurn();
        auto throws = app.connection.Of(REQ_THROW_CARDS);
        ASSERT_EQ(throws.size(), 1u);
        const std::vector<int32_t> lead = ThrownIds(throws[0]);
        ASSERT_FALSE(lead.empty());
        for (int32_t id : lead)
            EXPECT_EQ(GetCardOrder(id, 1, 0), GetCardOrder(lead[0], 1, 0));
        for (int32_t id : {5, 59, 10, 30})
            EXPECT_GE(GetCardOrder(id, 1, 0), GetCardOrder(lead[0], 1, 0)) << id;
        // The first automatic turn of a game switched trustee on.
        EXPECT_TRUE(view.IsAutoPlay());
        EXPECT_EQ(view.GetAutomaticTurns(), 1);
        view.OnEvent(Event(view, 80000141));
        EXPECT_FALSE(view.IsAutoPlay()) << "the trustee button ends it";

        // A hand that is one throw goes out whole.
        SetOwnHand(view, nOwn, {5, 59});
        OwnTurnAfter(app, view, -1, {});
        view.PlayAutomaticTurn();
        throws = app.connection.Of(REQ_THROW_CARDS);
        ASSERT_EQ(throws.size(), 2u);
        EXPECT_EQ(ThrownIds(throws[1]), (std::vector<int32_t>{5, 59}));

        // Following without trustee: a pass.
        SetOwnHand(view, nOwn, {5, 10, 11, 12});
        OwnTurnAfter(app, view, 2, {4});
        view.PlayAutomaticTurn();
        EXPECT_EQ(app.connection.Of(REQ_PASS_CARDS).size(), 1u);
        EXPECT_TRUE(view.IsAutoPlay()) << "an automatic turn without trustee switches it on";

        // In trustee, after the other side's throw: beaten with the hint; after the own
        // side's: a pass.
        OwnTurnAfter(app, view, 2, {4});
        ASSERT_TRUE(view.IsAutoPlay());
        view.PlayAutomaticTurn();
        throws = app.connection.Of(REQ_THROW_CARDS);
        ASSERT_EQ(throws.size(), 3u);
        EXPECT_EQ(ThrownIds(throws[2]).size(), 1u);
        OwnTurnAfter(app, view, 3, {4});
        view.PlayAutomaticTurn();
        EXPECT_EQ(app.connection.Of(REQ_PASS_CARDS).size(), 2u);
        EXPECT_EQ(app.connection.Of(REQ_THROW_CARDS).size(), 3u);

        // Nothing for another chair's turn or a watcher.
        Table(app).Start.nCurrentChair = (nOwn + 1) % 5;
        view.PlayAutomaticTurn();
        app.bLookOn = TRUE;
        OwnTurnAfter(app, view, 2, {4});
        view.PlayAutomaticTurn();
        EXPECT_EQ(app.connection.Of(REQ_PASS_CARDS).size() + app.connection.Of(REQ_THROW_CARDS).size(), 5u);
    });
}

TEST_F(TableFlow, HintWalksTheBeatingCardsThenPasses)
{
    WithFlow([](FlowApp& app, CVkBrGameView& view) {
        const int nOwn = app.GetChairNO();
        SetOwnHand(view, nOwn, {9, 10, 11});
        // No throw on the table: the hint does nothing.
        OwnTurnAfter(app, view, -1, {});
        view.OnEvent(Event(view, 80000128));
        EXPECT_TRUE(SelectedIds(view).empty());

        OwnTurnAfter(app, view, 2, {4});
        std::vector<std::vector<int32_t>> offered;
        for (int i = 0; i < 4; ++i) {
            view.OnEvent(Event(view, 80000128));
            offered.push_back(SelectedIds(view));
            ASSERT_EQ(offered.back().size(), 1u) << i;
            EXPECT_TRUE(view.GetThrowButton()->IsInputEnabled()) << i;
        }
        // Each press offers the next card; past the last the walk starts again.
        EXPECT_NE(offered[0], offered[1]);
        EXPECT_NE(offered[1], offered[2]);
        EXPECT_EQ(offered[3], offered[0]);
        EXPECT_TRUE(app.connection.Of(REQ_PASS_CARDS).empty());

        // Another selection than the offered one brings the offer back.
        Select(view, {9, 10});
        view.OnEvent(Event(view, 80000128));
        EXPECT_EQ(SelectedIds(view), offered[3]);

        // Nothing beats the table: the hint passes.
        SetOwnHand(view, nOwn, {2, 3});
        OwnTurnAfter(app, view, 2, {53});
        view.OnEvent(Event(view, 80000128));
        EXPECT_EQ(app.connection.Of(REQ_PASS_CARDS).size(), 1u);
    });
}

TEST_F(TableFlow, ThrowsShowOnTheTableWithTheirBadge)
{
    WithFlow([](FlowApp& app, CVkBrGameView& view) {
        TableInfo& info = Table(app);
        info.Start.dwStatus = STATUS_THROWING;
        info.Start.nSpecialCard = 100;
        info.Start.nLandlordChair = 2;
        info.Start.nAllyChair = 4;
        for (int c = 0; c < 5; ++c)
            info.Start.nChairRole[c] = ROLE_HIDDEN;
        // Chair 1's face-down hand of five.
        for (int k = 0; k < 5; ++k) {
            CCardSprite* card = view.GetCardSprite(k);
            card->m_nChair = 1;
            card->m_nSeat = view.GetSeatOfChair(1);
            card->m_nState = CARD_STATE_HAND;
            card->m_nPosition = k;
        }
        // A throw with a hole between its ids: the positions follow the entries.
        CardsThrow record = ThrowOf(1, 0, {20, -1, 100});
        Notify(app, NOTIFY_CARDS_THROWN, record);
        int nThrown = 0;
        for (int k = 0; k < 5; ++k) {
            auto* card = static_cast<CVkBrCard*>(view.GetCardSprite(k));
            if (card->m_nState != CARD_STATE_THROWN)
                continue;
            ++nThrown;
            EXPECT_EQ(card->m_nGroupCount, 3);
            EXPECT_EQ(card->m_nPosition, card->m_nCardID == 20 ? 2 : 0);
            EXPECT_EQ(card->m_nBadgeCount, card->m_nPosition == 0 ? 3 : 0);
            EXPECT_EQ(card->m_bCalledCard != 0, card->m_nCardID == 100);
        }
        EXPECT_EQ(nThrown, 2);
        // The called card reveals every role at once.
        const int32_t roles[5] = {ROLE_OTHER, ROLE_OTHER, ROLE_LANDLORD, ROLE_OTHER, ROLE_ALLY};
        EXPECT_EQ(std::memcmp(info.Start.nChairRole, roles, sizeof roles), 0);
        // The next own turn clears the own old throw only; a new lead clears them all.
        CardsPass pass{};
        pass.nChairNO = 0;
        pass.nNextChair = 4;
        pass.bNewTrick = 1;
        Notify(app, NOTIFY_PLAYER_PASSED, pass);
        for (int k = 0; k < 5; ++k)
            EXPECT_NE(view.GetCardSprite(k)->m_nState, CARD_STATE_THROWN) << k;
        // A count beyond the 64 ids reads the 64 and no further.
        CardsThrow huge = ThrowOf(1, 0, {21});
        huge.Unite.nCardCount = 1000000;
        Notify(app, NOTIFY_CARDS_THROWN, huge);
        huge.Unite.nCardCount = -5;
        Notify(app, NOTIFY_CARDS_THROWN, huge);
    });
}

// Between games a chair's ready mark takes the place of its last throw: the finished round's
// cards leave the table when the chair starts again, the other chairs' stay; while a game runs
// a start notice moves no card.
TEST_F(TableFlow, AChairsReadyMarkBetweenGamesTakesThePlaceOfItsLastThrow)
{
    WithFlow([](FlowApp& app, CVkBrGameView& view) {
        // Chairs 1 and 3 each with a thrown card of the round just over.
        for (int k = 0; k < 2; ++k) {
            CCardSprite* card = view.GetCardSprite(k);
            card->m_nChair = k == 0 ? 1 : 3;
            card->m_nSeat = view.GetSeatOfChair(card->m_nChair);
            card->m_nState = CARD_STATE_THROWN;
            card->m_nCardID = 20 + k;
            card->Redraw();
        }
        auto started = [&](int nChair) {
            int32_t body[4] = {100 + nChair, 1001, 3, nChair};
            Notify(app, NOTIFY_PLAYER_STARTED, body);
        };
        started(1);
        EXPECT_NE(view.GetCardSprite(0)->m_nState, CARD_STATE_THROWN) << "chair 1's throw under its ready mark";
        EXPECT_EQ(view.GetCardSprite(1)->m_nState, CARD_STATE_THROWN) << "chair 3 has not started";
        PictureObject* pTip = view.GetBoardOfChair(1)->GetTipPicture();
        ASSERT_NE(pTip, nullptr);
        EXPECT_TRUE(pTip->IsShown()) << "the ready mark";
        app.SetGameRunning();
        started(3);
        EXPECT_EQ(view.GetCardSprite(1)->m_nState, CARD_STATE_THROWN);
    });
}

TEST_F(TableFlow, ThrowingStartsAtTheCurrentChairAndOffersTheOwnTurn)
{
    WithFlow([](FlowApp& app, CVkBrGameView& view) {
        const int nOwn = app.GetChairNO();
        SetOwnHand(view, nOwn, {5, 59, 10});
        TableInfo& info = Table(app);
        info.Start.dwStatus = 0x400001;
        info.Start.nCurrentChair = nOwn;
        info.Start.nThrowWait = 20;
        info.nLastThrowChair = -1;
        Notify(app, NOTIFY_THROWING_STARTED, int32_t{0});
        EXPECT_EQ(info.Start.dwStatus, 0x101u);
        EXPECT_EQ(view.GetClock()->GetValue(), 20);
        EXPECT_TRUE(view.GetBoardOfChair(nOwn)->IsActive());
        // Leading: the throw button only, disabled until a selection may be played.
        EXPECT_TRUE(view.GetThrowButton()->IsShown());
        EXPECT_FALSE(view.GetThrowButton()->IsInputEnabled());
        EXPECT_FALSE(view.GetPassButton()->IsShown());
        EXPECT_FALSE(view.GetHintButton()->IsShown());

        // Another chair's turn offers nothing; the passes show their tips on the boards.
        view.HidePlayButtons();
        CardsPass pass{};
        pass.nChairNO = 3;
        pass.nNextChair = 2;
        Notify(app, NOTIFY_PLAYER_PASSED, pass);
        EXPECT_FALSE(view.GetThrowButton()->IsShown());
        ASSERT_NE(view.GetBoardOfChair(3)->GetTipPicture(), nullptr);
        EXPECT_TRUE(view.GetBoardOfChair(3)->GetTipPicture()->IsShown());
        // The tip leaves with the chair's next turn.
        view.SetTurnChair(3, 20);
        EXPECT_FALSE(view.GetBoardOfChair(3)->GetTipPicture()->IsShown());
    });
}

// The own turn taken by the server (a pass or a throw for the chair) lowers the cards the
// player had raised; another chair's pass leaves them raised.
TEST_F(TableFlow, TheServersPlayForTheOwnChairLowersTheRaisedCards)
{
    WithFlow([](FlowApp& app, CVkBrGameView& view) {
        const int nOwn = app.GetChairNO();
        TableInfo& info = Table(app);
        info.Start.dwStatus = STATUS_THROWING;
        const auto raised = [&view] {
            int n = 0;
            for (int k = 0; k < CARD_SPRITE_COUNT; ++k)
                if (CCardSprite* card = view.GetCardSprite(k); card->m_nState == CARD_STATE_HAND && card->m_bSelected)
                    ++n;
            return n;
        };
        SetOwnHand(view, nOwn, {5, 59, 10, 64});
        Select(view, {59, 10});
        CardsPass pass{};
        pass.nChairNO = (nOwn + 1) % 5;
        pass.nNextChair = nOwn;
        Notify(app, NOTIFY_PLAYER_PASSED, pass);
        EXPECT_EQ(raised(), 2) << "another chair's pass";
        pass.nChairNO = nOwn;
        pass.nNextChair = (nOwn + 4) % 5;
        Notify(app, NOTIFY_PLAYER_PASSED, pass);
        EXPECT_EQ(raised(), 0) << "the own chair's pass";
        Select(view, {59, 10});
        Notify(app, NOTIFY_CARDS_THROWN, ThrowOf(nOwn, (nOwn + 4) % 5, {5}));
        EXPECT_EQ(raised(), 0) << "the own chair's throw of another card";
    });
}

TEST_F(TableFlow, APressOnTheBareTableEndsTrusteeAPressOnAButtonDoesNot)
{
    WithFlow([](FlowApp& app, CVkBrGameView& view) {
        view.OnAutoPlayStarted(app.GetChairNO());
        ASSERT_TRUE(view.IsAutoPlay());
        // A press on a button (the sort button here) leaves trustee on.
        view.ShowActionButtons(TRUE);
        view.Layout();
        Advance(50);
        Button* sort = view.GetSortButton(0);
        ASSERT_TRUE(sort->IsShown());
        const int nKind = view.GetSortKind();
        const LONG bx = static_cast<LONG>(sort->GetX());
        const LONG by = static_cast<LONG>(sort->GetY());
        PostMessageA(app.Hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(bx, by));
        Advance(50);
        PostMessageA(app.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(bx, by));
        PostMessageA(app.Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(bx, by));
        Advance(100);
        EXPECT_NE(view.GetSortKind(), nKind) << "the press reached the button";
        EXPECT_TRUE(view.IsAutoPlay());
        RECT rect{};
        GetMainGameRect(&rect);
        const LONG x = (rect.left + rect.right) / 2;
        const LONG y = rect.top + (rect.bottom - rect.top) / 3;
        PostMessageA(app.Hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        Advance(50);
        PostMessageA(app.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        PostMessageA(app.Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        Advance(100);
        EXPECT_FALSE(view.IsAutoPlay());
        // With trustee off the press is swallowed and changes nothing.
        PostMessageA(app.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        PostMessageA(app.Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        Advance(100);
        EXPECT_FALSE(view.IsAutoPlay());
    });
}

TEST_F(TableFlow, SummaryNamesAreEscapedAndFilledByTheirOwnBytes)
{
    WithFlow([](FlowApp& app, CVkBrGameView& view) {
        const char* names[5] = {"Bob<c=1>", "eighteen-bytes-abc", "nineteen-bytes-abcd", "four", "Ann"};
        std::string block(sizeof(TablePlayersHead) + 5 * sizeof(PlayerInfo), '\0');
        TablePlayersHead head{};
        head.nCount = 5;
        for (int c = 0; c < 5; ++c)
            head.nUserIDs[c] = 500 + c;
        std::memcpy(block.data(), &head, sizeof head);
        for (int c = 0; c < 5; ++c) {
            PlayerInfo info{};
            info.nUserID = 500 + c;
            info.nChairNO = c;
            std::strncpy(info.szUserName, names[c], sizeof info.szUserName - 1);
            std::memcpy(block.data() + sizeof head + c * sizeof info, &info, sizeof info);
        }
        ASSERT_TRUE(app.ApplyTablePlayers(reinterpret_cast<const BYTE*>(block.data()), static_cast<int>(block.size())));
        ASSERT_EQ(app.GetChairUserName(1), names[1]);

        VkBrGameResult result{};
        result.Base.nScoreDiffs[0] = 12;
        Notify(app, NOTIFY_GAME_DATA, result);
        const size_t blanks[5] = {11, 1, 0, 15, 16};
        const char* shown[5] = {"Bob#<c=1#>", names[1], names[2], names[3], names[4]};
        auto it = std::find(app.chat.begin(), app.chat.end(), " <c=0><size=14>===本局结束===\r\n");
        ASSERT_NE(it, app.chat.end());
        ++it;
        for (int c = 0; c < 5; ++c) {
            SCOPED_TRACE(c);
            const std::string colour = c == app.GetChairNO() ? "255" : "2302755";
            ASSERT_NE(it, app.chat.end());
            EXPECT_EQ(*it++, " <c=" + colour + ">[" + shown[c] + "]");
            for (size_t i = 0; i < blanks[c]; ++i)
                EXPECT_EQ(*it++, " ");
            EXPECT_EQ(*it++, "<c=" + colour + ">" + (c == 0 ? "+12" : "+0") + "分\r\n");
        }
        // An ordinary end for a player starts the ready clock 12 seconds later.
        EXPECT_FALSE(view.IsGameStarted());
        Advance(11000);
        EXPECT_EQ(view.GetReadyClock(), nullptr);
        Advance(1500);
        ASSERT_NE(view.GetReadyClock(), nullptr);
        EXPECT_TRUE(view.GetReadyClock()->IsShown());
    });
}

TEST_F(TableFlow, SortButtonsStartPressAndOneClockTick)
{
    WithFlow([](FlowApp& app, CVkBrGameView& view) {
        // Sorting by size toggles 1 and 4 and comes back to 1 from a count sort; by count
        // goes to 6, then toggles 6 and 5.
        const struct {
            DWORD dwEvent;
            int nKind;
        } steps[] = {{80000137, 4}, {80000137, 1}, {80000139, 6}, {80000139, 5}, {80000139, 6},
                     {80000137, 1}, {80000137, 4}, {80000139, 6}, {80000139, 5}, {80000137, 1}};
        for (const auto& s : steps) {
            view.OnEvent(Event(view, s.dwEvent));
            EXPECT_EQ(view.GetSortKind(), s.nKind) << s.dwEvent;
        }

        // A start press while the table plays only hides the button.
        Table(app).Start.dwStatus = 0x101;
        view.GetStartButton()->Show();
        view.OnEvent(Event(view, 80000004));
        EXPECT_FALSE(view.GetStartButton()->IsShown());
        EXPECT_TRUE(app.connection.Of(201160).empty());
        // Between games it asks the server to start.
        Table(app).Start.dwStatus = 0;
        view.OnEvent(Event(view, 80000004));
        EXPECT_EQ(app.connection.Of(201160).size(), 1u);

        // Starting the clock twice leaves one tick a second.
        Table(app).Start.dwStatus = 0x101;
        view.SetTurnChair(2, 30);
        view.StartClockTimer();
        view.StartClockTimer();
        Advance(3300);
        EXPECT_EQ(view.GetClock()->GetValue(), 27);
    });
}

TEST_F(TableFlow, VoicePhraseLockAndOpenPlayChoices)
{
    WithFlow([](FlowApp& app, CVkBrGameView& view) {
        ObjectEvent pick = Event(view, 80000163);
        pick.param1 = 7;
        view.OnEvent(pick);
        view.OnEvent(pick); // locked: ignored
        auto phrases = app.connection.Of(GR_VOICE_PHRASE);
        ASSERT_EQ(phrases.size(), 1u);
        EXPECT_EQ(phrases[0].size(), 8u);
        EXPECT_EQ(WordOf(phrases[0], 0), app.GetChairNO());
        EXPECT_EQ(WordOf(phrases[0], 1), 7);
        Advance(1600);
        // A watcher's pick sends nothing but locks the box as well.
        app.bLookOn = TRUE;
        view.OnEvent(pick);
        app.bLookOn = FALSE;
        view.OnEvent(pick);
        EXPECT_EQ(app.connection.Of(GR_VOICE_PHRASE).size(), 1u);
        Advance(1600);
        view.OnEvent(pick);
        EXPECT_EQ(app.connection.Of(GR_VOICE_PHRASE).size(), 2u);

        // The open and dark buttons of both pairs send the 24-byte choice.
        for (DWORD dwEvent : {80000158u, 80000159u, 80000160u, 80000161u})
            view.OnEvent(Event(view, dwEvent));
        const auto choices = app.connection.Of(GR_OPEN_PLAY);
        ASSERT_EQ(choices.size(), 4u);
        const int32_t expected[4] = {1, 2, 1, 2};
        for (int i = 0; i < 4; ++i) {
            OpenPlayRecord record{};
            record.nChoice = expected[i];
            record.nChair = app.GetChairNO();
            EXPECT_EQ(choices[i], std::string(reinterpret_cast<const char*>(&record), sizeof record)) << i;
        }
    });
}

TEST_F(TableFlow, DragOverTheOwnHandSelectsFromThePressedCardToTheEnd)
{
    WithFlow([](FlowApp& app, CVkBrGameView& view) {
        const int nOwn = app.GetChairNO();
        TableInfo& info = Table(app);
        info.Start.dwStatus = STATUS_THROWING;
        SetOwnHand(view, nOwn, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
        // The way into play gives the own cards their input back.
        for (int k = 0; k < 10; ++k)
            view.GetCardSprite(k)->EnableInput(TRUE);
        view.ArrangeChairCards(nOwn);
        Advance(50);
        const auto cardAt = [&view](int nPosition) { return HandCardAt(view, nPosition); };
        const auto positions = [&]() {
            std::vector<int> selected;
            for (int k = 0; k < CARD_SPRITE_COUNT; ++k)
                if (CCardSprite* c = view.GetCardSprite(k); c->m_nState == CARD_STATE_HAND && c->m_bSelected)
                    selected.push_back(c->m_nPosition);
            std::sort(selected.begin(), selected.end());
            return selected;
        };
        CCardSprite* left = cardAt(0);
        CCardSprite* right = cardAt(9);
        ASSERT_TRUE(left && right && cardAt(2));
        const bool bRising = left->GetX() < right->GetX();
        HWND hwnd = app.Hwnd();
        // Presses the card at position 2 on its visible strip, drags to `toX` in four moves and
        // releases there.
        const auto drag = [&](LONG toX) {
            CCardSprite* pressed = cardAt(2);
            const LONG x = static_cast<LONG>(bRising ? pressed->GetPicture()->GetLeft() + 3
                                                     : pressed->GetPicture()->GetRight() - 3);
            const LONG y = static_cast<LONG>(pressed->GetPicture()->GetY());
            PostMessageA(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
            Advance(30);
            PostMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
            Advance(30);
            EXPECT_TRUE(pressed->m_bDragMark);
            for (LONG step = 1; step <= 4; ++step) {
                PostMessageA(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + (toX - x) * step / 4, y));
                Advance(30);
            }
            PostMessageA(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(toX, y));
            Advance(50);
        };
        const auto beyond = [&](CCardSprite* end, bool bLow) {
            const bool bLeft = bLow == bRising;
            return static_cast<LONG>(bLeft ? end->GetPicture()->GetLeft() - 40 : end->GetPicture()->GetRight() + 40);
        };
        // Beyond the end of position 0: positions 0 to 2.
        drag(beyond(left, true));
        EXPECT_EQ(positions(), (std::vector<int>{0, 1, 2}));
        // Beyond the other end: from 2 to the highest position.
        view.UnselectAll();
        drag(beyond(right, false));
        EXPECT_EQ(positions(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9}));
    });
}

// Presses on five neighbouring cards of the own hand as real input: each move onto a card and
// its press and release come in one batch of window messages, as a quick pointer gives them,
// the five 250, 30 or 700 ms apart, from either end. Every press toggles its own card: the five
// rise, and the same clicks again lower them.
TEST_F(TableFlow, EveryQuickClickOnANeighbouringCardTogglesIt)
{
    WithFlow([](FlowApp& app, CVkBrGameView& view) {
        const int nOwn = app.GetChairNO();
        Table(app).Start.dwStatus = STATUS_THROWING;
        SetOwnHand(view, nOwn, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
        for (int k = 0; k < 18; ++k)
            view.GetCardSprite(k)->EnableInput(TRUE);
        view.ArrangeChairCards(nOwn);
        Advance(50);
        const auto cardAt = [&view](int nPosition) { return HandCardAt(view, nPosition); };
        ASSERT_TRUE(cardAt(0) && cardAt(17));
        // A higher position lies over its neighbour: a card shows its strip on the other side.
        const bool bRising = cardAt(0)->GetX() < cardAt(17)->GetX();
        ObjectModule* pObjects = view.GetModule();
        const auto clickPoint = [&](CCardSprite* pCard) {
            GameObject* pPicture = pCard->GetPicture();
            const LONG x = static_cast<LONG>(bRising ? pPicture->GetLeft() + 4 : pPicture->GetRight() - 4);
            const LONG y = static_cast<LONG>(pPicture->GetY());
            EXPECT_EQ(pObjects->HitTest(x, y), pPicture) << "the point is not on the card";
            return MAKELPARAM(x, y);
        };
        const auto raised = [&](int nFirst) {
            std::vector<int> positions;
            for (int k = 0; k < CARD_SPRITE_COUNT; ++k)
                if (CCardSprite* c = view.GetCardSprite(k); c->m_nState == CARD_STATE_HAND && c->m_bSelected)
                    positions.push_back(c->m_nPosition);
            std::sort(positions.begin(), positions.end());
            return positions == std::vector<int>{nFirst, nFirst + 1, nFirst + 2, nFirst + 3, nFirst + 4};
        };
        const struct {
            DWORD dwGapMs;
            bool bUpwards; // from the lowest position of the five
        } cases[] = {{250, true}, {250, false}, {30, true}, {700, false}};
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.dwGapMs) + (c.bUpwards ? " ms, upwards" : " ms, downwards"));
            view.UnselectAll();
            Advance(600);
            for (int pass = 0; pass < 2; ++pass) {
                for (int i = 0; i < 5; ++i) {
                    CCardSprite* pCard = cardAt(c.bUpwards ? 6 + i : 10 - i);
                    const LPARAM at = clickPoint(pCard);
                    PostMessageA(app.Hwnd(), WM_MOUSEMOVE, 0, at);
                    PostMessageA(app.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, at);
                    PostMessageA(app.Hwnd(), WM_LBUTTONUP, 0, at);
                    Advance(c.dwGapMs);
                }
                Advance(200);
                if (pass == 0)
                    EXPECT_TRUE(raised(6)) << "not all five rose";
                else
                    EXPECT_FALSE(raised(6)) << "the second clicks did not lower them";
                int nSelected = 0;
                for (int k = 0; k < CARD_SPRITE_COUNT; ++k)
                    nSelected += view.GetCardSprite(k)->m_bSelected ? 1 : 0;
                EXPECT_EQ(nSelected, pass == 0 ? 5 : 0);
            }
        }
    });
}
