// The renderer with the installed Song face: glyphs land inside their cells and the
// glyph DIB is clean again for the next character.

#include "engine/text/FontRenderer.h"
#include "tests/engine/text/FakeGlyphRenderer.h"

#include <gtest/gtest.h>

TEST(FontRendererRealFont, EachCharacterInksOnlyItsOwnCell)
{
    FontRenderer renderer;
    renderer.Init();
    TextStyle style = BaseStyle();
    renderer.SetStyle(&style);

    // "中" at (8, 4), then a blank cell, then "国" at (40, 4).
    Target target(64, 24);
    renderer.Layout(target.pixels.data(), target.width, target.height, 8, 4, "中  国", 0);
    int inFirst = 0;
    int inSecond = 0;
    for (const POINT& p : target.Marks()) {
        const bool first = p.x >= 8 && p.x < 24 && p.y >= 4 && p.y < 20;
        const bool second = p.x >= 40 && p.x < 56 && p.y >= 4 && p.y < 20;
        EXPECT_TRUE(first || second) << p.x << "," << p.y;
        inFirst += first;
        inSecond += second;
    }
    EXPECT_GT(inFirst, 20);
    EXPECT_GT(inSecond, 20);
    renderer.Release();
}

// Nothing of one glyph is left in the DIB to show up in the next one's cell: a narrow
// glyph's own cell does not cover what a wide one inked before it.
TEST(FontRendererRealFont, AGlyphAfterAnotherLooksAsItDoesAlone)
{
    TextStyle style = BaseStyle();
    std::strcpy(style.szFace, "黑体");
    const auto draw = [&](const char* text, int x) {
        FontRenderer renderer;
        renderer.Init();
        renderer.SetStyle(&style);
        Target target(40, 16);
        renderer.Layout(target.pixels.data(), target.width, target.height, x, 0, text, 0);
        renderer.Release();
        return target;
    };
    const Target after = draw("Wi", 0);
    const Target alone = draw("i", 8);
    for (int y = 0; y < 16; ++y) {
        for (int x = 8; x < 16; ++x)
            EXPECT_EQ(after.At(x, y), alone.At(x, y)) << x << "," << y;
    }
}
