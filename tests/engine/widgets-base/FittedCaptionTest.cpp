/*
 * Checks the fitting of a caption into a box, first through FitText alone and then through a
 * canvas that draws with the result. FitText shortens the text in place, writes height, pitch, row
 * space and left margin into the box's style, and returns where drawing starts. DrawFittedText
 * does the same for a canvas, which keeps the fitted style afterwards.
 */
#include "engine/objects/FittedCaption.h"

#include "tests/engine/widgets-base/CanvasTestFixture.h"

#include <cstring>
#include <string>

namespace {

// "啊" in GBK: both bytes 0x80 or more.
#define AH "\xb0\xa1"

struct FitCase {
    const char* what;
    int32_t w, h;
    const char* text;
    // Zero in any of these leaves the value to be worked out from the box.
    int32_t padX, padY, fixed;
    const char* fittedText; // the text after fitting
    POINT at;
    int32_t height, pitch, rowSpace, leftMargin;
};

} // namespace

TEST(FitText, WorksOutHeightPitchAndMargin)
{
    // In the first case two 16-pixel characters leave 80 - 32 = 48 pixels; divided by the 4 bytes
    // this gives a pitch and margin of 12, and y is (24 - 16) / 2 = 4. In the case of two lines, 4
    // * 20 = 80 leaves a margin of 10, and 20 + 20 + 20 = 60 leaves 20 above. A fixed height of 50
    // makes "a" 25 wide, so x is 55 / 2 = 27, and y is negative, (24 - 50) / 2 = -13.
    const FitCase cases[] = {
        {"two characters fill an 80 x 24 button", 80, 24, AH AH, 0, 0, 0, AH AH, {12, 4}, 16, 12, 0, 12},
        {"the same with a fixed height of 12", 80, 24, AH AH, 0, 0, 12, AH AH, {14, 6}, 12, 14, 0, 14},
        {"eight characters on a tall canvas go in two lines of four",
         100,
         100,
         AH AH AH AH AH AH AH AH,
         0,
         0,
         0,
         AH AH AH AH AH AH AH AH,
         {10, 20},
         20,
         0,
         20,
         10},
        {"too small a font: shortened with two dots",
         80,
         24,
         "abcdefghijklmnopqrstuvwxyz",
         0,
         0,
         0,
         "abcdefgh..",
         {10, 6},
         12,
         0,
         0,
         10},
        {"two-byte characters are never split by the dots",
         60,
         24,
         AH AH AH AH AH AH AH AH AH AH,
         0,
         0,
         0,
         AH AH AH "..",
         {6, 6},
         12,
         0,
         0,
         6},
        {"a fixed height shortens until the text fits",
         80,
         24,
         "abcdefghijkl",
         0,
         0,
         16,
         "abcdef..",
         {8, 4},
         16,
         0,
         0,
         8},
        {"a fixed height too large for three bytes keeps the first character",
         80,
         24,
         "abc",
         0,
         0,
         50,
         "a",
         {27, -13},
         50,
         0,
         0,
         27},
        {"given paddings", 80, 24, AH AH, 10, 2, 0, AH AH, {10, 2}, 20, 10, 0, 10},
    };
    for (const FitCase& c : cases) {
        char text[260] = {};
        std::strcpy(text, c.text);
        TextFitBox box{};
        // Start values that no case expects, so an expected 0 proves the field was written.
        box.style.nPitch = 99;
        box.style.nRowSpace = 99;
        const POINT at = FitText(c.w, c.h, text, &box, c.padX, c.padY, c.fixed);
        EXPECT_STREQ(text, c.fittedText) << c.what;
        EXPECT_EQ(at.x, c.at.x) << c.what;
        EXPECT_EQ(at.y, c.at.y) << c.what;
        EXPECT_EQ(box.style.nHeight, c.height) << c.what;
        EXPECT_EQ(box.style.nPitch, c.pitch) << c.what;
        EXPECT_EQ(box.style.nRowSpace, c.rowSpace) << c.what;
        EXPECT_EQ(box.style.nLeftMargin, c.leftMargin) << c.what;
    }
}

TEST(FitText, EmptyResultsChangeNothingElse)
{
    struct Case {
        const char* what;
        const char* text;
        int32_t fixed;
        int32_t height; // what the style's height becomes
    };
    // A full-width character is 100 wide at height 100, and a one-byte one is 100 wide at height
    // 200; neither fits in 80. The fixed height is stored even so, while the pitch and margin keep
    // their start values.
    const Case cases[] = {
        {"an empty text", "", 0, 77},
        {"a two-byte character under too large a fixed height", AH, 100, 100},
        {"a one-byte character under too large a fixed height", "a", 200, 200},
    };
    for (const Case& c : cases) {
        char text[8] = {};
        std::strcpy(text, c.text);
        TextFitBox box{};
        box.style.nHeight = 77;
        box.style.nPitch = 5;
        box.style.nLeftMargin = 6;
        const POINT at = FitText(80, 24, text, &box, 0, 0, c.fixed);
        EXPECT_EQ(at.x, 0) << c.what;
        EXPECT_EQ(at.y, 0) << c.what;
        EXPECT_STREQ(text, "") << c.what;
        EXPECT_EQ(box.style.nHeight, c.height) << c.what;
        EXPECT_EQ(box.style.nPitch, 5) << c.what;
        EXPECT_EQ(box.style.nLeftMargin, 6) << c.what;
    }
}

TEST_F(CanvasTest, FittedTextDrawsTheCaptionAndKeepsTheFit)
{
    Make(80, 24);
    // The fixed height comes first among the numbers here, but last in FitText.
    canvas.DrawFittedText(AH AH, 0, 0, 0);
    // The pitch counts once for each byte: 12 + 16 + 2 * 12 = 52.
    EXPECT_EQ(Marks(), "(12,4)(52,4)") << "the second character ends 12 pixels from the right edge";
    EXPECT_EQ(TakeDrawn(), AH AH);
    TextStyle style;
    canvas.GetStyle(&style);
    EXPECT_EQ(style.nHeight, 16);
    EXPECT_EQ(style.nPitch, 12);
    EXPECT_EQ(style.nRowSpace, 0);
    EXPECT_EQ(style.nLeftMargin, 12);

    canvas.Clear();
    canvas.DrawFittedText(AH, 100, 0, 0);
    EXPECT_EQ(Marks(), "") << "emptied by too large a fixed height: nothing drawn";
    EXPECT_EQ(TakeDrawn(), "");

    // Longer texts are cut to the 259 bytes of the caption buffer.
    const std::string longText(400, 'a');
    canvas.DrawFittedText(longText.c_str(), 0, 0, 0);
    // At the minimum height of 12 a one-byte character is 6 wide, so 11 of them take 66 of the 80
    // pixels.
    EXPECT_EQ(TakeDrawn().size(), 11u) << "shortened with dots to a font of the minimum size";
}
