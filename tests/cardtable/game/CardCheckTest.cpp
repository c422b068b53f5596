// The own hand checked against the server's deal: nothing changes when they agree; a
// missing own card is taken back from the previous chair and a surplus one handed to it;
// counts that still differ leave the hands as they are, with the error line only for the
// own chair.

#include <gtest/gtest.h>

#include "cardtable/game/CardCheck.h"

namespace {

constexpr int kOwn = 1;
constexpr int kPrev = 0;

// A deal: card i to chair owners[i] (216 entries), and the view's cards the same.
struct Deal {
    CardCheckNotice notice{};
    std::vector<CheckedCard> cards;

    Deal()
    {
        for (int i = 0; i < VKBR_CARDS; ++i) {
            const int nChair = i % VKBR_CHAIRS;
            notice.cards[i] = {i, 0, nChair};
            cards.push_back({nChair == kOwn ? i : -1, nChair, 1});
        }
    }
};

TEST(CardCheckTest, AnAgreeingHandIsLeftAlone)
{
    Deal deal;
    const std::vector<CheckedCard> before = deal.cards;
    const CardCheckReport report = RepairOwnHand(deal.notice, kOwn, kPrev, deal.cards);
    EXPECT_TRUE(report.log.empty());
    EXPECT_FALSE(report.bRepaired);
    EXPECT_FALSE(report.bRearrange);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(before[i].nChange, deal.cards[i].nChange);
}

TEST(CardCheckTest, AWrongOwnCardGoesBackAndTheListedOneComes)
{
    Deal deal;
    // The view shows the own card 6 as card 200, which the server gives chair 0.
    deal.cards[6].nCardID = 200;
    const CardCheckReport report = RepairOwnHand(deal.notice, kOwn, kPrev, deal.cards);
    EXPECT_EQ((std::vector<std::string>{"check card not same, updata!"}), report.log);
    EXPECT_TRUE(report.bRepaired);
    EXPECT_TRUE(report.bRearrange);
    // The surplus sprite went to chair 0 hidden; card 6 came from chair 0's first card.
    EXPECT_EQ(CARD_CHECK_TO_PREVIOUS, deal.cards[6].nChange);
    EXPECT_EQ(-1, deal.cards[6].nCardID);
    EXPECT_EQ(kPrev, deal.cards[6].nChair);
    EXPECT_EQ(CARD_CHECK_TAKEN, deal.cards[0].nChange);
    EXPECT_EQ(6, deal.cards[0].nCardID);
    EXPECT_EQ(kOwn, deal.cards[0].nChair);
}

TEST(CardCheckTest, CountsThatStillDifferLeaveTheHands)
{
    struct Case {
        const char* name;
        int nMovedSprite; // a sprite shown hidden at chair 3 in the view
        bool bPrevHandEmpty;
        std::vector<std::string> log;
    } cases[] = {
        // Chair 2's card shown at chair 3: the first differing chair is not the own one.
        {"other chair", 2, false, {"check card not same, updata!"}},
        // An own card shown at chair 3 is taken from the previous chair, which is then short.
        {"previous chair short", 1, false, {"check card not same, updata!"}},
        // The previous chair has nothing in hand to give: the own chair stays short.
        {"own chair short", 1, true, {"check card not same, updata!", "check card not same, updata err [42--43]!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Deal deal;
        deal.cards[c.nMovedSprite].nChair = 3;
        deal.cards[c.nMovedSprite].nCardID = -1;
        if (c.bPrevHandEmpty)
            for (CheckedCard& card : deal.cards)
                if (card.nChair == kPrev)
                    card.nState = 2;
        const CardCheckReport report = RepairOwnHand(deal.notice, kOwn, kPrev, deal.cards);
        EXPECT_EQ(c.log, report.log);
        EXPECT_FALSE(report.bRearrange);
    }
}

TEST(CardCheckTest, ChairsAndCardsOutsideTheTableAreNotTaken)
{
    Deal deal;
    deal.notice.cards[10].nChairNO = 7;     // chair 0's record names no chair
    deal.notice.cards[11] = {999, 0, kOwn}; // an own record outside the deck
    deal.cards[10].nChair = -3;
    const CardCheckReport report = RepairOwnHand(deal.notice, kOwn, kPrev, deal.cards);
    for (const CheckedCard& card : deal.cards)
        EXPECT_NE(999, card.nCardID);
    EXPECT_FALSE(report.bRearrange);
    EXPECT_TRUE(RepairOwnHand(deal.notice, 5, kPrev, deal.cards).log.empty());
    EXPECT_TRUE(RepairOwnHand(deal.notice, kOwn, -1, deal.cards).log.empty());
}

} // namespace
