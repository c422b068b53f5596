#include <gtest/gtest.h>

#include "RulesTestUtil.h"

namespace {

class BidTable : public CCardGameTable {
public:
    explicit BidTable(DWORD options)
        : CCardGameTable(-1, -1, 1, 5, options, 0, 3, 216, 4, 64, 0, 0, 0, 0, nullptr, 30, 4, 2, 400, 0, 100,
                         DefaultCardRank, DefaultCardSuit, DefaultCardNumber, DefaultCardScore, DefaultCardOrder,
                         DefaultRankOrder)
    {
    }
    int32_t CurrentBid() const { return m_nCurrentBid; }

    // One bid per chair from chair 0 up; 0 is a pass. Returns whether the bidding ended.
    BOOL BidRound(const int32_t (&bids)[5])
    {
        BOOL done = FALSE;
        for (int32_t c = 0; c < 5; ++c) {
            CardsBid bid{};
            bid.nChairNO = c;
            bid.bPass = bids[c] == 0 ? 1 : 0;
            bid.nBid = bids[c];
            EXPECT_TRUE(OnCallBid(&bid, &done));
        }
        return done;
    }
};

TEST(CardLayerBids, EverybodyPassingTakesTheDefaultBid)
{
    BidTable table(TO_BID_ROUND);
    int32_t banker = table.GetBankerChair();
    EXPECT_EQ(table.CurrentBid(), 100);
    EXPECT_TRUE(table.BidRound({0, 0, 0, 0, 0}));
    EXPECT_EQ(table.CurrentBid(), 100);
    EXPECT_EQ(table.GetBankerChair(), banker);
}

TEST(CardLayerBids, LowestBidMode)
{
    BidTable round(TO_BID_ROUND | TO_BID_LOWEST);
    EXPECT_TRUE(round.BidRound({150, 0, 80, 60, 0}));
    EXPECT_EQ(round.CurrentBid(), 60); // at most the current bid, scanned from the first
    EXPECT_EQ(round.GetBankerChair(), 3);

    BidTable atOnce(TO_BID_LOWEST);
    BOOL done = FALSE;
    CardsBid zero{};
    zero.nChairNO = 2;
    zero.nBid = 0;
    EXPECT_TRUE(atOnce.OnCallBid(&zero, &done));
    EXPECT_TRUE(done); // at most the lowest bid ends the bidding at once
    EXPECT_EQ(atOnce.GetBankerChair(), 2);
    EXPECT_EQ(atOnce.CurrentBid(), 0);
}

} // namespace
