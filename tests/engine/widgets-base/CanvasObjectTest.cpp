/*
 * Draws on small canvases and compares the pixels, or the characters that reached the text
 * renderer, with values worked out by hand. Pixels are checked one by one or as lists of "(x,y)"
 * marks. Images are records built in the test, which draws them through references and frees them
 * at its end. The text tests rely on a renderer that draws one dot per character, so marks show
 * where characters begin, and the last ones listen through a watcher that is told of glyphs,
 * images and erased areas.
 */
#include "tests/engine/widgets-base/CanvasTestFixture.h"

#include "engine/objects/DrawnTextHeight.h"
#include "engine/text/DrawnText.h"
#include "tests/engine/paint/PaintTestImages.h"

#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <utility>

namespace {

constexpr DWORD kBlack = 0xFF000000;

// A reference to the whole of a hand-built record.
ImageRef WholeRef(ImageRecord* record)
{
    record->serial = 7;
    // The result points at the record, so the record must stay in place until the last draw with
    // it, and the caller frees it.
    return WholeImageRef(record);
}

// A record `w` pixels wide of one opaque colour per row (0xAARRGGBB), rows top down.
ImageRecord RowImage(int w, const std::vector<uint32_t>& rows)
{
    std::vector<uint32_t> pixels;
    for (uint32_t colour : rows)
        pixels.insert(pixels.end(), static_cast<size_t>(w), colour);
    return TrueColorImage(static_cast<uint16_t>(w), static_cast<uint16_t>(rows.size()), pixels, 1, IMAGE_ALPHA);
}

} // namespace

TEST_F(CanvasTest, CreateGivesRecordStyleAndKeyFill)
{
    Make(4, 3);
    EXPECT_EQ(Marks(), "") << "key colour 0xFF00FF: fully transparent";
    ImageRef ref;
    canvas.GetImageRef(&ref);
    ASSERT_NE(ref.record, nullptr);
    EXPECT_EQ(ref.serial, 1u);
    EXPECT_EQ(ref.record->serial, 1u);
    EXPECT_EQ(ref.record->width, 4);
    EXPECT_EQ(ref.record->height, 3);
    // 4 x 3 pixels of 4 bytes each.
    EXPECT_EQ(ref.record->byteSize, 48u);
    // IMAGE_CHANGED is masked out because it tells of touched pixels, while this check is about
    // the lasting flags.
    EXPECT_EQ(ref.record->flags & ~IMAGE_CHANGED, IMAGE_TRANSPARENT | IMAGE_ALPHA);
    EXPECT_EQ(ref.record->framesPerRow, 1u);
    EXPECT_EQ(ref.record->colorKey, NO_COLOR_KEY);
    EXPECT_EQ(ref.tint, NO_COLOR_KEY);
    EXPECT_EQ(canvas.GetWidth(), 4.0);
    EXPECT_EQ(canvas.GetHeight(), 3.0);
    EXPECT_EQ(canvas.GetType(), 3u);
    EXPECT_EQ(canvas.GetSprite()->GetRecord(), ref.record);
    TextStyle style;
    canvas.GetStyle(&style);
    EXPECT_EQ(style.nHeight, 1);
    EXPECT_EQ(style.nWeight, 400);
    EXPECT_EQ(style.crColor, 0u);
    EXPECT_EQ(style.bWrap, TRUE);
    EXPECT_EQ(style.nAlpha, 255);

    CanvasObject white;
    white.Create(2, 2, 0xFFFFFF, &renderer);
    // White is not the record key, so the fill is opaque. Index 3 is the last of the 2 x 2 pixels.
    EXPECT_EQ(reinterpret_cast<const DWORD*>(white.GetPixels())[3], 0xFFFFFFFFu) << "opaque white";
    white.SetPixel(0, 0, RGB(1, 2, 3));
    // Clear fills with the key colour given to Create, so the pixel just set turns white again.
    white.Clear();
    EXPECT_EQ(white.GetPixelColor(0, 0), 0xFFFFFFu);
}

TEST_F(CanvasTest, PixelsKeyColourAndQueries)
{
    Make(4, 3);
    canvas.SetPixel(1, 1, 0xFF00FF);
    EXPECT_EQ(Px(1, 1), 0x00FF00FFu) << "magenta in the record key: transparent";
    // RGB() keeps red in the lowest byte, while a pixel is 0xAARRGGBB, so 1, 2, 3 is stored as
    // 0xFF010203.
    canvas.SetPixel(2, 1, RGB(1, 2, 3));
    EXPECT_EQ(Px(2, 1), 0xFF010203u);
    EXPECT_EQ(canvas.GetPixelColor(2, 1), RGB(1, 2, 3));
    EXPECT_EQ(canvas.GetPixelAlpha(2, 1), 255);
    // 255 x 0.5 = 127.5 is cut to 127, which is 0x7F.
    canvas.SetPixelAlpha(2, 1, 0.5);
    EXPECT_EQ(Px(2, 1), 0x7F010203u);
    // One step beyond each edge of the 4 x 3 canvas, where both getters answer 0 whatever was set.
    for (POINT p : {POINT{-1, 0}, POINT{4, 0}, POINT{0, 3}, POINT{0, -1}}) {
        canvas.SetPixel(p.x, p.y, 0);
        canvas.SetPixelAlpha(p.x, p.y, 1.0);
        EXPECT_EQ(canvas.GetPixelColor(p.x, p.y), 0u);
        EXPECT_EQ(canvas.GetPixelAlpha(p.x, p.y), 0);
    }
    EXPECT_TRUE(canvas.GetSprite()->GetRecord()->flags & IMAGE_CHANGED);

    canvas.SetKeyColor(RGB(9, 9, 9));
    EXPECT_EQ(Px(2, 1), 0x7F010203u) << "setting the key colour changes no pixel";
    // The right and bottom edges are left out, so this clears only (1,0) and (2,0). The marks at
    // (1,1) and (2,1) further down are the pixels set earlier.
    canvas.ClearRect(1, 0, 3, 1);
    canvas.ClearRect(-5, 2, 99, 9); // cut to the canvas
    EXPECT_EQ(Marks(0), "(1,0)(2,0)(1,1)(2,1)(0,2)(1,2)(2,2)(3,2)");
    // The new key colour is used by clearing; as it differs from the record key, the cleared
    // pixels are opaque.
    EXPECT_EQ(Px(1, 0), 0xFF090909u);
}

TEST_F(CanvasTest, LinesRectanglesAndBorders)
{
    struct Case {
        const char* what;
        int32_t w, h;
        std::function<void(CanvasObject&)> draw;
        const char* marks;
    };
    // A slanted line steps along its longer axis from the lower end and cuts the other coordinate
    // down: from (0,0) to (3,1), x = 2 gives y = 2/3, so row 0. Either order of the ends gives the
    // same pixels. Rectangles accept swapped corners too. Dotted edges set every second pixel
    // counted from their start: on the 4 x 3 canvas the top gives x = 0 and 2, and (3,0) comes
    // from the right edge, which starts its own count at row 0.
    const Case cases[] = {
        {"slanted line leaves out its far end", 5, 3, [](CanvasObject& c) { c.DrawLine(0, 0, 3, 1); },
         "(0,0)(1,0)(2,0)"},
        {"the same line drawn backwards", 5, 3, [](CanvasObject& c) { c.DrawLine(3, 1, 0, 0); }, "(0,0)(1,0)(2,0)"},
        {"steep line steps in y from its top end", 3, 4, [](CanvasObject& c) { c.DrawLine(1, 3, 0, 0); },
         "(0,0)(0,1)(0,2)"},
        {"a point", 4, 4, [](CanvasObject& c) { c.DrawLine(2, 2, 2, 2); }, "(2,2)"},
        {"straight lines include both ends", 4, 3, [](CanvasObject& c) { c.DrawLine(3, 1, 1, 1); }, "(1,1)(2,1)(3,1)"},
        {"a line leaving the canvas is cut", 3, 2, [](CanvasObject& c) { c.DrawLine(-2, 1, 7, 1); }, "(0,1)(1,1)(2,1)"},
        {"one pixel wide rectangle draws nothing", 4, 4, [](CanvasObject& c) { c.DrawRect(1, 0, 1, 3, TRUE, 1); }, ""},
        {"filled rectangle includes its corners", 4, 4, [](CanvasObject& c) { c.DrawRect(2, 2, 1, 1, TRUE, 1); },
         "(1,1)(2,1)(1,2)(2,2)"},
        {"outline beyond the canvas lies on its edge", 3, 3,
         [](CanvasObject& c) { c.DrawRect(-5, -5, 20, 20, FALSE, 1); }, "(0,0)(1,0)(2,0)(0,1)(2,1)(0,2)(1,2)(2,2)"},
        {"dotted rectangle", 5, 3, [](CanvasObject& c) { c.DrawDottedRect(0, 0, 4, 2); },
         "(0,0)(2,0)(4,0)(0,2)(2,2)(4,2)"},
        {"border of one", 3, 3, [](CanvasObject& c) { c.DrawBorder(0, 1); },
         "(0,0)(1,0)(2,0)(0,1)(2,1)(0,2)(1,2)(2,2)"},
        {"border of zero", 3, 3, [](CanvasObject& c) { c.DrawBorder(0, 0); }, ""},
        {"dotted border", 4, 3, [](CanvasObject& c) { c.DrawDottedBorder(0); }, "(0,0)(2,0)(3,0)(0,2)(2,2)(3,2)"},
    };
    for (const Case& c : cases) {
        CanvasObject target;
        // A new canvas per case starts with alpha 0 everywhere, so a pixel with any alpha was
        // drawn by the case.
        target.Create(c.w, c.h, NO_COLOR_KEY, &renderer);
        c.draw(target);
        std::string marks;
        for (int32_t y = 0; y < c.h; ++y)
            for (int32_t x = 0; x < c.w; ++x)
                if (target.GetPixelAlpha(x, y) != 0) {
                    // Transparent pixels could read as 0 too, so the colour is checked only where
                    // the alpha shows a drawn pixel.
                    EXPECT_EQ(target.GetPixelColor(x, y), 0u) << c.what << ": in the style colour";
                    marks += '(';
                    marks += std::to_string(x) + "," + std::to_string(y) + ")";
                }
        EXPECT_EQ(marks, c.marks) << c.what;
    }
}

TEST_F(CanvasTest, RecolouringLeavesTransparentPixelsAlone)
{
    Make(3, 1);
    canvas.SetPixel(0, 0, RGB(200, 100, 10));
    canvas.SetPixel(1, 0, RGB(200, 100, 10));
    canvas.SetPixelAlpha(1, 0, 0.0); // transparent, colour bytes kept
    // Kept as a whole pixel, so the later checks notice a change to the colour bytes and not just
    // to the alpha.
    const DWORD hidden = Px(1, 0);

    // The old colour keeps 128 parts of 256 and black adds nothing: 200 gives 100 (0x64), 100
    // gives 50 (0x32) and 10 gives 5.
    canvas.Tint(0x000000, 0.5);
    EXPECT_EQ(Px(0, 0), 0xFF643205u) << "(old x 128) >> 8: roughly halved";
    EXPECT_EQ(Px(1, 0), hidden);
    // Full strength stops just short of white: (255 x 255) >> 8 is 254, or 0xFE.
    canvas.Tint(RGB(255, 255, 255), 1.0);
    EXPECT_EQ(Px(0, 0), 0xFFFEFEFEu) << "amount 1.0 divides by 256";

    canvas.SetPixel(0, 0, RGB(200, 100, 10));
    // Darken gives the same pixel as the half-strength tint towards black above.
    canvas.Darken();
    EXPECT_EQ(Px(0, 0), 0xFF643205u);
    EXPECT_EQ(Px(1, 0), hidden);

    // Both corners belong to the rectangle. Each colour byte becomes 255 less its value, so 0x64,
    // 0x32, 0x05 turn into 0x9B, 0xCD, 0xFA, and the alpha stays.
    canvas.InvertRect(0, 0, 0, 0); // one pixel: inverted too
    EXPECT_EQ(Px(0, 0), 0xFF9BCDFAu);
    EXPECT_EQ(Px(1, 0), hidden);

    // Inverting into the record key makes the pixel transparent.
    canvas.SetPixel(2, 0, RGB(0, 255, 0));
    canvas.InvertRect(2, 0, 2, 0);
    EXPECT_EQ(Px(2, 0), 0x00FF00FFu);
}

TEST_F(CanvasTest, RecordKeyAndResize)
{
    // Two keys are at work: the key colour is what clearing fills with, the record key is the
    // colour that counts as transparent.
    Make(2, 2, 0x000000);
    EXPECT_EQ(Px(0, 0), 0xFF000000u) << "black key colour, magenta record key: opaque black";
    canvas.SetPixel(1, 1, RGB(5, 6, 7));
    canvas.SetRecordKey(0);
    EXPECT_EQ(canvas.GetRecordKey(), 0u);
    EXPECT_EQ(Px(0, 0), 0x00000000u) << "black became transparent";
    EXPECT_EQ(Px(1, 1), 0xFF050607u);

    // Doubling both sides turns each old pixel into a 2 x 2 block, so the old (1,1) shows at
    // (3,3).
    canvas.ResizeBuffer(4, 4);
    // A caller that needs its own record key has to set it again after each resize.
    EXPECT_EQ(canvas.GetRecordKey(), NO_COLOR_KEY) << "the record is rewritten";
    EXPECT_EQ(canvas.GetCanvasWidth(), 4);
    EXPECT_EQ(canvas.GetCanvasHeight(), 4);
    EXPECT_EQ(canvas.GetWidth(), 2.0) << "the object's size stays";
    EXPECT_EQ(Px(3, 3), 0xFF050607u) << "scaled content";
    // The transparency that the earlier record key gave stays in the pixel although the key itself
    // is gone.
    EXPECT_EQ(Px(0, 0), 0u);
    ImageRef ref;
    canvas.GetImageRef(&ref);
    EXPECT_EQ(ref.width, 4);
    // 4 x 4 pixels of 4 bytes each.
    EXPECT_EQ(ref.record->byteSize, 64u);

    canvas.SetRecordKey(0);
    canvas.ResizeBuffer(4, 4);
    EXPECT_EQ(canvas.GetRecordKey(), NO_COLOR_KEY) << "the same size rewrites the record too";
    EXPECT_EQ(Px(3, 3), 0xFF050607u) << "and keeps the pixels";
    EXPECT_EQ(Px(0, 0), 0u);

    // A size of 0 or less in either direction is refused and the canvas keeps its old one.
    for (POINT size : {POINT{0, 5}, POINT{5, 0}, POINT{-1, -1}}) {
        canvas.ResizeBuffer(size.x, size.y);
        EXPECT_EQ(canvas.GetCanvasWidth(), 4);
    }

    CanvasObject empty; // a 0 x 0 canvas grows into a cleared buffer
    empty.Create(0, 0, NO_COLOR_KEY, &renderer);
    empty.ResizeBuffer(3, 2);
    EXPECT_EQ(empty.GetCanvasWidth(), 3);
    EXPECT_EQ(empty.GetPixelAlpha(2, 1), 0);

    // A renewed buffer is resized as above but starts empty: nothing of the old pixels is scaled in.
    canvas.SetRecordKey(0);
    // The object's size stays 2.0 here as well; only the buffer and its record change.
    canvas.RenewBuffer(6, 5);
    EXPECT_EQ(canvas.GetRecordKey(), NO_COLOR_KEY);
    EXPECT_EQ(canvas.GetCanvasWidth(), 6);
    EXPECT_EQ(canvas.GetCanvasHeight(), 5);
    EXPECT_EQ(canvas.GetWidth(), 2.0);
    EXPECT_EQ(Px(5, 4), 0u);
    // Fetched again after the buffer changed; the record now counts 6 x 5 x 4 bytes.
    canvas.GetImageRef(&ref);
    EXPECT_EQ(ref.record->byteSize, 120u);
}

TEST_F(CanvasTest, RecordKeyTurnsEveryPixelOfItsColourTransparent)
{
    struct Case {
        DWORD before, after;
    };
    // Only the three colour bytes are compared with the key. A match ends with alpha 0 whatever it
    // had before and keeps its colour bytes; any other pixel stays as it was, alpha included.
    const Case cases[] = {
        {0xFF102030, 0x00102030},                           // opaque key colour
        {0x80102030, 0x00102030},                           // half transparent key colour
        {0x01102030, 0x00102030}, {0x00102030, 0x00102030}, // already the key
        {0xFF102031, 0xFF102031},                           // one step off in blue
        {0xFF302010, 0xFF302010},                           // red and blue swapped
        {0x00FFFFFF, 0x00FFFFFF},                           // transparent, another colour
        {0x7F000000, 0x7F000000},
    };
    // 7 x 5: the cases repeat over whole vector blocks and an odd tail.
    Make(7, 5);
    // The buffer is written directly to plant alphas such as 0x80 and 0x01 without the key
    // handling that SetPixel applies.
    DWORD* pixels = reinterpret_cast<DWORD*>(canvas.GetPixels());
    // 35 pixels over 8 cases: four full rounds and three pixels more.
    const size_t count = 7 * 5, n = std::size(cases);
    for (size_t i = 0; i < count; ++i)
        pixels[i] = cases[i % n].before;
    canvas.SetRecordKey(RGB(0x10, 0x20, 0x30));
    // The same pointer is read again, which relies on SetRecordKey changing the pixels in place.
    for (size_t i = 0; i < count; ++i)
        EXPECT_EQ(pixels[i], cases[i % n].after) << "pixel " << i << " was " << std::hex << cases[i % n].before;
}

TEST_F(CanvasTest, DrawImageStretchesAndKeys)
{
    ImageRecord quad = TrueColorImage(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}, 1, IMAGE_ALPHA);
    const ImageRef ref = WholeRef(&quad);
    Make(4, 4);
    canvas.DrawImage(&ref, 0, 0, 0, 0, 0.0, 1.0);
    EXPECT_EQ(Px(0, 0), 0xFFFF0000u) << "width and height 0: over the whole canvas";
    EXPECT_EQ(Px(3, 0), 0xFF00FF00u);
    EXPECT_EQ(Px(0, 3), 0xFF0000FFu);
    EXPECT_EQ(Px(3, 3), 0xFFFFFFFFu);
    // Each source pixel covers 2 x 2 canvas pixels, so (1,1) still belongs to the red one.
    EXPECT_EQ(Px(1, 1), 0xFFFF0000u);

    canvas.Clear();
    canvas.DrawImage(&ref, 1, 1, -1, -1, 0.0, 1.0);
    EXPECT_EQ(Marks(), "(1,1)(2,1)(1,2)(2,2)") << "negative sizes: the source's";

    // A reference without a record and a null pointer are both accepted and draw nothing.
    ImageRef none{};
    canvas.Clear();
    canvas.DrawImage(&none, 0, 0, 0, 0, 0.0, 1.0);
    canvas.DrawImage(nullptr, 0, 0, 0, 0, 0.0, 1.0);
    EXPECT_EQ(Marks(), "");

    // A magenta source pixel lands in the record key and turns transparent.
    ImageRecord magenta = TrueColorImage(1, 1, {0xFFFF00FF}, 1, IMAGE_ALPHA);
    const ImageRef keyRef = WholeRef(&magenta);
    canvas.DrawImage(&keyRef, 0, 0, 1, 1, 0.0, 1.0);
    EXPECT_EQ(Px(0, 0), 0x00FF00FFu);
    FreeImageRecord(&quad);
    FreeImageRecord(&magenta);
}

TEST_F(CanvasTest, StretchedPartsKeepTheirCaps)
{
    // The row number sits in the blue byte, which GetPixelColor returns in bits 16 to 23. The
    // comparisons therefore shift the expected number by 16: row 6 reads as 0x060000.
    const std::vector<uint32_t> rows = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004,
                                        0xFF000005, 0xFF000006, 0xFF000007};
    ImageRecord strip = RowImage(1, rows);
    const ImageRef ref = WholeRef(&strip);
    struct Case {
        int16_t anchorY; // moves the caps
        int32_t height;
        std::vector<uint32_t> expected; // the source row each canvas row shows
    };
    // In 5 rows two caps of 4 cannot both fit, so three rows come from the top, two from the
    // bottom, and rows 4 and 5 of the source are lost. With caps of 2 in 10 rows, 10 - 2 - 2 = 6
    // rows are left for source rows 3 to 5, two each.
    const Case cases[] = {
        {0, 5, {1, 2, 3, 6, 7}},                  // cap 4: top rows 0-2 and bottom rows 5-6
        {-2, 10, {1, 2, 3, 3, 4, 4, 5, 5, 6, 7}}, // cap 2: the middle three rows stretched
    };
    for (const Case& c : cases) {
        // The reference points at this record, so the new anchor takes effect without making
        // another reference.
        strip.anchorY = c.anchorY;
        CanvasObject target;
        target.Create(1, c.height, NO_COLOR_KEY, &renderer);
        target.StretchVertical(ref);
        for (int32_t y = 0; y < c.height; ++y)
            EXPECT_EQ(target.GetPixelColor(0, y), c.expected[y] << 16) << "height " << c.height << " row " << y;
    }

    // Across: a 7 x 1 strip over a canvas 5 wide.
    std::vector<uint32_t> columns(rows);
    ImageRecord row = TrueColorImage(7, 1, columns, 1, IMAGE_ALPHA);
    const ImageRef rowRef = WholeRef(&row);
    CanvasObject wide;
    wide.Create(5, 1, NO_COLOR_KEY, &renderer);
    // The split is that of the first case above, turned sideways: three columns from the left, two
    // from the right.
    wide.StretchHorizontal(rowRef);
    for (int32_t x = 0; x < 5; ++x)
        EXPECT_EQ(wide.GetPixelColor(x, 0), uint32_t(std::vector<int>{1, 2, 3, 6, 7}[x]) << 16) << "column " << x;

    // Three parts down a canvas 6 high: 1-row top, 2-row bottom, the middle stretched.
    ImageRecord top = RowImage(2, {0xFF0000A0});
    ImageRecord middle = RowImage(2, {0xFF0000B0});
    ImageRecord bottom = RowImage(2, {0xFF0000C0, 0xFF0000C1});
    const ImageRef t = WholeRef(&top), m = WholeRef(&middle), b = WholeRef(&bottom);
    CanvasObject column;
    column.Create(2, 6, NO_COLOR_KEY, &renderer);
    column.DrawVerticalParts(&t, &m, &b);
    // 6 rows less 1 for the top and 2 for the bottom leave 3, all filled from the single middle
    // row.
    const uint32_t expected[] = {0xA0, 0xB0, 0xB0, 0xB0, 0xC0, 0xC1};
    for (int32_t y = 0; y < 6; ++y)
        EXPECT_EQ(column.GetPixelColor(1, y), expected[y] << 16) << "row " << y;
    for (ImageRecord* r : {&strip, &row, &top, &middle, &bottom})
        FreeImageRecord(r);
}

TEST_F(CanvasTest, MaskKeepsOnlyOpaqueMaskPixels)
{
    // The canvas starts opaque white, so an alpha of 0 afterwards can come only from the mask.
    Make(2, 1, 0xFFFFFF);
    ImageRecord mask = TrueColorImage(2, 1, {0xFF000000, 0x00000000}, 1, IMAGE_ALPHA);
    const ImageRef ref = WholeRef(&mask);
    canvas.ApplyMask(&ref);
    EXPECT_EQ(canvas.GetPixelAlpha(0, 0), 255);
    EXPECT_EQ(canvas.GetPixelAlpha(1, 0), 0);
    FreeImageRecord(&mask);
}

TEST_F(CanvasTest, TextUsesTheCanvasStyleAndLeavesTheRendererAlone)
{
    Make(100, 40);
    canvas.SetFont(16, 400, "宋体");
    canvas.SetSpacing(2, -1);
    // The renderer is passed to several canvases, so a style left behind in it would carry over
    // into other drawing.
    TextStyle before;
    renderer.GetStyle(&before);
    // At height 16 a character is 8 wide: b starts at 8 + 2 = 10, and c at 10 + 8 + 10 = 28.
    canvas.DrawText(0, 0, "ab<pitch=10>c");
    EXPECT_EQ(Marks(), "(0,0)(10,0)(28,0)") << "pitch 2, then 10 from the tag";
    EXPECT_EQ(Px(0, 0), kBlack);
    TextStyle style, after;
    canvas.GetStyle(&style);
    renderer.GetStyle(&after);
    EXPECT_EQ(style.nPitch, 2) << "tags never change the canvas's style";
    EXPECT_EQ(style.nRowSpace, 0) << "negative spacing is not stored";
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << "the renderer's style is put back";

    canvas.Clear();
    canvas.SetSpacing(0, 0);
    // Two characters of 8 make 16, so the text starts at 50 - 8 = 42 and at 20 - 8 = 12.
    canvas.DrawTextCentered(50, 20, "ab");
    EXPECT_EQ(Marks(), "(42,12)(50,12)") << "estimated width 16, half the height up";
    canvas.DrawTextCentered(50, 20, nullptr);

    canvas.SetFont(12, 700, "a face name that is much longer than thirty-one bytes");
    canvas.GetStyle(&style);
    // The stored face name is cut to 31 bytes, with the terminating zero behind them.
    EXPECT_EQ(std::strlen(style.szFace), 31u);
    EXPECT_EQ(style.nWeight, 700);
    const int32_t oneLine = canvas.MeasureTextHeight("ab", 100);
    EXPECT_GT(oneLine, 0);
    EXPECT_GT(canvas.MeasureTextHeight("abcdefghijkl", 20), oneLine) << "wrapped into more lines";
    // Unlike ResizeBuffer, FitToText changes the object's size together with the buffer, so the
    // two agree afterwards.
    canvas.FitToText("abcdefghijkl", 20);
    EXPECT_EQ(canvas.GetWidth(), 20.0);
    EXPECT_EQ(canvas.GetCanvasWidth(), 20);
    EXPECT_EQ(canvas.GetCanvasHeight(), canvas.MeasureTextHeight("abcdefghijkl", 20));
    EXPECT_EQ(canvas.GetHeight(), canvas.GetCanvasHeight());
}

// A canvas as tall as the drawn height shows every line; the measure alone counts a blank
// line 1 pixel high, and drawing then leaves out the lines after it.
TEST_F(CanvasTest, TheDrawnHeightHoldsEveryLineAfterBlankOnes)
{
    // The plain measure falls short only where a blank line has text both before and after it. A
    // blank line at the very start or end leaves it sufficient.
    const struct {
        const char* text;
        const char* drawn;
        bool measureFallsShort;
    } cases[] = {
        {"ab", "ab", false},
        {"abcdefghij", "abcdefghij", false},
        {"\nab", "ab", false},
        {"ab\r\n\r\n", "ab", false},
        {"ab\r\n\r\ncd", "abcd", true},
        {"ab\n\n\ncd", "abcd", true},
        {"abcdefgh\r\n\r\nabcdefghi", "abcdefghabcdefghi", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Make(40, 10);
        canvas.SetFont(16, 400, "宋体");
        canvas.SetSpacing(0, 5);
        const int32_t height = MeasureDrawnTextHeight(&canvas, c.text, 40);
        EXPECT_EQ(canvas.MeasureTextHeight(c.text, 40) < height, c.measureFallsShort);
        // The canvas gets exactly the measured height, so a height too small would show as
        // characters missing from the drawn text.
        canvas.ResizeBuffer(40, height);
        // Discards what was recorded so far, so that the next take holds only this drawing.
        TakeDrawn();
        canvas.DrawText(0, 0, c.text);
        EXPECT_EQ(TakeDrawn(), c.drawn);
    }
}

TEST_F(CanvasTest, CenteredLinesBreakByWidthAndEndWithDots)
{
    struct Case {
        const char* what;
        const char* text;
        const char* drawn; // the characters the renderer drew, in order
        const char* marks;
    };
    // 40 x 32 pixels hold two rows of five characters, each 8 x 16. Of fifteen characters the
    // second row keeps f and g and gives its last three cells to the dots. With the tag, the first
    // row is the tag and "abcd", 13 bytes estimated at 104 pixels, so it starts at (40 - 104) / 2
    // = -32 and its four characters lie left of the canvas: drawn, but without marks. The second
    // row, "efgh", starts at (40 - 32) / 2 = 4.
    const Case cases[] = {
        {"two lines that fit", "abcdefghij", "abcdefghij",
         "(0,0)(8,0)(16,0)(24,0)(32,0)(0,16)(8,16)(16,16)(24,16)(32,16)"},
        {"a third line does not fit: the second ends with dots", "abcdefghijklmno", "abcdefg...",
         "(0,0)(8,0)(16,0)(24,0)(32,0)(0,16)(8,16)(16,16)(24,16)(32,16)"},
        // The tag's bytes count in the centring estimate, so its line starts left of the canvas.
        {"a tag joins the line at the width of one character", "<pitch=0>abcdefgh", "abcdefgh",
         "(4,16)(12,16)(20,16)(28,16)"},
        {"one short line is centred", "ab", "ab", "(12,0)(20,0)"},
    };
    for (const Case& c : cases) {
        CanvasObject lines;
        lines.Create(40, 32, NO_COLOR_KEY, &renderer);
        lines.SetFont(16, 400, "宋体");
        TakeDrawn();
        lines.DrawCenteredLines(c.text, 0);
        EXPECT_EQ(TakeDrawn(), c.drawn) << c.what;
        EXPECT_EQ(MarksOf(lines), c.marks) << c.what;
    }
    // Two-byte characters end with two dots in place of the last one.
    Make(40, 32);
    canvas.SetFont(16, 400, "宋体");
    TakeDrawn();
    // Seven characters, each 16 pixels wide: two fit a row of 40. The second row keeps its first
    // character, and the two dots of 8 pixels take the place of its second.
    canvas.DrawCenteredLines("\xb0\xa1\xb0\xa1\xb0\xa1\xb0\xa1\xb0\xa1\xb0\xa1\xb0\xa1", 0);
    EXPECT_EQ(TakeDrawn(), "\xb0\xa1\xb0\xa1\xb0\xa1..");
    canvas.DrawCenteredLines(nullptr, 0);
}

// The centred lines end where the line-break rule lets them: a number stays whole and no line
// begins with a comma; the dots of the last row stand at the end of the line so broken.
TEST_F(CanvasTest, CenteredLinesEndWhereTheBreakRuleLetsThem)
{
    struct Case {
        const char* what;
        const char* text;
        int32_t width;
        int32_t height;
        std::vector<std::string> lines;
    };
    // The bracketed number is 16 + 80 + 16 + 16 = 128 pixels wide, so it fills the canvas exactly
    // and must have a line of its own. At width 48 three wide characters fit, but then the comma
    // would begin the second line, so the character before it moves down with it. With only two
    // rows, the dots replace the last character of the line broken that way. Eight digits on 40
    // pixels have no allowed break and are cut after five.
    const Case cases[] = {
        {"a number with its unit and brackets",
         "划出【2147483647两】银子",
         128,
         100,
         {"划出", "【2147483647两】", "银子"}},
        {"no line begins with a comma", "你好吗，我很好", 48, 100, {"你好", "吗，我", "很好"}},
        {"the last row's dots after the line so broken", "你好吗，我很好", 48, 32, {"你好", "吗，.."}},
        {"a number no line can hold still breaks", "12345678", 40, 100, {"12345", "678"}},
    };
    for (const Case& c : cases) {
        CanvasObject lines;
        lines.Create(c.width, c.height, NO_COLOR_KEY, &renderer);
        lines.SetFont(16, 400, "宋体");
        renderer.drawn.clear();
        lines.DrawCenteredLines(c.text, 0);
        // One dot per character drawn: the characters of a row make a line.
        std::vector<std::string> drawn;
        const DWORD* pixels = reinterpret_cast<const DWORD*>(lines.GetPixels());
        // Counts through the recorded characters in step with the dots found. This works because
        // the scan, row by row and left to right, follows the order of drawing.
        size_t next = 0;
        for (int32_t y = 0; y < c.height; ++y) {
            // Only the first dot in a pixel row opens a new line, so the empty pixel rows between
            // lines of text add nothing.
            bool rowStarted = false;
            for (int32_t x = 0; x < c.width; ++x) {
                if (pixels[static_cast<size_t>(y) * c.width + x] == 0 || next >= renderer.drawn.size())
                    continue;
                if (!rowStarted)
                    drawn.emplace_back();
                rowStarted = true;
                drawn.back() += renderer.drawn[next++];
            }
        }
        // A character drawn off the canvas leaves no dot and would shift the pairing; it shows
        // here as characters left over.
        EXPECT_EQ(next, renderer.drawn.size()) << c.what;
        EXPECT_EQ(drawn, c.lines) << c.what;
    }
}

TEST_F(CanvasTest, CenteredLinesEndOnACharacterThatNeverFits)
{
    Make(10, 200);
    canvas.SetFont(0, 400, "宋体");
    canvas.SetSpacing(20, 0); // every character is 20 wide and rows do not advance
    TakeDrawn();
    // No character fits the width and a new row would not move down either, so waiting for room
    // would never end. Drawing has to stop with nothing drawn.
    canvas.DrawCenteredLines("abc", 0);
    EXPECT_EQ(TakeDrawn(), "");
}

namespace {

// Every glyph, image and erase told, as text: "a@0,0+8x16/1" (bytes, cell, layout),
// "image 3,4,8,10", "-0,0,30,20".
class TellingWatcher : public DrawnTextWatcher {
public:
    // The watcher is registered for exactly as long as it lives, so no pointer to a destroyed one
    // stays behind. Copies are forbidden because the destructor of a copy would unregister the
    // original.
    TellingWatcher() { SetDrawnTextWatcher(this); }
    ~TellingWatcher() override { SetDrawnTextWatcher(nullptr); }
    TellingWatcher(const TellingWatcher&) = delete;
    TellingWatcher& operator=(const TellingWatcher&) = delete;

    void OnGlyph(const DrawnGlyph& g) override
    {
        // Layouts are told relative to the first one heard, so the expected text does not depend
        // on the absolute numbers. 0 means that no glyph was heard yet.
        if (!firstLayout)
            firstLayout = g.dwLayout;
        told += std::string(g.szBytes) + "@" + std::to_string(g.rcCell.left) + "," + std::to_string(g.rcCell.top) +
                "+" + std::to_string(g.rcCell.right - g.rcCell.left) + "x" +
                std::to_string(g.rcCell.bottom - g.rcCell.top) + "/" + std::to_string(g.dwLayout - firstLayout) + " ";
    }
    void OnErased(DWORD, const RECT& rc) override { told += "-" + Rect(rc) + " "; }
    void OnImage(DWORD, const RECT& rc) override { told += "image " + Rect(rc) + " "; }
    static std::string Rect(const RECT& rc)
    {
        return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
               std::to_string(rc.bottom);
    }
    // Hands over the text and leaves it empty, so each check sees only what happened since the
    // last one.
    std::string Take() { return std::exchange(told, std::string()); }

    std::string told;
    DWORD firstLayout = 0;
};

} // namespace

// The drawn text's watcher hears each glyph where its cell lies, with the layout it belongs
// to (wrapped lines share one, each call has its own), the bounds of the pixels each image
// changed and every clear or new buffer; a glyph cut off at the canvas's edge is told with its
// whole cell; blanks are not told.
TEST_F(CanvasTest, TheDrawnTextsWatcherHearsEveryGlyphAndErase)
{
    // Registered before Make, so that the creation of the buffer is heard as well.
    TellingWatcher watcher;
    Make(30, 40);
    EXPECT_EQ(watcher.Take(), "-0,0,30,40 ") << "a new buffer is bare";
    canvas.SetFont(16, 400, "宋体");
    // After a and the blank, 16 of the 30 pixels are used up; the next character needs 16 and
    // wraps to row 16, still in layout 0. The c of the second call has layout 1, and its cell
    // reaches row 46, beyond the canvas's 40.
    canvas.DrawText(0, 0, "a 中b");
    canvas.DrawText(20, 30, "c");
    EXPECT_EQ(watcher.Take(), "a@0,0+8x16/0 中@0,16+16x16/0 b@16,16+8x16/0 c@20,30+8x16/1 ");
    // Its top row transparent: that margin is not the picture's.
    ImageRecord image = RowImage(5, {0x00000000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000});
    ImageRecord ground = RowImage(5, {0xFF00FF00});
    const ImageRef ref = WholeRef(&image), groundRef = WholeRef(&ground);
    // The 5 x 6 image covers (3,4) to (8,10); without its transparent top row the told bounds
    // start at 5.
    canvas.DrawImage(&ref, 3, 4, -1, -1, 0.0, 1.0);
    canvas.DrawImage(&groundRef, 0, 0, 0, 0, 0.0, 1.0);
    EXPECT_EQ(watcher.Take(), "image 3,5,8,10 image 0,0,30,40 ");
    FreeImageRecord(&image);
    FreeImageRecord(&ground);
    canvas.ClearRect(5, 6, 100, 8);
    canvas.Clear();
    // The first resize tells the area of the old 30 x 40 buffer, not of the new one; the second
    // tells nothing.
    canvas.ResizeBuffer(20, 20);
    canvas.ResizeBuffer(20, 20);
    EXPECT_EQ(watcher.Take(), "-5,6,30,8 -0,0,30,40 -0,0,30,40 ") << "the same size keeps the pixels";
    SetDrawnTextWatcher(nullptr);
    canvas.DrawText(0, 0, "d");
    EXPECT_EQ(watcher.Take(), "") << "nobody is told once the watcher is gone";
}
