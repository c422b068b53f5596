// The gallery's watcher: a client that watches chair 0, which a robot plays, while the cards
// are thrown; the ask-to-see button stands at the lower left of the table, drawn over it.

#include <gtest/gtest.h>

#include <string>

#include "tests/standins/ClientFolder.h"
#include "tests/standins/EndToEndSession.h"
#include "tests/standins/GalleryKit.h"
#include "tests/support/TempFolder.h"

namespace {

using e2etest::Session;
using namespace gallerytest;

class GalleryWatcher : public GalleryTest {};

TEST_P(GalleryWatcher, TheAskToSeeButtonWhileCardsAreThrown)
{
    e2etest::SessionOptions options = OnThisScreen();
    options.kind.watcher = true;
    options.serverArgs = {"--seed", "7"};
    Session s("Major=1\nMinor=0\n", options);
    ASSERT_NE(s.lobby->Wait("ready uid=31 frame="), "") << s.Everything();
    ASSERT_NE(Said(s, "throw chair="), "");
    // The blue button in the lower left corner of the table, once the watcher's table takes up
    // the throwing, with the thrown cards on the felt.
    Pictures pictures(screen, width, height);
    const TableGeometry& g = pictures.Geometry();
    EXPECT_TRUE(pictures.Take(
        "watcher-throwing",
        [&](const XScreenshot& shown) {
            return Count(shown, 0, height - 70, 150, height, ButtonBlue) > 400 && ThrownCardsShown(shown, g);
        },
        60))
        << "no ask-to-see button";
}

GALLERY_SIZES(GalleryWatcher);

} // namespace
