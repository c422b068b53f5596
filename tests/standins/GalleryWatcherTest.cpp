// The gallery's watcher: a client that watches chair 0, which a robot plays, while the cards
// are thrown; the ask-to-see button stands at the lower left of the table, drawn over it.

#include <gtest/gtest.h>

#include <string>

#include "tests/standins/ClientFolder.h"
#include "tests/standins/EndToEndSession.h"
#include "tests/standins/GalleryKit.h"
#include "tests/support/TempFolder.h"

namespace {

using e2etest::MakeProgramFolder;
using e2etest::Session;
using namespace gallerytest;

class GalleryWatcher : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(GalleryWatcher, TheAskToSeeButtonWhileCardsAreThrown)
{
    const auto [width, height] = GetParam();
    XTestScreen screen({.screenshots = true});
    if (!screen.Missing().empty())
        GTEST_SKIP() << screen.Missing();
    ASSERT_TRUE(screen.Start(width, height)) << "Xvfb did not start";
    WebContent web;
    ASSERT_TRUE(web.Serving()) << "the web content server did not start";
    qrwtest::TempFolder folder("gallery-watcher");
    Session s("Major=1\nMinor=0\n",
              {.bStay = true,
               .env = {"DISPLAY=" + screen.Display(), "SDL_VIDEODRIVER=x11", "ASAN_OPTIONS=detect_leaks=0",
                       "VKBR_REGISTRY_FILE=" + folder.File("registry.ini")},
               .kind = {.watcher = true, .roomLines = web.RoomLines()},
               .client = MakeProgramFolder(folder, "program", web.ClientSettings()).string(),
               .serverArgs = {"--seed", "7"}});
    ASSERT_NE(s.lobby->Wait("ready uid=31 frame="), "") << s.Everything();
    ASSERT_NE(s.server->Wait("throw chair=", 150000), "") << s.Everything();
    // The blue button in the lower left corner of the table, once the watcher's table takes up
    // the throwing, with the thrown cards on the felt.
    Pictures pictures(screen, width, height);
    const TableGeometry& g = pictures.Geometry();
    EXPECT_TRUE(pictures.Take(
        "watcher-throwing",
        [&](const XScreenshot& shown) {
            return Count(shown, 0, height - 70, 150, height, ButtonBlue) > 400 &&
                   Count(shown, 0, 60, g.right, g.handRow - 140, Ivory, 2) > 150;
        },
        60))
        << "no ask-to-see button";
}

INSTANTIATE_TEST_SUITE_P(Sizes, GalleryWatcher, ::testing::Values(std::pair{1280, 1024}, std::pair{1024, 768}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

} // namespace
