#pragma once
// The gallery's sessions with the real programs: the build's web content served on a
// loopback port of its own, as scripts/play serves it, the pictures of one test written into
// <build>/gallery/ (each one once its phase shows, and none the same as another of the test),
// and what the table's screens show, read from their screenshots at both gallery sizes.

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/standins/EndToEndSession.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WebServer.h"
#include "tests/support/XTestScreen.h"

namespace gallerytest {

using Rgb = std::array<int, 3>;

inline bool Felt(const Rgb& c) { return c[1] > c[0] + 20 && c[1] > c[2] + 10; }
inline bool Ivory(const Rgb& c) { return c[0] > 225 && c[1] > 225 && c[2] > 215; }
inline bool Gold(const Rgb& c) { return c[0] > 150 && c[1] > 110 && c[2] < 100 && c[0] > c[1]; }
inline bool Light(const Rgb& c) { return c[0] > 200 && c[1] > 200 && c[2] > 190; }
inline bool Red(const Rgb& c) { return c[0] > c[1] + 50 && c[0] > c[2] + 50; }
inline bool Orange(const Rgb& c) { return c[0] > 200 && c[1] > 110 && c[1] < 175 && c[2] < 90; }
// The gold-to-orange faces of an enabled 出牌 and 明打, top to bottom.
inline bool ButtonOrange(const Rgb& c) { return c[0] > 180 && c[0] > c[1] + 30 && c[1] > c[2] + 30 && c[2] < 140; }
// The grey face of a disabled 出牌 or 让牌 (warm: the felt is green, the cards ivory).
inline bool ButtonGrey(const Rgb& c)
{
    return c[0] >= 120 && c[0] <= 215 && c[0] >= c[1] && c[1] >= c[2] && c[0] - c[1] < 15 && c[0] - c[2] < 50;
}
// The blue faces of 让位, 不出 and 暗打, and the ask-to-see button.
inline bool ButtonBlue(const Rgb& c) { return c[2] > 120 && c[2] > c[0] + 50 && c[2] > c[1] + 20; }
// The green of a dialog's 确定 (the felt is darker and has less red).
inline bool DialogGreen(const Rgb& c) { return c[1] > c[0] + 35 && c[1] > c[2] + 15 && c[0] > 45 && c[0] < 150; }
// The yellow of the skin's faces (the boxes' face pictures).
inline bool FaceYellow(const Rgb& c) { return c[0] > 230 && c[1] > 180 && c[2] < 170 && c[0] > c[2] + 80; }
// The bubbles' text (0x01CFFB) where its strokes are whole (the card counts' gold has blue).
inline bool BubbleYellow(const Rgb& c) { return c[0] > 240 && c[1] > 195 && c[1] < 220 && c[2] < 20; }

// Where the table stands on a screen of the gallery's sizes.
struct TableGeometry {
    int width = 0, height = 0;
    int middle = 0;       // x of the view's middle, where the own-turn buttons centre
    int right = 0;        // the felt's right end, before the side column
    int handRow = 0;      // a row across the own hand's cards
    int buttonTop = 0;    // the own-turn buttons lie between here
    int buttonBottom = 0; // and here, above the hand's top (whose greyed cards are bluish)
};
TableGeometry GeometryOf(int width, int height);

// The pixels of the rectangle [left, right) x [top, bottom) for which `is` holds.
int Count(const XScreenshot& shot, int left, int top, int right, int bottom, const std::function<bool(const Rgb&)>& is,
          int step = 1);

// The middle of the longest run of `face` pixels on a row between top and bottom (and left
// and right), the run at least `least` long: a button's face, say.
std::optional<std::pair<int, int>> FindRun(const XScreenshot& shot, int left, int top, int right, int bottom,
                                           const std::function<bool(const Rgb&)>& face, int least);

// A button of that face inside the rectangle: at least 5 rows (its caption covers the others)
// that hold a run of it between `least` and `most` long (a frame's line of the same colour runs
// longer); the middle of those rows' runs.
std::optional<std::pair<int, int>> FindFace(const XScreenshot& shot, int left, int top, int right, int bottom,
                                            const std::function<bool(const Rgb&)>& face, int least, int most);
// The start button's face, orange in the lower middle of the table.
std::optional<std::pair<int, int>> FindStartButton(const XScreenshot& shot, const TableGeometry& g);
// The middle of an own-turn button of that face above the hand, within `reach` of the view's
// middle: a blue one is 让位, 不出 or 暗打, an orange one (ButtonOrange) an enabled 出牌.
std::optional<std::pair<int, int>> FindButton(const XScreenshot& shot, const TableGeometry& g,
                                              const std::function<bool(const Rgb&)>& face, int reach = 250);
// The leftmost card of the own hand, the highest (the 3s, lowest, go out only all together):
// a point inside it near its left edge, found from the hand's top edge (the white face of the
// alarm clock beside a short hand is no card).
std::optional<std::pair<int, int>> FindLeftmostCard(const XScreenshot& shot, const TableGeometry& g);

// Thrown cards on the felt, above the own hand: faces of solid ivory (the card backs' frames
// and the card counts are thin strokes of it).
bool ThrownCardsShown(const XScreenshot& shot, const TableGeometry& g);

// A result box over the table: the long gold line of its bottom border, with its side border
// running up from its left end; the line's ends and row.
struct BoxEdge {
    int left = 0, right = 0, y = 0;
};
std::optional<BoxEdge> FindResultBox(const XScreenshot& shot, const TableGeometry& g);
// A message box or dialog over the table: the first row from the top of the band [top,
// bottom) with a run of its light body at least `least` wide (wider than any card), that
// row and the run's ends.
std::optional<BoxEdge> FindLightBox(const XScreenshot& shot, const TableGeometry& g, int top, int bottom, int least);
// The middle of the red close button at the right end of a light box's title row.
std::optional<std::pair<int, int>> FindCloseButton(const XScreenshot& shot, const BoxEdge& box);
// The pixels of the rectangle that differ between the two screenshots, every second one.
int Differing(const XScreenshot& a, const XScreenshot& b, int left, int top, int right, int bottom);

// The build's web content (the advert page, the shop, the notice file) on a loopback port.
class WebContent {
public:
    WebContent();
    bool Serving() const { return m_server.Port() != 0; }
    // The [Room] lines that point the hall's advert and notice hosts at it.
    std::string RoomLines() const;
    // The client's settings file with its shop and complaint pages there ([ADVERT]).
    std::string ClientSettings() const;

private:
    WebServer m_server;
};

// The pictures of one test at one size: <size>-table-<what>.png.
class Pictures {
public:
    Pictures(XTestScreen& screen, int width, int height);

    // Waits (at most `seconds`) for a screenshot on which `shows` holds, then writes it; the
    // screenshot, or nothing when the phase never showed (the test has failed, naming it,
    // with the screen that showed instead written as <what>-missed.png).
    std::optional<XScreenshot> Take(const std::string& what, const std::function<bool(const XScreenshot&)>& shows,
                                    int seconds = 10);
    // The same wait for a screen that is not pictured: its screenshot, or nothing (the test
    // has failed, naming it, with <what>-missed.png written).
    std::optional<XScreenshot> Await(const std::string& what, const std::function<bool(const XScreenshot&)>& shows,
                                     int seconds = 10);
    // Writes a screenshot that shows the phase; it must differ from every picture before it.
    void Write(const std::string& what, const XScreenshot& shot);
    const TableGeometry& Geometry() const { return m_geometry; }
    XTestScreen& Screen() { return m_screen; }
    // Moves the pointer to (x, y) and clicks `button` there, then away to the felt's left edge
    // (bStay: it stays, so that the next click there finds the pointer over what it pressed).
    bool Click(int x, int y, int button = 1, bool bStay = false);

private:
    XTestScreen& m_screen;
    TableGeometry m_geometry;
    std::string m_size;
    std::filesystem::path m_dir;
    std::vector<std::pair<std::string, XScreenshot>> m_written;
};

// A gallery session's test at one of the two sizes: its screen (skipped where Xvfb, xwd or
// xdotool are missing), the web content served and a folder of its own.
class GalleryTest : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    static constexpr int kPhaseMs = 150000; // a phase of the server's, a whole round included

    void SetUp() override;
    // A session's options with the client on this screen, in a program folder of its own that
    // the web content's pages are set in (and `settings` besides), and the room pointed at the
    // web content: the rest is the caller's.
    e2etest::SessionOptions OnThisScreen(const std::string& settings = {});
    // The server's next line that holds the marker; the test fails naming it when none comes
    // within a phase.
    static std::string Said(e2etest::Session& s, const std::string& marker);
    // The player asks to leave the round in play: the title bar's close button, the forced-exit
    // box over the table (pictured as `what`), its 确定. The box's picture, from before the
    // request went out; nothing (the test failed) when a step never showed.
    std::optional<XScreenshot> AskToLeave(Pictures& pictures, const std::string& what);

    int width = 0, height = 0;
    XTestScreen screen{{.screenshots = true, .pointer = true}};
    std::optional<WebContent> web;
    qrwtest::TempFolder folder{"gallery"};
};

// The gallery's two sizes, named as the pictures are.
#define GALLERY_SIZES(suite)                                                                                           \
    INSTANTIATE_TEST_SUITE_P(                                                                                          \
        Sizes, suite, ::testing::Values(std::pair{1280, 1024}, std::pair{1024, 768}),                                  \
        [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); })

} // namespace gallerytest
