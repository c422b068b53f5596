/*
 * Plays the start of a round twice on the same clock value and compares what chair 0 receives:
 * without a seed the deals must differ, with one they must match. Each deal uses a new table and
 * link, so only the settings and the clock are shared.
 */
#include <gtest/gtest.h>

#include "cardtable/protocol/CardLayerIds.h"
#include "platform/win/Clock.h"
#include "standins/gameserver/TableRound.h"

#include <cstring>
#include <vector>

namespace {

// A table of five robots whose round starts at the first tick; it keeps what chair 0 is dealt.
class DealLink : public IRoundLink {
public:
    std::vector<RoundPeer> Peers() const override { return {RoundPeer{1, 20000, 0, false}}; }
    void Notify(uint32_t, uint32_t nId, const void* pBody, uint32_t nLength) override
    {
        // The size is checked before the copy, and only the first start counts: the banker is
        // added even to an empty hand, so dealt is no longer empty afterwards.
        if (nId == NOTIFY_GAME_START && nLength == sizeof(GameStartRecord) && dealt.empty()) {
            GameStartRecord start{};
            std::memcpy(&start, pBody, sizeof start);
            dealt.assign(start.nDealtCards, start.nDealtCards + start.nHandCount);
            dealt.push_back(start.nFirstChair);
        }
    }
    void Say(const std::string&) override {}
    PlayerInfo SeatInfo(int32_t) const override { return {}; }
    bool MayStartRound() const override { return true; }
    std::vector<int32_t> dealt; // chair 0's cards, then the banker
};

std::vector<int32_t> FirstDeal(const GameServerSettings& settings, const SteppedClock& clock)
{
    RoomConfig room;
    room.nRoomID = 307;
    for (int c = 0; c < ROOM_SEATS; ++c) {
        // Chair 0 gets user 20000, the same number Peers() reports.
        room.seats[c].nUserID = 20000 + c;
        room.seats[c].nChair = c;
        room.seats[c].bRobot = true;
    }
    DealLink link;
    CTableRound round(room, settings, link, [&clock] { return clock.Now(); });
    round.OnTick(clock.Now());
    EXPECT_TRUE(round.IsRunning());
    return link.dealt;
}

TEST(DealSeed, WithoutASeedTablesAtTheSameClockDealApartAndWithOneTheyRepeat)
{
    const SteppedClock clock(987654);
    GameServerSettings settings;
    const std::vector<int32_t> first = FirstDeal(settings, clock);
    // At least 42 cards and the banker, so the comparison below cannot rest on a deal that never
    // arrived.
    ASSERT_GE(first.size(), 43u);
    EXPECT_NE(FirstDeal(settings, clock), first) << "the clock gives the deal away";
    settings.bSeeded = true;
    settings.nSeed = 42;
    EXPECT_EQ(FirstDeal(settings, clock), FirstDeal(settings, clock));
}

} // namespace
