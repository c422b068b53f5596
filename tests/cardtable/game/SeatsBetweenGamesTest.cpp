// The start button and the slogan between games: beside the own figure above the small
// board, else at three quarters of the table's height; the view's corner enters the slogan's
// place and the figure's height line only. The change of table by the room's bits.

#include <gtest/gtest.h>

#include "cardtable/game/SeatsBetweenGames.h"
#include "engine/objects/Button.h"
#include "framework/protocol/ReplayRecords.h"
#include "framework/protocol/RequestIds.h"
#include "tests/cardtable/game/RoundScript.h"

namespace {

TEST(SeatsBetweenGamesTest, StartButtonAndSloganPlaces)
{
    struct Case {
        RECT view;
        bool bFigure;
        POINT button, slogan;
    } cases[] = {
        {{0, 0, 1000, 700}, false, {500, 525}, {500, 545}},
        {{0, 0, 1000, 700}, true, {627, 505}, {635, 525}},
        {{100, 50, 1101, 751}, false, {500, 525}, {600, 595}},
        {{100, 50, 1101, 751}, true, {627, 556}, {735, 626}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view.left);
        SCOPED_TRACE(c.bFigure);
        const StartButtonPlace place = PlaceStartButtonBetweenGames(c.view, 60, 40, c.bFigure);
        EXPECT_EQ(c.button.x, place.button.x);
        EXPECT_EQ(c.button.y, place.button.y);
        EXPECT_EQ(c.slogan.x, place.slogan.x);
        EXPECT_EQ(c.slogan.y, place.slogan.y);
    }
}

} // namespace

namespace {

using namespace roundtest;

class ChangeTableTest : public RoundFixture {};

TEST_F(ChangeTableTest, TheRoomsBitsChooseTheRequests)
{
    constexpr DWORD EV_CHANGE_TABLE = 80000101;
    struct Case {
        DWORD dwConfigs;
        std::vector<DWORD> sent;
        bool bStartShown;
    } cases[] = {
        {0x0, {}, true},
        // The framework sends the arranged start only in rooms that have bit 0x80 too.
        {0x2, {}, false},
        {0x82, {REQ_AUTO_START}, false},
        {0xC0, {REQ_CHANGE_TABLE}, true},
        {0x40, {}, true},
        // Tables the server arranges are never changed by the player.
        {0xC2, {REQ_AUTO_START}, false},
    };
    WithRound([&](RoundApp& app, CVkBrGameView& view) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.dwConfigs);
            ReplayTableRecord room{};
            room.nChairCount = 5;
            room.dwRoomConfigs = c.dwConfigs;
            app.SetRoomInfo(room);
            view.OnRoundEnd();
            app.connection.sent.clear();
            view.SendEvent({view.GetId(), EV_CHANGE_TABLE, 0, 0});
            std::vector<DWORD> sent;
            for (const SentRequest& r : app.connection.sent)
                sent.push_back(r.dwId);
            EXPECT_EQ(sent, c.sent);
            Button* pStart = view.GetStartButton();
            ASSERT_NE(pStart, nullptr);
            EXPECT_EQ(pStart->IsShown() != 0, c.bStartShown);
            // Between games the button stands at three quarters of the table's height.
            RECT rc{};
            view.GetRect(&rc);
            EXPECT_EQ(static_cast<int>(pStart->GetX()), (rc.right - rc.left) / 2);
            EXPECT_EQ(static_cast<int>(pStart->GetY()), 3 * (rc.bottom - rc.top) / 4);
        }
    });
}

} // namespace
