// The gallery's start-up and leaving: the real client against the stand-in server and lobby on a
// private Xvfb, with the server's short waits and every round a whole series. The wait dialog
// while the server holds back its answer to the version check, the series' end (the
// settlement box, no countdown) and the table after its 确定, then in the next round the
// player's leave request over the table in play and the robots' refusals, and the
// lost-connection box once the server drops the player.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "framework/protocol/RequestIds.h"
#include "tests/standins/ClientFolder.h"
#include "tests/standins/EndToEndSession.h"
#include "tests/standins/GalleryKit.h"
#include "tests/support/TempFolder.h"

namespace {

using e2etest::Session;
using namespace gallerytest;

class GalleryStart : public GalleryTest {};

TEST_P(GalleryStart, TheWaitDialogTheSeriesEndALeaveRequestAndALostConnection)
{
    const std::string version = std::to_string(REQ_CHECK_VERSION);
    e2etest::SessionOptions options = OnThisScreen();
    options.controls = {"delay " + version + " 600000"};
    options.kind.robotSilver = 5000;
    options.serverArgs = {"--seed", "7"};
    Session s("Major=1\nMinor=0\nSilverMultiplier=1\nRobotsLetLeave=0\n", options);
    ASSERT_TRUE(s.ControlsTaken()) << s.Everything();
    Pictures pictures(screen, width, height);
    const TableGeometry& g = pictures.Geometry();
    const auto server = [&](const std::string& marker) { return Said(s, marker); };

    // The wait dialog, alone on the screen before the main window: its lit middle.
    ASSERT_NE(server("reply held id=" + version), "");
    ASSERT_TRUE(pictures.Take(
        "wait-dialog",
        [&](const XScreenshot& shown) {
            const auto lit = [](const Rgb& c) { return c[0] + c[1] + c[2] > 0; };
            return Count(shown, width / 2 - 100, height / 2 - 20, width / 2 + 100, height / 2 + 20, lit, 2) > 500 &&
                   !lit(shown.Rgb(5, 5)) && !lit(shown.Rgb(width - 5, height - 5));
        },
        30));
    s.server->Control("release " + version);
    ASSERT_NE(s.lobby->Wait("ready uid=11 frame="), "") << s.Everything();

    // The round, played for the player by the server's trustee and then his client's.
    std::optional<std::pair<int, int>> start;
    ASSERT_TRUE(
        screen.WaitForShot([&](const XScreenshot& shown) { return (start = FindStartButton(shown, g)).has_value(); },
                           {.seconds = 30, .what = "the start button"}))
        << screen.Failure();
    ASSERT_TRUE(pictures.Click(start->first, start->second));
    ASSERT_NE(server("round over places="), "");

    // The series' end: the settlement box, whose buttons close it, with nothing counting down.
    std::optional<BoxEdge> box;
    std::optional<XScreenshot> settled = pictures.Take(
        "series-end", [&](const XScreenshot& shown) { return (box = FindResultBox(shown, g)).has_value(); });
    ASSERT_TRUE(settled);
    EXPECT_FALSE(screen.WaitForShot(
        [&](const XScreenshot& shown) {
            return Differing(shown, *settled, box->left, box->y - 60, box->right, box->y) > 4;
        },
        {.seconds = 2, .what = "a change at the settlement box's foot"}))
        << "the series' end counts down";
    // Its 确定 closes it: the table between rounds, with the start button.
    ASSERT_TRUE(pictures.Click((box->left + box->right) / 2, box->y - 30));
    ASSERT_TRUE(pictures.Take("between-rounds", [&](const XScreenshot& shown) {
        return !FindResultBox(shown, g) && (start = FindStartButton(shown, g)).has_value();
    }));

    // The next round: the player asks to leave it (the title bar's close button), the
    // forced-exit box over the table in play.
    ASSERT_TRUE(pictures.Click(start->first, start->second));
    ASSERT_NE(server("round starts banker="), "");
    ASSERT_TRUE(screen.WaitForShot(
        [&](const XScreenshot& shown) { return Count(shown, 100, g.handRow, g.right, g.handRow + 1, Ivory) > 200; },
        {.seconds = 30, .what = "the dealt hand"}))
        << screen.Failure();
    const std::optional<XScreenshot> asked = AskToLeave(pictures, "leave-request");
    ASSERT_TRUE(asked);
    // The robots refuse (this room's never let a player go): the refusal comes as a chat line,
    // and the round plays on.
    ASSERT_NE(server("leave refused chair=0"), "");
    ASSERT_TRUE(pictures.Take("leave-refused", [&](const XScreenshot& shown) {
        return Differing(shown, *asked, g.right + 10, height / 2, width - 10, height - 60) > 50;
    }));

    // The server drops the player: the lost-connection box over the table in play, with its
    // crying face.
    s.server->Control("drop 0");
    ASSERT_NE(server("dropped chair=0"), "");
    ASSERT_TRUE(pictures.Take("lost-connection", [&](const XScreenshot& shown) {
        const std::optional<BoxEdge> lost = FindLightBox(shown, g, height / 4, height * 2 / 3, 250);
        return lost && Count(shown, lost->left, lost->y, lost->right, lost->y + 120, FaceYellow) > 150;
    }));
}

GALLERY_SIZES(GalleryStart);

} // namespace
