// The gallery's replay: a replay of vkbr's table written by the framework's recorder, played
// by `vkbr <file>` on a private Xvfb with no lobby or server. The replay panel waiting on the
// deal once loaded, playing once its play button is pressed (the players' chat lines come in
// their bubbles), paused by the same button, and at its end with the round's result.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "framework/protocol/NotifyIds.h"
#include "framework/protocol/TableNotices.h"
#include "tests/framework/replay/ReplayFixture.h"
#include "tests/standins/ClientFolder.h"
#include "tests/standins/GalleryKit.h"
#include "tests/standins/TableReplay.h"
#include "tests/support/ChildRun.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace gallerytest;

// The play button from the top left corner of the board's frame.
constexpr int kPlayDx = 28;
constexpr int kPlayDy = 22;

class GalleryReplay : public ReplayFixture, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(GalleryReplay, ThePanelPausedPlayingAndAtItsEnd)
{
    const auto [width, height] = GetParam();
    XTestScreen screen({.screenshots = true, .pointer = true});
    if (!screen.Missing().empty())
        GTEST_SKIP() << screen.Missing();
    qrwtest::TempFolder folder("gallery-replay");
    const std::filesystem::path replay = folder.File("round.lxrep");
    // The deal, the players' chat lines a while apart, then the result: long enough to be seen
    // playing and paused.
    Run(
        [&](ReplayApp& app, RecordingScene&, ObjectModule& objects) {
            std::vector<e2etest::ReplayEvent> events{e2etest::DealEvent(1500, app.GetChairNO())};
            for (int c = 0; c < 5; ++c) {
                PlayerStatusNotice line{};
                line.nUserID = 1000 + c;
                line.nChairNO = c;
                line.nKind = PLAYER_STATUS_CHAT;
                std::snprintf(line.szText, sizeof line.szText, "第%d句话\r\n", c + 1);
                events.push_back(e2etest::RecordedEvent(3000, NOTIFY_PLAYER_STATUS, line));
            }
            events.push_back(e2etest::ResultEvent(3000));
            e2etest::RecordTableReplay(app, objects, events, replay);
        },
        "22378|h|7|0|0|1001|12|2|0|0|Title", "vkbr", 0);
    ASSERT_TRUE(std::filesystem::exists(replay));
    ASSERT_TRUE(screen.Start(width, height)) << "Xvfb did not start";
    const std::filesystem::path program = e2etest::MakeProgramFolder(folder, "player");
    qrwtest::ChildRun vkbr({program.string(), replay.string()},
                           e2etest::OfflineClientOptions(folder, screen.Display()));
    Pictures pictures(screen, width, height);
    const TableGeometry& g = pictures.Geometry();

    // Loaded, the replay has played its first event, the deal, and waits on its board: the
    // board's gold frame above the middle of the felt, its play button at the left end.
    std::optional<std::pair<int, int>> frame;
    const auto board = [&](const XScreenshot& shown) {
        frame = FindRun(shown, 0, 60, g.right, height / 2, Gold, 400);
        return frame.has_value();
    };
    std::optional<XScreenshot> loaded = pictures.Take(
        "replay-loaded",
        [&](const XScreenshot& shown) {
            return board(shown) && Count(shown, 100, g.handRow, g.right, g.handRow + 1, Ivory) > 200;
        },
        30);
    ASSERT_TRUE(loaded);
    int left = frame->first, top = frame->second;
    while (left > 0 && Gold(loaded->Rgb(left - 1, top)))
        --left;
    const auto bar = [&](const XScreenshot& a, const XScreenshot& b) {
        return Differing(a, b, left, top, left + 600, top + 40);
    };
    ASSERT_TRUE(pictures.Click(left + kPlayDx, top + kPlayDy));

    // Playing: the progress bar moves on (its button turns to stop), the chat lines come.
    std::optional<XScreenshot> playing = pictures.Take("replay-playing", [&](const XScreenshot& shown) {
        return bar(shown, *loaded) > 20 && Count(shown, 0, 40, g.right, height, BubbleYellow, 2) > 20;
    });
    ASSERT_TRUE(playing);
    // Paused by the same button: the bar stands still, the round not at its end.
    ASSERT_TRUE(pictures.Click(left + kPlayDx, top + kPlayDy));
    std::optional<XScreenshot> paused = pictures.Take("replay-paused", [&](const XScreenshot& shown) {
        return bar(shown, *playing) > 20 && !FindResultBox(shown, g);
    });
    ASSERT_TRUE(paused);
    EXPECT_FALSE(screen.WaitForShot([&](const XScreenshot& shown) { return bar(shown, *paused) > 20; },
                                    {.seconds = 2, .what = "the paused bar moving"}))
        << "the paused replay plays on";
    // Played on to its end: the round's result box over the table.
    ASSERT_TRUE(pictures.Click(left + kPlayDx, top + kPlayDy));
    ASSERT_TRUE(pictures.Take(
        "replay-end", [&](const XScreenshot& shown) { return FindResultBox(shown, g).has_value(); }, 60));
}

GALLERY_SIZES(GalleryReplay);

} // namespace
