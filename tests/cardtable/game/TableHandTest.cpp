// The own hand on the table of the default skin: the sort modes 1, 4, 5 and 6 of a fixed
// hand with its rank badges, another chair's hand by card order, drag selection, the
// smallest group, the card counts beside the hands, the card-size properties by the view's
// width, and the view's selection and idle-table helpers.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "cardtable/cardgame/CardPlayerBoard.h"
#include "cardtable/game/VkBrCard.h"
#include "cardtable/game/VkBrPlayerBoard.h"
#include "cardtable/protocol/GameRecords.h"
#include "engine/core/GeometryBlock.h"
#include "engine/objects/NumberText.h"
#include "engine/objects/PictureObject.h"
#include "framework/protocol/RequestIds.h"
#include "rules/TableInfo.h"
#include "tests/cardtable/game/TableTestKit.h"

namespace {

using tabletest::ModeRect;
using tabletest::TableApp;
using tabletest::TableFixture;

class TableHandTest : public TableFixture {};

CVkBrCard* Card(CVkBrGameView& view, int i) { return dynamic_cast<CVkBrCard*>(view.GetCardSprite(i)); }

// Table sprites from `first` on take the ids into a chair's hand, in that array order.
void Deal(CVkBrGameView& view, int first, int nChair, const std::vector<int>& ids)
{
    for (size_t k = 0; k < ids.size(); ++k) {
        CVkBrCard* card = Card(view, first + static_cast<int>(k));
        card->m_nChair = nChair;
        card->m_nSeat = view.GetSeatOfChair(nChair);
        card->m_nState = CARD_STATE_HAND;
        card->m_nCardID = ids[k];
        card->m_bFaceUp = card->m_nSeat == 0;
        card->m_nPosition = static_cast<int>(k);
        card->m_nGroupCount = static_cast<int>(ids.size());
        card->Redraw();
    }
}

// A fresh table: every sprite in the pile, the table state reset (level rank 1).
void NewTable(CVkBrGameView& view, int nCalled)
{
    for (int i = 0; i < view.GetCardTotal(); ++i)
        view.GetCardSprite(i)->Reset();
    ResetTableInfo(view.GetTableInfo());
    view.GetTableInfo()->Start.nSpecialCard = nCalled;
}

// The own hand's ids by position.
std::vector<int> HandOrder(CVkBrGameView& view, int nChair)
{
    std::map<int, int> byPosition;
    for (int i = 0; i < view.GetCardTotal(); ++i) {
        CCardSprite* s = view.GetCardSprite(i);
        if (s->m_nChair == nChair && s->m_nState == CARD_STATE_HAND)
            byPosition[s->m_nPosition] = s->m_nCardID;
    }
    std::vector<int> ids;
    for (auto [position, id] : byPosition)
        ids.push_back(id);
    return ids;
}

// Card id -> badge count of the sprites with a badge.
std::map<int, int> Badges(CVkBrGameView& view)
{
    std::map<int, int> out;
    for (int i = 0; i < view.GetCardTotal(); ++i) {
        CVkBrCard* card = Card(view, i);
        if (card->m_nBadgeCount)
            out[card->m_nCardID] = card->m_nBadgeCount;
    }
    return out;
}

// 2s (0, 13), an ace (12), the small joker (52), two big jokers (215, 161), the called card
// 30 and another card of its face (84), three 5s (3, 57, 111) and a 7 (44).
const std::vector<int> kHand = {0, 13, 12, 52, 215, 30, 84, 3, 57, 111, 44, 161};
constexpr int CALLED = 30;

TEST_F(TableHandTest, SortModesOrderTheFixedHandAndBadgeEachRank)
{
    struct Case {
        int mode;
        std::vector<int> order;
        std::map<int, int> badges;
    } const cases[] = {
        // By size, highest first: the called card, card 215, then order and suit.
        {1,
         {30, 215, 161, 52, 13, 0, 12, 44, 84, 111, 3, 57},
         {{215, 2}, {52, 1}, {13, 2}, {12, 1}, {44, 1}, {84, 1}, {111, 3}}},
        {4,
         {3, 57, 111, 84, 44, 12, 0, 13, 52, 161, 215, 30},
         {{3, 3}, {84, 1}, {44, 1}, {12, 1}, {0, 2}, {52, 1}, {161, 2}}},
        // By count: the called card at an end of its own; equal keys keep the array order.
        {5,
         {30, 44, 12, 52, 84, 0, 13, 215, 161, 111, 3, 57},
         {{44, 1}, {12, 1}, {52, 1}, {84, 1}, {0, 2}, {215, 2}, {111, 3}}},
        {6,
         {3, 57, 111, 215, 161, 13, 0, 84, 52, 12, 44, 30},
         {{3, 3}, {215, 2}, {13, 2}, {84, 1}, {52, 1}, {12, 1}, {44, 1}}},
    };
    WithTable([&](TableApp& app, CVkBrGameView& view) {
        app.nChair = 2;
        view.SetRect(ModeRect(3));
        for (const Case& c : cases) {
            NewTable(view, CALLED);
            Deal(view, 0, 2, kHand);
            Deal(view, 20, 3, {5, 6}); // another hand: no badges
            // A throw keeps its badge; a card of another hand loses its stale one.
            CVkBrCard* thrown = Card(view, 30);
            thrown->m_nState = CARD_STATE_THROWN;
            thrown->m_nCardID = 100;
            thrown->m_nBadgeCount = 7;
            Card(view, 21)->m_nBadgeCount = 3;
            view.SortOwnHand(c.mode);
            EXPECT_EQ(HandOrder(view, 2), c.order) << c.mode;
            std::map<int, int> badges = c.badges;
            badges[100] = 7;
            EXPECT_EQ(Badges(view), badges) << c.mode;
            // Positions turn into places: the first card stands leftmost.
            for (int k = 0; k + 1 < static_cast<int>(kHand.size()); ++k) {
                CCardSprite* a = view.FindHandCard(2, c.order[k]);
                CCardSprite* b = view.FindHandCard(2, c.order[k + 1]);
                EXPECT_LT(a->GetX(), b->GetX()) << c.mode << " " << k;
            }
        }
    });
}

TEST_F(TableHandTest, ChairCardsByCardOrderLowestFirst)
{
    WithTable([&](TableApp& app, CVkBrGameView& view) {
        app.nChair = 0;
        view.SetRect(ModeRect(2));
        NewTable(view, -1);
        // A king, a 2 (level), a 4, the big joker and a closed card without id.
        Deal(view, 10, 1, {11, 0, 2, 53, -1});
        view.SortChairCards(1);
        EXPECT_EQ(HandOrder(view, 1), (std::vector<int>{-1, 2, 11, 0, 53}));
    });
}

TEST_F(TableHandTest, DragSelectsOrTakesBackTheMarkedCards)
{
    WithTable([&](TableApp& app, CVkBrGameView& view) {
        app.nChair = 1;
        view.SetRect(ModeRect(3));
        NewTable(view, -1);
        Deal(view, 0, 1, {3, 4, 5, 6, 7, 8});
        auto mark = [&](std::vector<bool> selected) {
            for (int i = 0; i < 4; ++i) {
                Card(view, i)->m_bDragMark = TRUE;
                Card(view, i)->m_bSelected = selected[i];
            }
        };
        auto selected = [&] {
            std::vector<bool> out;
            for (int i = 0; i < 6; ++i)
                out.push_back(Card(view, i)->m_bSelected);
            return out;
        };
        // Two of four selected: all four selected; four selected: all taken back.
        mark({true, false, true, false});
        view.OnDragSelect();
        EXPECT_EQ(selected(), (std::vector<bool>{true, true, true, true, false, false}));
        for (int i = 0; i < 4; ++i)
            EXPECT_FALSE(Card(view, i)->m_bDragMark) << i;
        mark({true, true, true, true});
        view.OnDragSelect();
        EXPECT_EQ(selected(), (std::vector<bool>{false, false, false, false, false, false}));
        // A marked card outside the own hand is left alone.
        Deal(view, 40, 2, {9});
        Card(view, 40)->m_bDragMark = TRUE;
        view.OnDragSelect();
        EXPECT_FALSE(Card(view, 40)->m_bSelected);
        EXPECT_TRUE(Card(view, 40)->m_bDragMark);
    });
}

TEST_F(TableHandTest, SmallestGroupTakesTheLowestOrderFromThreeUp)
{
    struct Case {
        const char* what;
        std::vector<int> hand;
        int called;
        std::vector<int> selected;
    } const cases[] = {
        // 3s are order 2, an 8 is order 8 (card 7), a 9 order 9 (card 8).
        {"the 9 before the 3s", {1, 55, 8, 62}, -1, {8, 62}},
        {"the 8 before the 9", {8, 7, 1}, -1, {7}},
        {"only 3s", {1, 55, 109}, -1, {1, 55, 109}},
        {"the called card alone counts as 23", {1, 30}, 30, {30}},
        {"the called card after every other value", {30, 53, 1}, 30, {53}},
        {"no cards", {}, -1, {}},
    };
    WithTable([&](TableApp& app, CVkBrGameView& view) {
        app.nChair = 4;
        view.SetRect(ModeRect(2));
        for (const Case& c : cases) {
            NewTable(view, c.called);
            Deal(view, 50, 4, c.hand);
            Deal(view, 0, 0, {2, 3}); // another hand is never selected
            view.SelectSmallestGroup();
            std::vector<int> selected;
            for (int i = 0; i < view.GetCardTotal(); ++i)
                if (view.GetCardSprite(i)->m_nState == CARD_STATE_HAND && view.GetCardSprite(i)->m_bSelected)
                    selected.push_back(view.GetCardSprite(i)->m_nCardID);
            EXPECT_EQ(selected, c.selected) << c.what;
        }
    });
}

TEST_F(TableHandTest, CardCountStandsBesideTheFirstCardOfEachSeat)
{
    WithTable([&](TableApp& app, CVkBrGameView& view) {
        app.nChair = 0;
        view.SetRect(ModeRect(3));
        NewTable(view, -1);
        for (int nChair = 0; nChair < 5; ++nChair) {
            Deal(view, nChair * 20, nChair, {1, 2, 3, 4, 5, 6, 7});
            CCardPlayerBoard* board = view.GetBoardOfChair(nChair);
            ASSERT_NE(board, nullptr);
            NumberText* count = board->GetCardCount();
            ASSERT_NE(count, nullptr);
            // The count is placed by the size of the text it shows before it takes the count.
            const int w = board->GetBoardWidth(), h = board->GetBoardHeight();
            view.UpdateHandCount(nChair);
            CCardSprite* anchor = view.GetCardSprite(nChair * 20);
            ASSERT_EQ(anchor->m_nPosition, 0);
            const double X = anchor->GetX(), Y = anchor->GetY(), Wc = anchor->GetWidth();
            double x = X, y = Y;
            if (nChair == 0)
                x = X - Wc / 2;
            else if (nChair == 1 || nChair == 4)
                x = X + w / 2, y = Y + Wc / 2 + h / 2 + 5 + h;
            else
                x = anchor->GetRight() + (anchor->GetRight() - anchor->GetLeft()) / 2 + 20;
            GeometryBlock g{};
            count->GetGeometry(&g);
            EXPECT_DOUBLE_EQ(g.x, static_cast<int>(x)) << nChair;
            EXPECT_DOUBLE_EQ(g.y, static_cast<int>(y)) << nChair;
            EXPECT_TRUE(count->IsShown()) << nChair;
            EXPECT_EQ(count->GetValue(), 7) << nChair;
            // Every card of the hand knows the hand's size.
            for (int i = 0; i < 7; ++i)
                EXPECT_EQ(view.GetCardSprite(nChair * 20 + i)->m_nGroupCount, 7);
        }
        // A count of 0 moves the count and hides it; a chair without cards changes nothing.
        CCardPlayerBoard* board = view.GetBoardOfChair(2);
        view.PlaceCardCount(2, 0);
        EXPECT_FALSE(board->GetCardCount()->IsShown());
        for (int i = 0; i < 7; ++i)
            view.GetCardSprite(40 + i)->Reset();
        view.PlaceCardCount(2, 5);
        EXPECT_FALSE(board->GetCardCount()->IsShown());
        view.PlaceCardCount(-1, 5);
        view.PlaceCardCount(9, 5);
    });
}

TEST_F(TableHandTest, CardSizePropertiesFollowTheViewWidth)
{
    struct Case {
        int w, h;
        int lw, lh, sw, sh;
    } const cases[] = {
        {800, 600, 50, 68, 50, 68},   {801, 300, 82, 110, 71, 96},   {1024, 700, 82, 110, 71, 96},
        {1200, 900, 82, 110, 71, 96}, {1201, 900, 98, 132, 82, 110}, {1500, 400, 98, 132, 82, 110},
    };
    WithTable([&](TableApp&, CVkBrGameView& view) {
        const int board = view.GetImageRef("PlayerBoardSmall", 0).height;
        ASSERT_GT(board, 0);
        for (const Case& c : cases) {
            view.SetRect(RECT{10, 20, 10 + c.w, 20 + c.h});
            EXPECT_EQ(view.GetIntProperty(50018), c.lw) << c.w;
            EXPECT_EQ(view.GetIntProperty(50019), c.lh) << c.w;
            EXPECT_EQ(view.GetIntProperty(50020), c.sw) << c.w;
            EXPECT_EQ(view.GetIntProperty(50021), c.sh) << c.w;
            EXPECT_EQ(view.GetIntProperty(50016), board) << c.w;
            EXPECT_EQ(view.GetIntProperty(50013), 0x408000);
            EXPECT_EQ(view.GetIntProperty(50014), 0xF67130);
            EXPECT_EQ(view.GetIntProperty(50015), 0x404040);
        }
    });
}

TEST_F(TableHandTest, SelectionHelpersTouchOnlyTheOwnHand)
{
    WithTable([&](TableApp& app, CVkBrGameView& view) {
        app.nChair = 0;
        view.SetRect(ModeRect(2));
        NewTable(view, -1);
        Deal(view, 0, 0, {10, 11, 12});
        Deal(view, 10, 1, {-1, -1});
        // Ids the own hand holds are selected, twice over for a repeated id; others skipped.
        const int32_t ids[] = {11, -1, 11, 12};
        view.SelectCards(ids, 4);
        EXPECT_FALSE(Card(view, 0)->m_bSelected);
        EXPECT_TRUE(Card(view, 1)->m_bSelected);
        EXPECT_TRUE(Card(view, 2)->m_bSelected);
        EXPECT_FALSE(Card(view, 10)->m_bSelected);
        // Unselecting leaves other hands and thrown cards as they are.
        Card(view, 10)->m_bSelected = TRUE;
        CVkBrCard* thrown = Card(view, 20);
        thrown->m_nChair = 0;
        thrown->m_nState = CARD_STATE_THROWN;
        thrown->m_bSelected = TRUE;
        Card(view, 1)->m_bFlying = TRUE;
        view.UnselectAll();
        EXPECT_FALSE(Card(view, 1)->m_bSelected || Card(view, 2)->m_bSelected);
        EXPECT_FALSE(Card(view, 1)->m_bFlying);
        EXPECT_TRUE(Card(view, 10)->m_bSelected);
        EXPECT_TRUE(thrown->m_bSelected);
    });
}

TEST_F(TableHandTest, IdleTableResetWaitsForTheEndOfTheGame)
{
    WithTable([&](TableApp& app, CVkBrGameView& view) {
        app.nChair = 0;
        view.SetRect(ModeRect(2));
        NewTable(view, -1);
        Deal(view, 0, 0, {10, 11});
        view.GetTableInfo()->Start.dwStatus = 0x101; // a game runs
        view.GetTableInfo()->Start.nBoutNO = 4;
        view.ResetIdleTable();
        EXPECT_EQ(view.GetTableInfo()->Start.nBoutNO, 4);
        EXPECT_EQ(view.CountCards(0, CARD_STATE_HAND), 2);
        view.GetTableInfo()->Start.dwStatus = 0;
        view.ResetIdleTable();
        EXPECT_EQ(view.GetTableInfo()->Start.nBoutNO, 0) << "the table state is reset";
    });
}

TEST_F(TableHandTest, OwnThrowRisesOverAHandOfMoreThan37Cards)
{
    WithTable([&](TableApp& app, CVkBrGameView& view) {
        app.nChair = 0;
        view.SetRect(ModeRect(3)); // 1024 x 700 at (5, 25): cards 82 x 110, margin 15
        for (int nHand : {37, 38, 64}) {
            NewTable(view, -1);
            std::vector<int> ids;
            for (int i = 0; i < nHand; ++i)
                ids.push_back(i);
            Deal(view, 0, 0, ids);
            CVkBrCard* thrown = Card(view, 100);
            thrown->m_nChair = 0;
            thrown->m_nSeat = 0;
            thrown->m_nState = CARD_STATE_THROWN;
            thrown->m_nCardID = 150;
            thrown->m_nPosition = 0;
            thrown->m_nGroupCount = 1;
            thrown->Redraw();
            const int e = nHand > 37 ? 110 / 3 + 10 : 0;
            EXPECT_DOUBLE_EQ(thrown->GetY(), 25 + 700 - 55 - 110 - e - 15 - 40) << nHand;
            EXPECT_DOUBLE_EQ(thrown->GetX(), 5 + 512) << nHand;
        }
    });
}

TEST_F(TableHandTest, GameRequestsGoThroughTheApplicationsConnection)
{
    WithTable([&](TableApp&, CVkBrGameView& view) {
        // No server here: the relay fails in the framework and its code comes back.
        EXPECT_EQ(view.SendGameRequest(GR_VOICE_PHRASE, 0, nullptr, 0), REPLY_DISCONNECTED);
        const int32_t body[3] = {1, 2, 3};
        EXPECT_EQ(view.SendGameRequest(GR_OPEN_PLAY, sizeof body, body, 0), REPLY_DISCONNECTED);
    });
}

TEST_F(TableHandTest, EveryCardTakesTheNewSizeModeAtTheLayout)
{
    WithTable([&](TableApp& app, CVkBrGameView& view) {
        app.nChair = 0;
        view.SetRect(ModeRect(2));
        NewTable(view, -1);
        Deal(view, 0, 0, {1, 2, 3});
        Deal(view, 10, 2, {-1, -1});
        for (int mode : {3, 4, 2}) {
            view.SetRect(ModeRect(mode));
            for (int i = 0; i < view.GetCardTotal(); ++i)
                ASSERT_EQ(view.GetCardSprite(i)->m_nSizeMode, mode) << i;
            // The hands are drawn again in the new sizes.
            EXPECT_DOUBLE_EQ(Card(view, 0)->GetPicture()->GetHeight(), mode == 4 ? 132 : mode == 3 ? 110 : 68);
            EXPECT_DOUBLE_EQ(Card(view, 10)->GetPicture()->GetHeight(), mode == 4 ? 110 : mode == 3 ? 96 : 68);
        }
    });
}

} // namespace

// The end of a round shows the remaining own hand face up: whatever the sprites' places in the
// table and the throws before, the hand lies in its rows again, each card one step right of the
// one before it and drawn over it.
TEST_F(TableHandTest, RemainingOwnHandLiesInRowsAfterTheRoundsEnd)
{
    WithTable([&](TableApp& app, CVkBrGameView& view) {
        app.nChair = 0;
        view.SetRect(ModeRect(3)); // cards 82 x 110, step 21
        for (int nHand : {43, 20}) {
            SCOPED_TRACE(nHand);
            NewTable(view, 7);
            // A dealt hand spread over the table's sprites (every fourth), ids out of order,
            // one card still selected and two thrown in the last trick.
            std::vector<int> ids;
            for (int i = 0; i < nHand + 2; ++i) {
                CVkBrCard* card = Card(view, i * 4);
                card->m_nChair = 0;
                card->m_nSeat = 0;
                card->m_nState = i < nHand ? CARD_STATE_HAND : CARD_STATE_THROWN;
                card->m_nCardID = (i * 37) % 216;
                card->m_bFaceUp = TRUE;
                card->m_nPosition = i < nHand ? nHand - 1 - i : i - nHand;
                card->m_nGroupCount = i < nHand ? nHand : 2;
                card->m_bSelected = i == 3;
                card->Redraw();
                if (i < nHand)
                    ids.push_back(card->m_nCardID);
            }
            std::reverse(ids.begin(), ids.end());
            ids.resize(UNITE_CARD_MAX, -1);
            view.SetHandCards(0, ids.data(), UNITE_CARD_MAX);
            view.ArrangeChairCards(0);

            std::map<int, CVkBrCard*> byPosition;
            for (int i = 0; i < view.GetCardTotal(); ++i)
                if (CVkBrCard* card = Card(view, i); card->m_nChair == 0 && card->m_nState == CARD_STATE_HAND)
                    byPosition[card->m_nPosition] = card;
            ASSERT_EQ(static_cast<int>(byPosition.size()), nHand);
            const int rows = nHand > 37 ? 2 : 1;
            const int span = rows == 1 ? nHand - 1 : 31;
            CVkBrCard* before = nullptr;
            ASSERT_EQ(byPosition.rbegin()->first, nHand - 1) << "positions 0 to n - 1";
            for (auto [i, card] : byPosition) {
                SCOPED_TRACE(i);
                const int row = rows == 2 && i < 32 ? 1 : 0;
                const int j = rows == 2 && i >= 32 ? i - 32 : i;
                const int y0 = 25 + 700 - 55 - 44;
                EXPECT_EQ(card->GetPicture()->GetWidth(), 82);
                EXPECT_EQ(card->GetPicture()->GetHeight(), 110);
                EXPECT_DOUBLE_EQ(card->GetX(), 5 + 512 + j * 21 - (span * 21 + 82) / 2 + 41);
                EXPECT_DOUBLE_EQ(card->GetY(), row ? static_cast<int>(y0 - 0.4 * 110) : y0);
                if (before) {
                    EXPECT_GT(card->GetPicture()->GetDepth(), before->GetPicture()->GetDepth());
                }
                before = card;
            }
        }
    });
}

// A client that comes to a round in play sees no header: the table shown again from the
// server's state shows the alert of a hand of 20 cards or fewer, and the count of a larger
// one; the same table state between rounds shows no alert.
TEST_F(TableHandTest, ARoundShownAgainShowsTheAlertsOfSmallHands)
{
    const struct {
        DWORD dwStatus;
        bool bAlert;
        const char* when;
    } cases[] = {{TS_PLAYING | TS_WAITING_THROW, true, "a round in play"}, {0, false, "between rounds"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        WithTable([&](TableApp& app, CVkBrGameView& view) {
            app.nChair = 0;
            view.SetRect(ModeRect(3));
            NewTable(view, -1);
            TableInfo* pInfo = view.GetTableInfo();
            pInfo->Start.dwStatus = c.dwStatus;
            // Own 22 cards, chair 1 five, chair 2 thirty; the rest in the pile.
            const int sizes[] = {22, 5, 30};
            int id = 0;
            for (int nChair = 0; nChair < 3; ++nChair)
                for (int k = 0; k < sizes[nChair]; ++k, ++id) {
                    CardRecord& record = pInfo->CardRecords[id];
                    record.nCardID = id;
                    record.nState = CARD_STATE_HAND;
                    record.nChairNO = nChair;
                    record.nThrowIndex = k;
                    record.nThrowCount = sizes[nChair];
                }
            ASSERT_FALSE(view.IsGameStarted());
            view.RefreshBoards();
            auto* small = dynamic_cast<CVkBrPlayerBoard*>(view.GetBoardOfChair(1));
            auto* large = dynamic_cast<CVkBrPlayerBoard*>(view.GetBoardOfChair(2));
            ASSERT_NE(small, nullptr);
            ASSERT_NE(large, nullptr);
            ASSERT_NE(small->GetAlert(), nullptr);
            EXPECT_EQ(c.bAlert, small->GetAlert()->IsShown()) << "five cards";
            EXPECT_FALSE(large->GetAlert()->IsShown()) << "thirty cards";
            ASSERT_NE(large->GetCardCount(), nullptr);
            EXPECT_TRUE(large->GetCardCount()->IsShown());
            EXPECT_EQ(30, large->GetCardCount()->GetValue());
        });
    }
}

// A hand of 20 cards or fewer shows its alert while a round runs; once the round is over the
// alerts stay hidden, also when a new layout arranges the hands again: after a summary that
// starts the ready clock as after one that opens the result box (the series' end).
TEST_F(TableHandTest, HandAlertsStayHiddenBetweenRounds)
{
    const struct {
        int nEndFlag;
        const char* ending;
    } endings[] = {{0, "the ready clock"}, {1, "the result box"}};
    for (const auto& end : endings) {
        SCOPED_TRACE(end.ending);
        WithTable([&](TableApp& app, CVkBrGameView& view) {
            app.nChair = 0;
            view.SetRect(ModeRect(3));
            view.ShowGameHeader(); // a round runs; its deal is over at once
            view.DealAllAtOnce();
            NewTable(view, -1);
            ASSERT_TRUE(view.IsGameStarted());
            ASSERT_FALSE(view.IsDealing());
            Deal(view, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22});
            Deal(view, 30, 1, {-1, -1, -1, -1, -1});
            auto* board = dynamic_cast<CVkBrPlayerBoard*>(view.GetBoardOfChair(1));
            ASSERT_NE(board, nullptr);
            PictureObject* alert = board->GetAlert();
            ASSERT_NE(alert, nullptr);
            view.ArrangeChairCards(1);
            EXPECT_TRUE(alert->IsShown()) << "five cards left during the round";
            EXPECT_FALSE(dynamic_cast<CVkBrPlayerBoard*>(view.GetBoardOfChair(0))->GetAlert()->IsShown()) << "22 cards";
            app.GetVkBrGameData().GetGameDataBlock()->nEndFlag = end.nEndFlag;
            view.ShowRoundSummary();
            EXPECT_FALSE(alert->IsShown());
            view.SetRect(ModeRect(4));
            EXPECT_FALSE(alert->IsShown()) << "the layout after the round";
            view.SetRect(ModeRect(3));
            EXPECT_FALSE(alert->IsShown()) << "the layout of the restored window";
        });
    }
}
