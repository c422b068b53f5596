// The layout faults the screen checks read from what the canvases drew: each case draws on a
// fresh canvas of 120 x 60 with a 16-pixel font and says what the checks find.

#include "tests/support/engine/DrawnTexts.h"
#include "tests/engine/paint/PaintTestImages.h"
#include "tests/engine/widgets-base/CanvasTestFixture.h"

#include <functional>

namespace {

constexpr int kWidth = 120, kHeight = 60;

// One drawing and the verdict expected of it. The picture is handed to each function as an
// argument, so the lambdas need no captures.
struct Case {
    const char* what;
    std::function<void(CanvasObject&, const ImageRef&)> draw;
    const char* fault; // a part of the one fault found, or empty for none
};

} // namespace

// Full-width characters take 16 pixels and digits 8 in this font, which places the texts below:
// three characters reach x 48, and a row from y 0 ends at 16.
TEST_F(CanvasTest, TheDrawnTextsShowEachLayoutFault)
{
    ImageRecord square = TrueColorImage(20, 20, std::vector<uint32_t>(400, 0xFFFF0000), 1, IMAGE_ALPHA);
    square.serial = 3;
    const ImageRef picture = WholeImageRef(&square);
    const Case cases[] = {
        {"two lines apart",
         [](CanvasObject& c, const ImageRef&) {
             // The second row starts at 18, two pixels below the end of the first.
             c.DrawText(0, 0, "中中中");
             c.DrawText(0, 18, "中中中");
         },
         ""},
        {"two lines 2 px apart",
         [](CanvasObject& c, const ImageRef&) {
             // Rows 2 to 15 are shared by both texts, so they overlap although their origins
             // differ.
             c.DrawText(0, 0, "中中中");
             c.DrawText(0, 2, "文文文");
         },
         "draw over each other"},
        {"the same text drawn again in its place",
         [](CanvasObject& c, const ImageRef&) {
             // Same text at the same origin counts as a redraw, not as an overlap.
             c.DrawText(0, 0, "中中中");
             c.DrawText(0, 0, "中中中");
         },
         ""},
        {"a text cleared and another drawn there",
         [](CanvasObject& c, const ImageRef&) {
             // Clear has to drop what was drawn before it, or the next text would be reported as
             // lying over the first.
             c.DrawText(0, 0, "中中中");
             c.Clear();
             c.DrawText(0, 0, "文文文");
         },
         ""},
        {"a text centred on a canvas too narrow for it",
         [](CanvasObject& c, const ImageRef&) { c.DrawTextCentered(60, 8, "国国国国国国国国国W"); },
         "runs out of its 120x60 canvas"},
        {"a text cut at the bottom", [](CanvasObject& c, const ImageRef&) { c.DrawText(0, 50, "中"); },
         "runs out of its 120x60 canvas"},
        {"a text over a picture",
         [](CanvasObject& c, const ImageRef& p) {
             // The picture covers x 10 to 30 and the text x 0 to 32, so the text runs across its
             // edges.
             c.DrawImage(&p, 10, 0, -1, -1, 0.0, 1.0);
             c.DrawText(0, 0, "中中");
         },
         "draws over the picture 20x20 at 10,0"},
        {"a text inside a frame",
         [](CanvasObject& c, const ImageRef& p) {
             // Stretched to 100 x 30, the picture encloses the whole text, which ends at (36, 20);
             // that makes it a frame and not something drawn over.
             c.DrawImage(&p, 0, 0, 100, 30, 0.0, 1.0);
             c.DrawText(4, 4, "中中");
         },
         ""},
        {"a text beside a picture, on its ground",
         [](CanvasObject& c, const ImageRef& p) {
             c.DrawImage(&p, 0, 0, 0, 0, 0.0, 1.0);
             // The text stops at x 32, well short of this picture at 90.
             c.DrawImage(&p, 90, 0, -1, -1, 0.0, 1.0);
             c.DrawText(0, 0, "中中");
         },
         ""},
        // The lines of one text as a layout that breaks anywhere would draw them, one below
        // the other.
        {"a number broken over two lines",
         [](CanvasObject& c, const ImageRef&) {
             // The rows touch, 0 to 16 and 16 to 32, so they are read as consecutive lines of one
             // text, with digits on both sides of the break.
             c.DrawText(0, 0, "【银子2147");
             c.DrawText(0, 16, "4836两】");
         },
         "a number breaks between"},
        {"a number broken from its unit",
         [](CanvasObject& c, const ImageRef&) {
             // The unit belongs to its number, so a break between the two is a fault even though
             // no digits are parted.
             c.DrawText(0, 0, "共计21474836");
             c.DrawText(0, 16, "两");
         },
         "a number breaks between"},
        {"a line that begins with a comma",
         [](CanvasObject& c, const ImageRef&) {
             c.DrawText(0, 0, "一二三四五六七");
             c.DrawText(0, 16, "，八");
         },
         "begins with closing punctuation"},
        {"a text drawn a character at a time, its 。 on the row",
         [](CanvasObject& c, const ImageRef&) {
             // The full stop lands at x 48 on the same row; being drawn by a call of its own does
             // not make it the start of a line.
             int x = 0;
             for (const char* ch : {"打", "得", "好", "。"}) {
                 c.DrawText(x, 0, ch);
                 x += 16;
             }
         },
         ""},
        {"a text drawn a character at a time, its ， on the next row",
         [](CanvasObject& c, const ImageRef&) {
             // This comma is also a separate call, but it is the first thing on its row.
             c.DrawText(0, 0, "打");
             c.DrawText(16, 0, "得");
             c.DrawText(0, 16, "，");
         },
         "begins with closing punctuation"},
        {"one text wrapped, a number kept whole on the next line",
         [](CanvasObject& c, const ImageRef&) { c.DrawText(0, 0, "共计银子21474836两"); }, ""},
        {"two texts, one ending in a digit, the next far below",
         [](CanvasObject& c, const ImageRef&) {
             // A gap of 24 pixels, from 16 to 40, keeps the two from being joined as lines of one
             // text, so the digits on both sides do not matter.
             c.DrawText(0, 0, "共计12");
             c.DrawText(0, 40, "34两");
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Created before the canvas draws, since FaultsOf is later given only the canvas id and
        // size, not the texts.
        DrawnTexts drawn;
        CanvasObject canvas;
        canvas.Create(kWidth, kHeight, NO_COLOR_KEY, &renderer);
        canvas.SetFont(16, 400, "宋体");
        c.draw(canvas, picture);
        const std::string faults = drawn.FaultsOf(canvas.GetId(), kWidth, kHeight);
        // An empty fault needs its own exact comparison: searching for an empty string succeeds in
        // any text, so the other branch would let every fault pass.
        if (*c.fault == '\0')
            EXPECT_EQ(faults, "");
        else
            EXPECT_NE(faults.find(c.fault), std::string::npos) << faults;
    }
    // The picture reference points at this record, so it is released only after the last case has
    // drawn.
    FreeImageRecord(&square);
}
