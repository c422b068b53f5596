// Seats and chairs of the table view for every own chair, the neighbours of a chair, and the
// queries of the own hand: its order by hand position, the selected cards, the counts, the
// sort of card ids, the ranks and the hand card of a closed hand; the start button's place.

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "cardtable/cardgame/CardSprite.h"
#include "engine/objects/Button.h"
#include "tests/cardtable/game/TableTestKit.h"

namespace {

using tabletest::TableApp;
using tabletest::TableFixture;

class TableSeatsTest : public TableFixture {};

// Puts table sprite i in a chair's hand at that position.
CCardSprite* Deal(CVkBrGameView& view, int i, int nChair, int nCardID, int nPosition)
{
    CCardSprite* pCard = view.GetCardSprite(i);
    pCard->m_nChair = nChair;
    pCard->m_nState = CARD_STATE_HAND;
    pCard->m_nCardID = nCardID;
    pCard->m_nPosition = nPosition;
    pCard->m_bSelected = FALSE;
    return pCard;
}

// Every table sprite back to an empty card in the pile.
void ClearSprites(CVkBrGameView& view)
{
    for (int i = 0; i < view.GetCardTotal(); ++i)
        view.GetCardSprite(i)->Reset();
}

TEST_F(TableSeatsTest, SeatAndChairBothWaysForEveryOwnChair)
{
    WithTable([](TableApp& app, CVkBrGameView& view) {
        for (int nOwn = 0; nOwn < 5; ++nOwn) {
            app.nChair = nOwn;
            for (int nSeat = 0; nSeat < 5; ++nSeat) {
                const int nChair = (nOwn + nSeat) % 5;
                EXPECT_EQ(view.GetChairAtSeat(nSeat), nChair) << nOwn << " " << nSeat;
                EXPECT_EQ(view.GetSeatOfChair(nChair), nSeat) << nOwn << " " << nSeat;
            }
            for (int nOutside : {-1, 5, 7, 100}) {
                EXPECT_EQ(view.GetSeatOfChair(nOutside), -1) << nOwn << " " << nOutside;
                EXPECT_EQ(view.GetChairAtSeat(nOutside), -1) << nOwn << " " << nOutside;
                EXPECT_FALSE(view.IsSeatCharacterShown(nOutside));
                EXPECT_EQ(view.GetBoardOfChair(nOutside), nullptr);
            }
        }
        // Chair words from outside at the ends of the int range step without overflow.
        for (int nOwn : {INT_MAX, INT_MIN}) {
            app.nChair = nOwn;
            EXPECT_EQ(view.GetSeatOfChair(nOwn), 0);
            for (int nChair : {0, 4, INT_MAX, INT_MIN}) {
                EXPECT_GE(view.GetSeatOfChair(nChair), -1);
                EXPECT_LT(view.GetSeatOfChair(nChair), 5);
            }
            for (int nSeat = 0; nSeat < 5; ++nSeat)
                EXPECT_LT(view.GetChairAtSeat(nSeat), 5);
        }
        EXPECT_EQ(view.GetNextChair(INT_MAX), static_cast<int>((int64_t{INT_MAX} + 1) % 5));
        EXPECT_EQ(view.GetPrevChair(INT_MAX), static_cast<int>((int64_t{INT_MAX} + 4) % 5));
        app.nChair = 3;
        const std::vector<int> shown = {3, 4, 0, 1, 2};
        for (int nSeat = 0; nSeat < 5; ++nSeat)
            EXPECT_EQ(view.GetChairAtSeat(nSeat), shown[nSeat]);
        EXPECT_EQ(view.GetPrevChair(0), 4);
        EXPECT_EQ(view.GetPrevChair(3), 2);
        EXPECT_EQ(view.GetNextChair(4), 0);
        EXPECT_EQ(view.GetNextChair(1), 2);
    });
}

TEST_F(TableSeatsTest, OwnHandInHandOrderSelectedAndCounted)
{
    WithTable([](TableApp& app, CVkBrGameView& view) {
        app.nChair = 2;
        ClearSprites(view);
        // The own hand at positions 0..9 in scattered sprite order; two other chairs' cards.
        const int kSprites[10] = {40, 3, 17, 90, 5, 60, 8, 120, 33, 2};
        for (int nPos = 0; nPos < 10; ++nPos)
            Deal(view, kSprites[nPos], 2, 100 + nPos, nPos);
        Deal(view, 200, 1, 7, 0);
        Deal(view, 201, 4, -1, 0);
        CCardSprite* pThrown = Deal(view, 202, 2, 77, 10);
        pThrown->m_nState = CARD_STATE_THROWN;
        view.GetCardSprite(kSprites[2])->m_bSelected = TRUE;
        view.GetCardSprite(kSprites[7])->m_bSelected = TRUE;

        std::vector<int32_t> ids(64, -1);
        ASSERT_EQ(view.GetOwnHandCards(ids.data()), 10);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(ids[i], 109 - i) << "highest position first";
        EXPECT_EQ(ids[10], -1) << "the rest stays as the caller filled it";

        std::vector<int32_t> selected(64, -1);
        ASSERT_EQ(view.GetSelectedCards(selected.data()), 2);
        EXPECT_EQ(selected[0], 107);
        EXPECT_EQ(selected[1], 102);

        EXPECT_EQ(view.CountCards(-1, CARD_STATE_HAND), 12);
        EXPECT_EQ(view.CountCards(2, CARD_STATE_HAND), 10);
        EXPECT_EQ(view.CountCards(2, CARD_STATE_THROWN), 1);
        EXPECT_EQ(view.CountCards(3, CARD_STATE_HAND), 0);
        EXPECT_FALSE(view.IsOwnHandLarge());

        // A closed hand answers with its first in-hand sprite; a known card with its own.
        EXPECT_EQ(view.FindHandCard(4, 55), view.GetCardSprite(201));
        EXPECT_EQ(view.FindHandCard(2, 105), view.GetCardSprite(kSprites[5]));
        EXPECT_EQ(view.FindHandCard(3, 1), nullptr);
        EXPECT_EQ(view.FindCardSprite(77), pThrown);
        EXPECT_EQ(view.FindCardSprite(999), nullptr);

        // Watching from another chair: none of these are the own hand.
        app.nChair = 0;
        std::vector<int32_t> none(64, -1);
        EXPECT_EQ(view.GetOwnHandCards(none.data()), 0);
        EXPECT_EQ(none[0], -1);
    });
}

TEST_F(TableSeatsTest, ThirtyEightCardsMakeALargeHand)
{
    WithTable([](TableApp& app, CVkBrGameView& view) {
        app.nChair = 0;
        ClearSprites(view);
        for (int i = 0; i < 37; ++i)
            Deal(view, i, 0, i, i);
        EXPECT_FALSE(view.IsOwnHandLarge());
        Deal(view, 37, 0, 37, 37);
        EXPECT_TRUE(view.IsOwnHandLarge());
    });
}

TEST_F(TableSeatsTest, SortCardIdsAndRankCounts)
{
    WithTable([](TableApp& app, CVkBrGameView& view) {
        // Ids of deck 0: 52 the small joker, 53 the big one, 0 a two (the level card), 2 a
        // four; 54 + x is the same card of deck 1.
        struct Case {
            std::vector<int32_t> in;
            std::vector<int32_t> out;
            int valid;
        };
        const Case kCases[] = {
            {{52, 0, 53}, {53, 52, 0}, 3},
            {{0, 54}, {54, 0}, 2},
            {{0, 2}, {0, 2}, 2},
            {{2, -1, 53}, {53, 2, -1}, 2},
            {{-1, -1}, {-1, -1}, 0},
            {{}, {}, 0},
            // Ids naming no card, as a damaged block can carry them, are dropped like -1.
            {{INT32_MAX, 2, 216, INT32_MIN, 215}, {215, 2, -1, -1, -1}, 2},
        };
        for (const Case& c : kCases) {
            std::vector<int32_t> ids = c.in;
            EXPECT_EQ(view.SortCardIds(ids.data(), static_cast<int>(ids.size())), c.valid);
            EXPECT_EQ(ids, c.out);
        }

        app.nChair = 1;
        ClearSprites(view);
        Deal(view, 0, 1, 52, 0);
        Deal(view, 1, 1, 53, 1);
        Deal(view, 2, 1, 106, 2); // the small joker of deck 1
        Deal(view, 3, 1, 1, 3);
        std::vector<int32_t> counters(16, 9);
        EXPECT_EQ(view.GetOwnRankCounts(counters.data(), 16), 4);
        EXPECT_EQ(counters[14], 2);
        EXPECT_EQ(counters[15], 1);
        EXPECT_EQ(counters[2], 1);
        EXPECT_EQ(counters[0], 0);
    });
}

TEST_F(TableSeatsTest, StartButtonBelowTheCentreOrBesideTheFigure)
{
    WithTable([](TableApp& app, CVkBrGameView& view) {
        app.nChair = 0;
        view.SetRect(RECT{0, 0, 1000, 700});
        Button* pStart = view.GetStartButton();
        ASSERT_NE(pStart, nullptr);
        view.PlaceStartButton();
        EXPECT_EQ(pStart->GetX(), 500);
        EXPECT_EQ(pStart->GetY(), 525);
    });
}

} // namespace
