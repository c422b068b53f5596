// The gallery's match: the real client in a match room of the stand-in server and lobby on a
// private Xvfb. The sign-up prompt with its button, which the player presses; the match
// list in the side column once the match begins and the player is at its table; the round
// played there (the server plays the idle chair); the match's result board over the table, and
// the match's closing notice with its link.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/standins/ClientFolder.h"
#include "tests/standins/EndToEndSession.h"
#include "tests/standins/GalleryKit.h"
#include "tests/support/TempFolder.h"

namespace {

using e2etest::Session;
using namespace gallerytest;

class GalleryMatch : public GalleryTest {};

TEST_P(GalleryMatch, TheSignUpTheMatchListAndTheResultBoard)
{
    e2etest::SessionOptions options = OnThisScreen("[Test]\r\nIsMatch=1\r\n");
    options.kind.match =
        "Seconds=3\nPlace=1\nAward=3\nAwardName=金杯\nOver=比赛结束，请查看成绩|http://127.0.0.1:1/result\n";
    options.serverArgs = {"--seed", "7"};
    Session s("Major=1\nMinor=0\n", options);
    ASSERT_NE(s.lobby->Wait("ready uid=11 frame="), "") << s.Everything();
    Pictures pictures(screen, width, height);
    const TableGeometry& g = pictures.Geometry();
    const auto server = [&](const std::string& marker) { return Said(s, marker); };

    // Not signed up: the prompt and its sign-up button.
    std::optional<std::pair<int, int>> button;
    ASSERT_TRUE(pictures.Take(
        "match-sign-up",
        [&](const XScreenshot& shown) { return (button = e2etest::FindSignUpButton(shown)).has_value(); }, 30));
    ASSERT_TRUE(pictures.Click(button->first, button->second));
    ASSERT_NE(server("match signed up"), "");
    ASSERT_NE(server("match begins"), "");

    // At the match's table: the round, with the match list in the side column (its dark green
    // head where the advert page stood).
    ASSERT_NE(server("match round starts round=1"), "");
    ASSERT_TRUE(pictures.Take(
        "match-round",
        [&](const XScreenshot& shown) {
            const int head = (width - 20 - g.right) / 2 * 50;
            return Count(shown, 100, g.handRow, g.right, g.handRow + 1, Ivory) > 200 &&
                   Count(shown, g.right + 10, 50, width - 10, 150, Felt, 2) > head / 2;
        },
        30));

    // Nobody clicks: the server plays the idle chair to the round's end; the result board
    // comes over the table with its 领奖 button, then the match's closing notice with its link.
    ASSERT_NE(server("match round over round=1"), "");
    ASSERT_TRUE(pictures.Take(
        "match-result",
        [&](const XScreenshot& shown) {
            return FindFace(shown, 0, height / 2, g.right, height * 9 / 10, ButtonOrange, 60, 110).has_value();
        },
        30));
    ASSERT_NE(server("match over"), "");
    ASSERT_TRUE(pictures.Take(
        "match-over",
        [&](const XScreenshot& shown) { return FindLightBox(shown, g, height / 4, height * 2 / 3, 250).has_value(); },
        30));
}

GALLERY_SIZES(GalleryMatch);

} // namespace
