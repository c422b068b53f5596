/*
 * Pins down how the font renderer places, measures and colours text with tags. The fake renderer
 * leaves one dot per character and records what it drew, so the lit pixels of a Target give the
 * pen positions. Draw hands the fixture's style to the renderer before each layout, and GetStyle
 * afterwards shows what the tags left behind. The renderer keeps its style and the fake its list
 * of drawn characters from call to call, so tests that draw repeatedly reset whichever of them
 * they depend on.
 */
#include "tests/engine/text/FakeGlyphRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

// Turns points into text such as (0,0)(8,0), so two lists compare with == and a failure prints the
// positions.
std::string Show(const std::vector<POINT>& points)
{
    std::string s;
    for (const POINT& p : points) {
        s += '(';
        s += std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    }
    return s;
}

class FontRendererLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        renderer.Init();
        style = BaseStyle();
    }
    void TearDown() override { renderer.Release(); }

    // Sets the style on every call, because tags of an earlier text may have changed the one in
    // the renderer. The fill is the background that Marks and the blending checks compare against.
    Target Draw(const char* text, int width, int height, int x = 0, int y = 0, DWORD fill = 0)
    {
        Target target(width, height, fill);
        renderer.SetStyle(&style);
        renderer.Layout(target.pixels.data(), width, height, x, y, text, 0);
        return target;
    }

    FakeGlyphRenderer renderer;
    TextStyle style{};
};

// RGB() keeps red in the lowest byte, while the target keeps it in bits 16 to 23, so red and blue
// trade places between a style's colour and a pixel.
constexpr DWORD kGreen = 0xFF00FF00; // RGB(0, 255, 0), opaque, as B, G, R, A
constexpr DWORD kRed = 0xFFFF0000;   // RGB(255, 0, 0)

} // namespace

TEST_F(FontRendererLayout, PenPositionsWrappingAndLines)
{
    struct Case {
        const char* what;
        const char* text;
        int width;
        int height;
        int x0;
        std::function<void(TextStyle&)> setup;
        std::vector<POINT> marks; // glyph cell corners, top row first
    };
    const auto none = [](TextStyle&) {};
    // At height 16 a one-byte character is 8 wide and a two-byte one 16. Pitch 2 puts the second
    // one-byte glyph at 8 + 2 = 10, and pitch 3 counts twice before a two-byte glyph: 16 + 2 * 3 =
    // 22. A right margin of 20 leaves 36 of 56 pixels, enough for two wide glyphs but not three.
    // With a 24 high "b" on the line, the 16 high "a" starts at y 8 and is listed second, because
    // marks go row by row.
    const Case cases[] = {
        {"one-byte characters advance half the height; pitch only between",
         "ab",
         100,
         40,
         0,
         [](TextStyle& s) { s.nPitch = 2; },
         {{0, 0}, {10, 0}}},
        {"a two-byte character advances the height", "中a", 100, 40, 0, none, {{0, 0}, {16, 0}}},
        {"twice the pitch before a two-byte character",
         "中中",
         100,
         40,
         0,
         [](TextStyle& s) { s.nPitch = 3; },
         {{0, 0}, {22, 0}}},
        {"wraps at the box's edge", "中中中", 40, 40, 0, none, {{0, 0}, {16, 0}, {0, 16}}},
        {"wrapped lines start at the left margin, whatever x0 was",
         "中中中",
         80,
         40,
         50,
         none,
         {{50, 0}, {0, 16}, {16, 16}}},
        {"the left margin moves the start and every wrapped line",
         "中中中",
         50,
         40,
         0,
         [](TextStyle& s) { s.nLeftMargin = 10; },
         {{10, 0}, {26, 0}, {10, 16}}},
        {"the right margin narrows the line",
         "中中中",
         56,
         40,
         0,
         [](TextStyle& s) { s.nRightMargin = 20; },
         {{0, 0}, {16, 0}, {0, 16}}},
        {"without wrap a line that does not fit is not drawn at all",
         "中中中",
         40,
         40,
         0,
         [](TextStyle& s) { s.bWrap = FALSE; },
         {}},
        {"without wrap earlier lines stay", "a\n中中中", 40, 40, 0, [](TextStyle& s) { s.bWrap = FALSE; }, {{0, 0}}},
        {"a line break", "a\nb", 100, 40, 0, none, {{0, 0}, {0, 16}}},
        {"row spacing between lines", "a\nb", 100, 40, 0, [](TextStyle& s) { s.nRowSpace = 4; }, {{0, 0}, {0, 20}}},
        {"stops when the next line would end below the box", "中中中中中", 40, 20, 0, none, {{0, 0}, {16, 0}}},
        {"a space is not drawn", "a b", 100, 40, 0, none, {{0, 0}, {16, 0}}},
        {"two breaks leave an empty line as high as the font", "a<break><break>b", 100, 60, 0, none, {{0, 0}, {0, 32}}},
        {"every glyph of a line stands on its bottom", "a<size=24>b", 100, 40, 0, none, {{8, 0}, {0, 8}}},
        {"a glyph cut by the box's left edge", "中b", 100, 40, -8, none, {{8, 0}}},
    };
    for (const Case& c : cases) {
        // A setup changes only the fields it names, so each case has to start from the base style
        // again.
        style = BaseStyle();
        c.setup(style);
        const Target target = Draw(c.text, c.width, c.height, c.x0);
        const std::vector<POINT> marks = target.Marks();
        EXPECT_EQ(Show(marks), Show(c.marks)) << c.what;
    }
}

// A broken number reads as another number, and a line that begins with a comma reads wrong:
// lines end only where the line-break rule lets them, unless nothing of the line could.
TEST_F(FontRendererLayout, LinesEndWhereTheBreakRuleLetsThem)
{
    struct Case {
        const char* what;
        const char* text;
        int width; // 16 per two-byte character, 8 per one-byte
        std::vector<std::string> lines;
    };
    // In the first case 划出, the bracket and the ten digits take 32 + 16 + 80 = 128 of 140 pixels,
    // and 两 would reach 144. The break therefore moves back to before the bracket. The whole
    // bracketed run is 128 wide and fills the second line, since 银 would again reach 144. In the
    // second case three characters fill 48 pixels, so 吗 moves down to keep the comma from starting
    // a line.
    const Case cases[] = {
        {"a number stays whole with its unit and its brackets",
         "划出【2147483647两】银子",
         140,
         {"划出", "【2147483647两】", "银子"}},
        {"no line begins with a comma", "你好吗，我很好", 48, {"你好", "吗，我", "很好"}},
        {"no line begins with a full stop or a closing bracket", "新手房】。再见", 48, {"新手", "房】。", "再见"}},
        {"no line ends with an opening bracket", "ab(cd", 24, {"ab", "(cd"}},
        {"a number with its thousands and its decimals", "ab1,000.5", 56, {"ab", "1,000.5"}},
        {"a number with its sign", "x-64", 24, {"x", "-64"}},
        {"a tag inside a number does not cut it", "ab<c=255>12<c=0>34", 40, {"ab", "1234"}},
        {"a number no line can hold still breaks", "12345678", 40, {"12345", "678"}},
        {"so does a run of closing punctuation", "，，，，", 32, {"，，", "，，"}},
        {"text without numbers breaks anywhere", "中中中中中", 48, {"中中中", "中中"}},
    };
    for (const Case& c : cases) {
        renderer.drawn.clear();
        const Target target = Draw(c.text, c.width, 200);
        const std::vector<POINT> marks = target.Marks();
        // Marks and drawn characters are paired by index below. That works because all glyphs here
        // are equally high: the dots of one line share a row, and reading row by row gives the
        // drawing order.
        ASSERT_EQ(marks.size(), renderer.drawn.size()) << c.what;
        std::vector<std::string> lines;
        for (size_t i = 0; i < marks.size(); ++i) {
            if (i == 0 || marks[i].y != marks[i - 1].y)
                lines.emplace_back();
            lines.back() += renderer.drawn[i];
        }
        EXPECT_EQ(lines, c.lines) << c.what;
        // Measuring breaks the same lines: as many rows, as wide as the widest.
        renderer.SetStyle(&style);
        EXPECT_EQ(renderer.MeasureHeight(c.width, c.text), 16 * static_cast<int>(c.lines.size())) << c.what;
    }
}

TEST_F(FontRendererLayout, GlyphsAreCutToTheirCell)
{
    // The fake now reports and inks 300 by 300 pixels, far more than the character's cell, so
    // whatever stays within the cell was cut by the renderer.
    renderer.fillCell = true;
    struct Case {
        const char* text;
        size_t pixels;
        LONG right;
    };
    for (const Case& c : {Case{"a", 8 * 16, 8}, Case{"中", 16 * 16, 16}}) {
        const std::vector<POINT> marks = Draw(c.text, 100, 40).Marks();
        ASSERT_EQ(marks.size(), c.pixels) << c.text;
        // Marks run row by row, so the last one is the bottom right pixel, and adding 1 gives the
        // width and height of the inked area.
        EXPECT_EQ(marks.back().x + 1, c.right) << c.text;
        EXPECT_EQ(marks.back().y + 1, 16) << c.text;
    }
}

TEST_F(FontRendererLayout, CoverageBlendsTheTextColour)
{
    struct Case {
        const char* what;
        DWORD coverage;
        LONG alpha;
        DWORD before;
        DWORD after;
    };
    // The expected channels follow a division by 256 that rounds down. Half coverage, 128, over
    // blue 255 gives green 255 * 128 / 256 = 127 (7F) and leaves blue 255 * 127 / 256 = 126 (7E);
    // the alpha becomes 80 because that is larger than 40. Full coverage over an opaque pixel
    // gives green 254 (FE) for the same reason. In the last case the coverage is 0, yet the colour
    // is still written, with alpha 0.
    const Case cases[] = {
        {"over a transparent pixel: the colour with the coverage as alpha", 0x00800000, 255, 0x00000000, 0x8000FF00},
        {"full coverage over an opaque pixel", 0x00FF0000, 255, 0xFF0000FF, 0xFF00FE00},
        {"half coverage blends and keeps the larger alpha", 0x00800000, 255, 0x400000FF, 0x80007F7E},
        {"opacity 128 scales full coverage to 127", 0x00FF0000, 128, 0x00000000, 0x7F00FF00},
        {"only the red channel of the glyph counts", 0x0000FFFF, 255, 0x00000000, 0x0000FF00},
    };
    for (const Case& c : cases) {
        style = BaseStyle();
        style.nAlpha = c.alpha;
        renderer.coverage = c.coverage;
        const Target target = Draw("a", 10, 20, 0, 0, c.before);
        EXPECT_EQ(target.At(0, 0), c.after) << c.what;
        // The fake's glyph is one pixel wide, so its neighbour must keep the background.
        EXPECT_EQ(target.At(1, 0), c.before) << c.what;
    }
}

TEST_F(FontRendererLayout, UnderlinedSpacesAreDrawn)
{
    Draw("a b", 100, 40);
    EXPECT_EQ(renderer.drawn, (std::vector<std::string>{"a", "b"}));
    // The fake only appends to this list, so without clearing it the first drawing would be
    // counted again.
    renderer.drawn.clear();
    style.bUnderline = TRUE;
    Draw("a b", 100, 40);
    EXPECT_EQ(renderer.drawn, (std::vector<std::string>{"a", " ", "b"}));
}

TEST_F(FontRendererLayout, HeightsFromThreeHundredDrawNothing)
{
    // The list of drawn characters is checked as well as the pixels: it shows that no glyph was
    // rendered at all, not that one was cut away. A size tag is capped at 300, so one asking for
    // 1000 leads to this height too.
    style.nHeight = 300;
    EXPECT_TRUE(Draw("a", 400, 400).Marks().empty());
    EXPECT_TRUE(renderer.drawn.empty());
}

TEST_F(FontRendererLayout, ColourTagsColourTheirCharacters)
{
    const Target target = Draw("<color=255>red</color> plain", 200, 40);
    const std::vector<POINT> marks = target.Marks();
    // The blank takes the 8 pixels from 24 to 32 but leaves no dot, so there are three marks for
    // "red" and five for "plain".
    ASSERT_EQ(marks.size(), 8u);
    for (size_t i = 0; i < marks.size(); ++i)
        EXPECT_EQ(target.At(marks[i].x, marks[i].y), i < 3 ? kRed : kGreen) << i;
    EXPECT_EQ(marks[3].x, 32); // "p" after the blank
}

TEST_F(FontRendererLayout, TagsThatAreNotAcceptedAreDrawnAsText)
{
    const std::string tooLong = "<" + std::string(256, 'x') + ">";
    struct Case {
        std::string text;
        std::string drawn;
    };
    // The first item decides whether a tag is accepted: an unknown item after a known one is
    // ignored, but an unknown one in front makes the whole tag plain text. The last two cases
    // bound the length between the brackets: 248 blanks and "pitch=1" make 255 characters and are
    // accepted, while 256 are drawn as text.
    const Case cases[] = {
        {"<foo>x", "<foo>x"},
        {"<>x", "<>x"},
        {"<script:any text>x", "x"},
        {"<script>x", "x"},
        {"<//:a comment>x", "x"},
        {"<//>x", "x"},
        {"<// not a comment>x", "<//notacomment>x"}, // blanks are not drawn
        {"<size=20;foo>x", "x"},
        {"<foo;size=20>x", "<foo;size=20>x"},
        {"<rgb=1,2>x", "<rgb=1,2>x"},
        {"<COLOR=255>x", "x"},
        {"a<b", "a<b"},
        {tooLong + "x", tooLong + "x"},
        {"<" + std::string(248, ' ') + "pitch=1>x", "x"},
    };
    for (const Case& c : cases) {
        renderer.drawn.clear();
        // The longest text is 259 one-byte characters, or 2072 pixels. The width keeps it on one
        // line, as wrapped lines would soon run out of the 40 pixels of height.
        Draw(c.text.c_str(), 10000, 40);
        std::string drawn;
        for (const std::string& s : renderer.drawn)
            drawn += s;
        EXPECT_EQ(drawn, c.drawn) << c.text;
    }
}

TEST_F(FontRendererLayout, TagsLeaveTheirEffectInTheStyle)
{
    struct Case {
        const char* text;
        std::function<void(const TextStyle&)> check;
    };
    // Closing tags go back one step, not to the start: after colours 255 and 65280, one closing
    // tag restores 255. A closing tag too many stays at the start colour. A later size tag drops
    // the italic set before it, and a face name is cut to 31 characters.
    const Case cases[] = {
        {"<rgb=0,128,255>", [](const TextStyle& s) { EXPECT_EQ(s.crColor, 0xFF8000u); }},
        {"<c=255><c=65280></color>", [](const TextStyle& s) { EXPECT_EQ(s.crColor, 255u); }},
        {"<c=255></color></color>", [](const TextStyle& s) { EXPECT_EQ(s.crColor, RGB(0, 255, 0)); }},
        {"<c>", [](const TextStyle& s) { EXPECT_EQ(s.crColor, 0u); }},
        {"<size=24;bold>",
         [](const TextStyle& s) {
             EXPECT_EQ(s.nHeight, 24);
             EXPECT_EQ(s.nAdvance, 24);
             EXPECT_EQ(s.nWeight, 700);
             EXPECT_FALSE(s.bItalic);
             EXPECT_FALSE(s.bUnderline);
         }},
        {"<size=24></size>", [](const TextStyle& s) { EXPECT_EQ(s.nHeight, 16); }},
        {"<size=1000>", [](const TextStyle& s) { EXPECT_EQ(s.nHeight, 300); }},
        {"<italic><underline>",
         [](const TextStyle& s) {
             EXPECT_TRUE(s.bItalic);
             EXPECT_TRUE(s.bUnderline);
         }},
        {"<italic><size=20>", [](const TextStyle& s) { EXPECT_FALSE(s.bItalic); }},
        {"<underline></underline>", [](const TextStyle& s) { EXPECT_FALSE(s.bUnderline); }},
        {"<bold=600>", [](const TextStyle& s) { EXPECT_EQ(s.nWeight, 600); }},
        {"<bold></bold>", [](const TextStyle& s) { EXPECT_EQ(s.nWeight, 400); }},
        {"<fontname=\"黑体\">", [](const TextStyle& s) { EXPECT_STREQ(s.szFace, "黑体"); }},
        {"<fontname=\"黑体\"></fontname>", [](const TextStyle& s) { EXPECT_STREQ(s.szFace, "宋体"); }},
        {"<fontname=abcdefghijklmnopqrstuvwxyz0123456789>",
         [](const TextStyle& s) { EXPECT_STREQ(s.szFace, "abcdefghijklmnopqrstuvwxyz01234"); }},
        {"<pitch=3;rowspace=4;rightmargin=5;leftmargin=6>",
         [](const TextStyle& s) {
             EXPECT_EQ(s.nPitch, 3);
             EXPECT_EQ(s.nRowSpace, 4);
             EXPECT_EQ(s.nRightMargin, 5);
             EXPECT_EQ(s.nLeftMargin, 6);
         }},
        {"<pitch=3;rowspace=4;rightmargin=5;leftmargin=6></pitch></rowspace></rightmargin></leftmargin>",
         [](const TextStyle& s) {
             EXPECT_EQ(s.nPitch, 0);
             EXPECT_EQ(s.nRowSpace, 0);
             EXPECT_EQ(s.nRightMargin, 0);
             EXPECT_EQ(s.nLeftMargin, 0);
         }},
    };
    for (const Case& c : cases) {
        style = BaseStyle();
        Draw(c.text, 200, 40);
        TextStyle after{};
        renderer.GetStyle(&after);
        // The checks run inside lambdas, where a failure would not show which case it belongs to,
        // so the trace adds the text.
        SCOPED_TRACE(c.text);
        c.check(after);
    }
}

TEST_F(FontRendererLayout, AnAbandonedLayoutReturnsToItsStartStyle)
{
    style.bWrap = FALSE;
    // At size 20 the eight characters cannot fit into 40 pixels, and without wrapping the line is
    // given up. The tags before it were already applied, so the renderer has to take them back.
    Draw("<size=20;pitch=2>中中中中中中中中", 40, 40);
    TextStyle after{};
    renderer.GetStyle(&after);
    EXPECT_EQ(after.nHeight, 16);
    EXPECT_EQ(after.nPitch, 0);
}

TEST_F(FontRendererLayout, ParseScriptTakesTheCanvasFormWithItsBracket)
{
    // The text passed here begins after the opening bracket, and the length counts the closing
    // one: "size=20>" is 8 characters.
    renderer.SetStyle(&style);
    EXPECT_TRUE(renderer.ParseScript("size=20>", 8));
    EXPECT_TRUE(renderer.ParseScript("script>", 7));
    EXPECT_FALSE(renderer.ParseScript("foo>", 4));
    EXPECT_FALSE(renderer.ParseScript("", 0));
    EXPECT_FALSE(renderer.ParseScript(nullptr, 5));
    EXPECT_TRUE(renderer.ParseScript("size=21\0xyz", 11)); // stops at a zero byte
    TextStyle after{};
    renderer.GetStyle(&after);
    EXPECT_EQ(after.nHeight, 21);
}

TEST_F(FontRendererLayout, MeasuringDrawsNothing)
{
    renderer.SetStyle(&style);
    // Starting from -1 shows that MeasureText really writes both results, even for an empty text.
    int width = -1;
    int height = -1;
    renderer.MeasureText(0, 0, "", &width, &height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 1);
    EXPECT_EQ(renderer.MeasureHeight(100, ""), 1);

    renderer.MeasureText(0, 0, "中a", &width, &height);
    EXPECT_EQ(width, 24);
    EXPECT_EQ(height, 16);
    // The results include the start position: 5 + 16 = 21 and 7 + 16 = 23.
    renderer.MeasureText(5, 7, "中", &width, &height);
    EXPECT_EQ(width, 21);
    EXPECT_EQ(height, 23);
    EXPECT_EQ(renderer.MeasureHeight(40, "中中中"), 32);
    EXPECT_EQ(renderer.MeasureHeight(100, "a\n\nb"), 33); // empty lines are 1 pixel high when measuring
    EXPECT_TRUE(renderer.drawn.empty());
}

// Texts end their lines with CR LF: the carriage return is no glyph, and the lines and
// heights are those of the same text with line feeds only.
TEST_F(FontRendererLayout, CarriageReturnsDrawNothing)
{
    const Target crlf = Draw("ab\r\n\r\n中\r", 100, 60);
    EXPECT_EQ(renderer.drawn, (std::vector<std::string>{"a", "b", "中"}));
    renderer.drawn.clear();
    const Target lf = Draw("ab\n\n中", 100, 60);
    EXPECT_EQ(Show(crlf.Marks()), Show(lf.Marks()));
    // Drawing gives the empty line the full 16 pixels, so 中 stands at 2 * 16 = 32. Measuring the
    // same break counts only 1 pixel for it.
    EXPECT_EQ(Show(crlf.Marks()), "(0,0)(8,0)(0,32)");
    EXPECT_EQ(renderer.MeasureHeight(100, "a\r\n\r\nb"), renderer.MeasureHeight(100, "a\n\nb"));
    EXPECT_EQ(renderer.MeasureHeight(100, "\r"), 1);
}

// A character that fits on no line must end the layout, not wrap for ever.
TEST_F(FontRendererLayout, CharactersThatFitNowhereEndTheLayout)
{
    struct Case {
        const char* what;
        const char* text;
        int width;
        std::function<void(TextStyle&)> setup;
    };
    // The plain cases leave less room than one character needs: a right margin of 10 in a width of
    // 20 leaves 10 of the 16 pixels. The huge values aim at the arithmetic: subtracting a margin
    // of -2147483647 from 40 exceeds a 32-bit int, and so do two row spacings of -2000000000 added
    // together.
    const Case cases[] = {
        {"pitch", "中中", 19, [](TextStyle& s) { s.nPitch = 2; }},
        {"right margin", "中", 20, [](TextStyle& s) { s.nRightMargin = 10; }},
        {"right margin, one-byte", "abc", 12, [](TextStyle& s) { s.nRightMargin = 5; }},
        {"left margin tag beyond the box", "<leftmargin=500>中", 100, [](TextStyle&) {}},
        {"huge pitch", "<pitch=2000000000>中中", 100, [](TextStyle&) {}},
        {"negative pitch", "<pitch=-2000000000>中中中", 100, [](TextStyle&) {}},
        {"negative row spacing", "<rowspace=-2000000000>中中中中中中中中中", 40, [](TextStyle&) {}},
        {"negative right margin", "<rightmargin=-2147483647>中<break>中", 40, [](TextStyle&) {}},
    };
    for (const Case& c : cases) {
        style = BaseStyle();
        c.setup(style);
        renderer.SetStyle(&style);
        // Any int meets this bound; what counts is that the call returns.
        EXPECT_GE(renderer.MeasureHeight(c.width, c.text), INT32_MIN) << c.what;
        Draw(c.text, c.width, 60);
        // Tags in the text just drawn may have changed the style, so it is set again before
        // measuring.
        renderer.SetStyle(&style);
        int width = 0, height = 0;
        renderer.MeasureText(0, 0, c.text, &width, &height);
    }
    // With room for the pitch it wraps as usual.
    style = BaseStyle();
    style.nPitch = 2;
    renderer.SetStyle(&style);
    // The fit counts twice the pitch even for a line's first wide character: 16 + 2 * 2 = 20 just
    // fits here, while the width of 19 above is too small.
    EXPECT_EQ(renderer.MeasureHeight(20, "中中"), 32);
}

TEST_F(FontRendererLayout, InitAgainAndLock)
{
    // SetUp has already called Init, so this is the second call; it must succeed and leave the
    // renderer able to draw.
    EXPECT_EQ(renderer.Init(), 0);
    renderer.SetStyle(&style);
    EXPECT_EQ(Draw("a", 10, 20).Marks().size(), 1u);

    renderer.Lock();
    bool entered = false;
    std::thread other([&] {
        renderer.Lock();
        entered = true;
        renderer.Unlock();
    });
    // The lock must be given up before the join, because the other thread waits for it and would
    // never end.
    renderer.Unlock();
    other.join();
    // The join orders the thread's write before this read, so a plain bool is enough.
    EXPECT_TRUE(entered);
    renderer.Lock(); // free again
    renderer.Unlock();
}
