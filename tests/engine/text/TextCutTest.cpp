// Cutting a text to a width with an ellipsis, as every field of the client does.

#include "engine/text/TextCut.h"

#include "tests/engine/text/FakeGlyphRenderer.h"

#include <gtest/gtest.h>

TEST(TextCut, TextsAreCutToTheirWidthWithAnEllipsis)
{
    FakeGlyphRenderer renderer;
    renderer.Init();
    TextStyle style = BaseStyle(); // 16 per two-byte character, 8 per one-byte: "..." is 24
    renderer.SetStyle(&style);
    struct Case {
        const char* what;
        const char* text;
        int width;
        std::string cut;
    };
    // The dots take 24 pixels, so a width of 40 leaves 16 for text: "ab", or "a" and a blank that
    // is then dropped. A width of 16 has no room for the dots, and the characters fill it alone.
    // Tags take no width but stay in the result up to the cut.
    const Case cases[] = {
        {"a text that fits stays whole", "abc", 24, "abc"},
        {"a longer one ends with dots", "abcdef", 40, "ab..."},
        {"two-byte characters are never cut in half", "国国国国", 50, "国..."},
        {"blanks before the dots go", "a  bcd", 40, "a..."},
        {"without room for the dots, the characters that fit", "abc", 16, "ab"},
        {"nothing fits", "国", 10, ""},
        {"an empty text", "", 0, ""},
        {"no text", nullptr, 10, ""},
        {"a tag is never cut open", "<c=255>abc<c=0>def", 40, "<c=255>ab..."},
        {"a tag inside the cut stays", "<c=255>abc<c=0>defgh", 56, "<c=255>abc<c=0>d..."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CutTextToWidth(renderer, c.text, c.width), c.cut) << c.what;
        TextStyle after{};
        renderer.GetStyle(&after);
        // The tags in the cases change the colour while the text is measured, so the style has to
        // be put back for the caller.
        EXPECT_EQ(std::memcmp(&after, &style, sizeof style), 0) << c.what << ": the style is as before";
    }
    // The style's pitch counts.
    style.nPitch = 4;
    renderer.SetStyle(&style);
    // Four one-byte characters with three gaps take 4 * 8 + 3 * 4 = 44, exactly the width.
    EXPECT_EQ(CutTextToWidth(renderer, "abcdef", 44), "a...");
    renderer.Release();
}
