// The start button and the slogan between games: beside the own figure above the small
// board, else at three quarters of the table's height; the view's corner enters the slogan's
// place and the figure's height line only.

#include <gtest/gtest.h>

#include "cardtable/game/SeatsBetweenGames.h"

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
