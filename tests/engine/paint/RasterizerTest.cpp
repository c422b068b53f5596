#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/modules/paint/AlphaBlitRow.h"
#include "engine/modules/paint/ImageSampler.h"
#include "engine/modules/paint/InvertRow.h"
#include "engine/modules/paint/PixelRules.h"
#include "engine/modules/paint/Rasterizer.h"
#include "engine/modules/paint/ScaledImageCache.h"
#include "tests/engine/paint/PaintTestImages.h"

namespace {

// A target of w x h pixels, every pixel `fill` (0xAARRGGBB).
struct Canvas {
    int32_t w, h;
    std::vector<uint32_t> px;
    Canvas(int32_t width, int32_t height, uint32_t fill) : w(width), h(height), px(size_t(width) * height, fill) {}
    PixelTarget Target() { return {reinterpret_cast<BYTE*>(px.data()), w, h, 4, NO_COLOR_KEY}; }
    uint32_t At(int x, int y) const { return px[size_t(y) * w + x]; }
    // The bounding box of pixels that differ from `fill`.
    RECT Changed(uint32_t fill) const
    {
        RECT r{w, h, -1, -1};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (At(x, y) != fill)
                    r = {std::min<LONG>(r.left, x), std::min<LONG>(r.top, y), std::max<LONG>(r.right, x),
                         std::max<LONG>(r.bottom, y)};
        return r;
    }
};

DrawTransform At(int32_t cx, int32_t cy, int32_t w, int32_t h, double angle = 0.0, DWORD flags = 0)
{
    DrawTransform t{};
    t.angle = angle;
    t.cx = cx;
    t.cy = cy;
    t.width = w;
    t.height = h;
    t.flags = flags;
    return t;
}

void Draw(Canvas& c, DrawTransform t, const ImageRecord& image, double opacity = 1.0, uint32_t tint = NO_COLOR_KEY)
{
    DrawImage(c.Target(), &t, image, 0, 0, image.width, image.height, opacity, tint);
}

struct OwnedImage {
    ImageRecord r;
    ~OwnedImage() { FreeImageRecord(&r); }
};

TEST(RasterizerTest, PlacementAndClipping)
{
    OwnedImage img{TrueColorImage(10, 10, std::vector<uint32_t>(100, 0xFF102030))};
    const struct {
        DrawTransform t;
        RECT changed;
    } cases[] = {
        {At(50, 50, 10, 10), {45, 45, 54, 54}},
        {At(50, 50, 9, 10), {45, 45, 53, 54}},  // (9 + 1) / 2 = 5: starts at 45 as well
        {At(2, 3, 10, 10), {0, 0, 6, 7}},       // clipped at the left and top
        {At(98, 98, 10, 10), {93, 93, 99, 99}}, // and at the right and bottom
        {At(50, 50, 20, 20), {40, 40, 59, 59}}, // scaled up
    };
    for (const auto& c : cases) {
        Canvas canvas(100, 100, 0);
        Draw(canvas, c.t, img.r);
        const RECT r = canvas.Changed(0);
        EXPECT_EQ(r.left, c.changed.left);
        EXPECT_EQ(r.top, c.changed.top);
        EXPECT_EQ(r.right, c.changed.right);
        EXPECT_EQ(r.bottom, c.changed.bottom);
    }
    Canvas canvas(100, 100, 0);
    DrawTransform clip = At(50, 50, 10, 10, 0.0, DRAW_FLAG_CLIP);
    clip.viewX = 50, clip.viewY = 50;
    clip.clip = {48, 0, 100, 52};
    Draw(canvas, clip, img.r);
    const RECT r = canvas.Changed(0);
    EXPECT_EQ(r.left, 48);
    EXPECT_EQ(r.bottom, 51);
}

TEST(RasterizerTest, NothingForEmptySizesOrSources)
{
    OwnedImage img{TrueColorImage(4, 4, std::vector<uint32_t>(16, 0xFFFFFFFF))};
    Canvas canvas(20, 20, 0);
    Draw(canvas, At(10, 10, 0, 4), img.r);
    Draw(canvas, At(10, 10, 4, 0), img.r);
    DrawTransform t = At(10, 10, 8, 8);
    DrawImage(canvas.Target(), &t, img.r, 4, 0, 4, 4, 1.0, NO_COLOR_KEY);  // 0 wide after clamping
    DrawImage(canvas.Target(), &t, img.r, 0, 5, 4, 4, 1.0, NO_COLOR_KEY);  // below the strip
    DrawImage(canvas.Target(), &t, img.r, -1, 0, 4, 4, 1.0, NO_COLOR_KEY); // before the image
    EXPECT_EQ(canvas.Changed(0).right, -1);
    EXPECT_EQ(ScaleImage32(img.r.pixels, 4, 4, 0, 0, 0, 4, 3, 3), nullptr);
    EXPECT_EQ(ScaleImageBilinear(img.r.pixels, 4, 4, 0, 0, 4, 0, 3, 3), nullptr);
    EXPECT_EQ(ScalePaletteImage(img.r.pixels, 4, 4, 0, 0, 4, 4, 0, 3, 0), nullptr);
}

TEST(RasterizerTest, NearestScaleIsCentred)
{
    const std::vector<uint32_t> row{0xFF000001, 0xFF000002};
    uint8_t* out = ScaleImage32(reinterpret_cast<const uint8_t*>(row.data()), 2, 1, 0, 0, 2, 1, 4, 1);
    ASSERT_NE(out, nullptr);
    uint32_t px[4];
    std::memcpy(px, out, 16);
    std::free(out);
    EXPECT_EQ(px[0], 0xFF000001u);
    EXPECT_EQ(px[1], 0xFF000001u);
    EXPECT_EQ(px[2], 0xFF000002u);
    EXPECT_EQ(px[3], 0xFF000002u);
}

TEST(RasterizerTest, BilinearScaleBlendsInside)
{
    // A 3 x 3 image scaled to 5 x 5: the centre pixel (2, 2) lies at source (1, 1) exactly,
    // and (1, 1) halfway between source pixels 0 and 1 is an edge sample (nearest).
    std::vector<uint32_t> px(9, 0xFF000000);
    px[4] = 0xFF0000FF;
    uint8_t* out = ScaleImageBilinear(reinterpret_cast<const uint8_t*>(px.data()), 3, 3, 0, 0, 3, 3, 5, 5);
    ASSERT_NE(out, nullptr);
    const uint32_t centre = LoadPixel(out + (2 * 5 + 2) * 4);
    std::free(out);
    EXPECT_EQ(centre, 0xFF0000FFu);
    const SampleImage image{reinterpret_cast<const uint8_t*>(px.data()), 3, 3, 4};
    EXPECT_EQ(SampleBilinear(image, 0x8000, 0x8000), Bilinear4(px[0], px[1], px[3], px[4], 128, 128));
    EXPECT_EQ(SampleBilinear(image, 0x8000, 0x8000) & 0xFF, uint32_t((255 * 64) >> 8));
    EXPECT_EQ(SampleNearest(image, -0x10000, 0x10000), 0x00000000u); // left of the image: alpha 0
    EXPECT_EQ(SampleNearest(image, 0x10000, 0x10000), 0xFF0000FFu);
}

TEST(RasterizerTest, AlphaRules)
{
    const struct {
        uint32_t src, dst;
        double opacity;
        uint32_t tint;
        uint32_t expected;
    } cases[] = {
        {0x800000C8, 0xFF000064, 1.0, NO_COLOR_KEY, 0xFF000095}, // (200*128 + 100*127) >> 8 = 149
        {0x800000C8, 0x00000064, 1.0, NO_COLOR_KEY, 0x800000C8}, // clear destination: copied
        {0xFF0000C8, 0x00000064, 0.5, NO_COLOR_KEY, 0x7E0000C8}, // k = 127: (255*127) >> 8 = 126
        {0xFF0000C8, 0xFF000000, 0.5, NO_COLOR_KEY, 0xFF000062}, // (200*126) >> 8 = 98
        {0x00FFFFFF, 0xFF000064, 1.0, NO_COLOR_KEY, 0xFF000064}, // sa = 0: untouched
        {0x800000C8, 0xFF000064, 0.0, NO_COLOR_KEY, 0xFF000064}, // exactly 0 without tint: nothing
        {0x60FFFFFF, 0x10000000, 1.0, 0x50FF0000, 0xFF5F5FFE},   // tint, sa 0x60 > 0x50: mix(s, tint, 96)
        {0x40FFFFFF, 0x10000000, 1.0, 0x50FF0000, 0x10000000},   // below the threshold
    };
    for (const auto& c : cases) {
        OwnedImage img{TrueColorImage(1, 1, {c.src}, 1, IMAGE_ALPHA)};
        Canvas canvas(1, 1, c.dst);
        Draw(canvas, At(1, 1, 1, 1), img.r, c.opacity, c.tint);
        EXPECT_EQ(canvas.At(0, 0), c.expected) << std::hex << c.src << " over " << c.dst;
    }
}

TEST(RasterizerTest, MaskedRulesAndTint)
{
    const struct {
        uint32_t src, dst;
        double opacity;
        uint32_t tint;
        uint32_t expected;
    } cases[] = {
        {0xFF000000, 0x00000000, 0.5, 0x50FF0000, 0xFF00007F},   // B = (0*127 + 255*128) >> 8 = 127
        {0xFF000000, 0x00000000, 1.0, 0x50FF0000, 0xFF000000},   // full opacity ignores the tint
        {0xFF00000A, 0xFF000014, 0.5, NO_COLOR_KEY, 0xFF00000E}, // (10*127 + 20*128) >> 8 = 14
        {0x00FFFFFF, 0xFF000014, 1.0, NO_COLOR_KEY, 0xFF000014}, // keyed pixel (mask 0)
        {0xFF00000A, 0xFF000014, 0.0, NO_COLOR_KEY, 0xFF000014}, // opacity 0: nothing
    };
    for (const auto& c : cases) {
        OwnedImage img{TrueColorImage(1, 1, {c.src}, 1, IMAGE_TRANSPARENT)};
        Canvas canvas(1, 1, c.dst);
        Draw(canvas, At(1, 1, 1, 1), img.r, c.opacity, c.tint);
        EXPECT_EQ(canvas.At(0, 0), c.expected) << std::hex << c.src;
    }
}

TEST(RasterizerTest, ExactRightAnglesTurnCounterClockwise)
{
    // Pixel (x, y) of a 4 x 4 image holds y * 4 + x + 1. r = 2, so the square is 4 x 4 at
    // (cx - 2, cy - 2); the half sizes put the image one pixel off centre, cutting one row
    // or column.
    std::vector<uint32_t> px;
    for (uint32_t i = 1; i <= 16; ++i)
        px.push_back(0xFF000000u | i);
    OwnedImage img{TrueColorImage(4, 4, px, 1, IMAGE_ALPHA)};
    const struct {
        double angle;
        uint32_t rows[4][4];
    } cases[] = {
        {90.0, {{0, 0, 0, 0}, {4, 8, 12, 16}, {3, 7, 11, 15}, {2, 6, 10, 14}}},
        {180.0, {{0, 0, 0, 0}, {0, 16, 15, 14}, {0, 12, 11, 10}, {0, 8, 7, 6}}},
        {270.0, {{0, 13, 9, 5}, {0, 14, 10, 6}, {0, 15, 11, 7}, {0, 16, 12, 8}}},
    };
    for (const auto& c : cases) {
        Canvas canvas(8, 8, 0);
        Draw(canvas, At(4, 4, 4, 4, c.angle), img.r);
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(canvas.At(2 + i, 2 + j) & 0xFF, c.rows[j][i]) << c.angle << " at " << i << "," << j;
        EXPECT_EQ(canvas.Changed(0).left, c.angle == 90.0 ? 2 : 3);
    }
    // The 3 x 1 case: r = 1 and only the 2 x 2 square can change.
    OwnedImage row{TrueColorImage(3, 1, {0xFF00000A, 0xFF00000B, 0xFF00000C}, 1, IMAGE_ALPHA)};
    Canvas canvas(6, 6, 0);
    DrawTransform t = At(3, 3, 3, 1, 90.0);
    DrawImage(canvas.Target(), &t, row.r, 0, 0, 3, 1, 1.0, NO_COLOR_KEY);
    EXPECT_EQ(t.radius, 1);
    const RECT r = canvas.Changed(0);
    EXPECT_GE(r.left, 2);
    EXPECT_LE(r.right, 3);
    EXPECT_GE(r.top, 2);
    EXPECT_LE(r.bottom, 3);
}

TEST(RasterizerTest, PaletteKeyNeverDrawn)
{
    // A 4 x 4 checker of index 0 (dark) and the key index 1 (bright), one and two bytes.
    const std::vector<uint8_t> pal{10, 20, 30, 200, 200, 200};
    std::vector<uint8_t> one, two;
    for (int i = 0; i < 16; ++i) {
        const uint8_t index = uint8_t((i + i / 4) % 2);
        one.push_back(index);
        two.insert(two.end(), {index, 255});
    }
    OwnedImage images[] = {{PaletteImage(4, 4, one, pal, 1)}, {PaletteImage(4, 4, two, pal, 1, IMAGE_ALPHA)}};
    for (const double angle : {0.0, 45.0, 90.0}) {
        for (const OwnedImage& image : images) {
            Canvas canvas(12, 12, 0xFF000000);
            Draw(canvas, At(6, 6, 4, 4, angle), image.r);
            int drawn = 0;
            for (uint32_t p : canvas.px) {
                EXPECT_LT((p >> 16) & 0xFF, 100u) << angle;
                drawn += p != 0xFF000000;
            }
            EXPECT_GE(drawn, 4) << angle;
        }
    }
}

TEST(RasterizerTest, PaletteWithoutPaletteIsSkipped)
{
    OwnedImage img{PaletteImage(1, 1, {0}, {1, 2, 3}, 256)};
    std::free(img.r.palette);
    img.r.palette = nullptr;
    Canvas canvas(2, 2, 0);
    Draw(canvas, At(1, 1, 1, 1), img.r);
    EXPECT_EQ(canvas.Changed(0).right, -1);
}

TEST(RasterizerTest, InvertUnderKeyedImage)
{
    OwnedImage img{TrueColorImage(2, 2, {0xFF000000, 0x00000000, 0xFF000000, 0xFF000000}, 1, IMAGE_TRANSPARENT)};
    Canvas canvas(4, 4, 0x10203040);
    DrawTransform t = At(2, 2, 2, 2, 0.0, DRAW_FLAG_INVERT);
    t.radius = 1;
    Draw(canvas, t, img.r);
    EXPECT_EQ(canvas.At(1, 1), 0xFFDFCFBFu);
    EXPECT_EQ(canvas.At(2, 1), 0x10203040u); // the keyed pixel
    Canvas untouched(4, 4, 0x10203040);
    Draw(untouched, t, img.r, 0.0); // opacity exactly 0
    EXPECT_EQ(untouched.Changed(0x10203040).right, -1);
}

// Unturned, the inverting rotation reads whole source rows: each pixel is the source's moved
// so that its centre lies on the draw's, cut by the edges.
TEST(RasterizerTest, UnturnedInvertIsTheSourceMoved)
{
    std::mt19937 random(5);
    std::vector<uint32_t> px(13 * 9);
    for (uint32_t& p : px)
        p = random() % 4 == 0 ? 0 : random() | 0xFF000000u;
    OwnedImage img{TrueColorImage(13, 9, px, 1, IMAGE_TRANSPARENT)};
    for (const int32_t cx : {10, 1, 22}) {
        Canvas canvas(24, 16, 0xFF405060);
        DrawTransform t = At(cx, 7, 13, 9, 0.0, DRAW_FLAG_INVERT);
        t.radius = 7; // as the painter's transform has it
        Draw(canvas, t, img.r);
        std::vector<uint32_t> expected(24 * 16, 0xFF405060);
        for (int v = 0; v < 9; ++v)
            for (int u = 0; u < 13; ++u) {
                const int x = cx - 7 + u, y = 7 - 5 + v;
                if (x >= 0 && x < 24 && px[size_t(v) * 13 + u] >> 24)
                    expected[size_t(y) * 24 + x] = ~0xFF405060u | 0xFF000000u;
            }
        EXPECT_EQ(canvas.px, expected) << cx;
    }
}

TEST(RasterizerTest, SmoothRotationStaysInsideItsSquare)
{
    OwnedImage img{TrueColorImage(8, 8, std::vector<uint32_t>(64, 0xFF808080), 1, IMAGE_ALPHA)};
    Canvas canvas(32, 32, 0);
    DrawTransform t = At(16, 16, 8, 8, 30.0, DRAW_FLAG_SMOOTH_ROTATE);
    Draw(canvas, t, img.r, 1.0);
    EXPECT_EQ(t.radius, 0); // At() leaves it 0; Draw works on a copy
    const RECT r = canvas.Changed(0);
    EXPECT_GE(r.left, 16 - 5);
    EXPECT_LE(r.right, 16 + 5);
    // The smooth rule always scales: k = 255 gives alpha (255 * 255) >> 8 = 254.
    EXPECT_EQ(canvas.At(16, 16), 0xFE808080u);
}

TEST(RasterizerTest, ImageBoundRectComputesRadius)
{
    DrawTransform t = At(50, 50, 3, 1, 90.0);
    const RECT r = ImageBoundRect(&t);
    EXPECT_EQ(t.radius, 1);
    EXPECT_EQ(r.left, 49);
    EXPECT_EQ(r.right, 51);
}

// The vector rows must equal the scalar rule for every kind of pixel pair, in runs of
// clear, opaque and mixed pixels.
TEST(RasterizerTest, AlphaRowsMatchScalarRule)
{
    std::mt19937 random(12345);
    std::vector<uint32_t> src(1003), dst(1003);
    for (size_t i = 0; i < src.size(); ++i) {
        src[i] = random();
        dst[i] = random();
        if (i % 5 == 0)
            src[i] &= 0x00FFFFFF;
        if (i % 7 == 0)
            dst[i] &= 0x00FFFFFF;
        if (i % 11 == 0 || (i >= 100 && i < 300))
            src[i] |= 0xFF000000;
        if (i >= 400 && i < 500)
            src[i] &= 0x00FFFFFF;
        if (i >= 150 && i < 170)
            dst[i] &= 0x00FFFFFF;
    }
    std::vector<uint32_t> expected = dst;
    const AlphaRule<false, true, false> rule{0, TintColor::Of(NO_COLOR_KEY)};
    for (size_t i = 0; i < src.size(); ++i)
        rule.Apply(reinterpret_cast<uint8_t*>(&expected[i]), src[i]);
    using Row = void (*)(uint8_t*, const uint8_t*, int32_t);
    std::vector<Row> rows{BlitAlphaRowSse2, BlitAlphaRowFull};
    if (CpuHasAvx2())
        rows.push_back(BlitAlphaRowAvx2);
    for (Row row : rows) {
        std::vector<uint32_t> out = dst;
        row(reinterpret_cast<uint8_t*>(out.data()), reinterpret_cast<const uint8_t*>(src.data()), int32_t(src.size()));
        EXPECT_EQ(out, expected);
    }
}

// A rectangle's rows end inside a wider buffer: every width of a short last step must
// blend like the scalar rule and leave the pixels just past each row (and the rows around
// the rectangle) as they were.
TEST(RasterizerTest, AlphaRectLeavesEverythingPastItsRows)
{
    constexpr int32_t kStride = 24, kRows = 5;
    std::mt19937 random(777);
    std::vector<uint32_t> src(size_t(kStride) * kRows), dst(src.size());
    for (size_t i = 0; i < src.size(); ++i) {
        // Opaque, clear and half-covered sources in turn, over opaque and clear destinations.
        const uint32_t alpha[] = {0xFF000000u, 0, 0x80000000u};
        src[i] = (random() & 0x00FFFFFF) | alpha[i % 3];
        dst[i] = (random() & 0x00FFFFFF) | (i % 4 == 0 ? 0 : 0xFF000000u);
    }
    const AlphaRule<false, true, false> rule{0, TintColor::Of(NO_COLOR_KEY)};
    for (int32_t width = 0; width <= 17; ++width) {
        std::vector<uint32_t> expected = dst;
        for (int32_t y = 1; y < kRows - 1; ++y)
            for (int32_t x = 1; x < 1 + width; ++x)
                rule.Apply(reinterpret_cast<uint8_t*>(&expected[size_t(y) * kStride + x]),
                           src[size_t(y) * kStride + x]);
        std::vector<uint32_t> out = dst;
        BlitAlphaRectFull(reinterpret_cast<uint8_t*>(out.data() + kStride + 1), kStride * 4,
                          reinterpret_cast<const uint8_t*>(src.data() + kStride + 1), kStride * 4, width, kRows - 2);
        EXPECT_EQ(out, expected) << "width " << width;
    }
}

// The vector invert row equals the scalar rule for every length of a short last step, and
// writes nothing past its count.
TEST(RasterizerTest, InvertRowMatchesScalarRule)
{
    std::mt19937 random(99);
    std::vector<uint32_t> src(16), dst(16);
    for (size_t i = 0; i < src.size(); ++i) {
        src[i] = i % 3 == 0 ? random() & 0x00FFFFFF : random() | 0x01000000;
        dst[i] = random();
    }
    const InvertRule rule;
    for (int32_t count = 0; count <= 13; ++count) {
        std::vector<uint32_t> expected = dst;
        for (int32_t i = 0; i < count; ++i)
            rule.Apply(reinterpret_cast<uint8_t*>(&expected[size_t(i)]), src[size_t(i)]);
        std::vector<uint32_t> out = dst;
        InvertRow(reinterpret_cast<uint8_t*>(out.data()), src.data(), count);
        EXPECT_EQ(out, expected) << "count " << count;
    }
}
} // namespace

namespace {

// The nearest rotation written straight from its definition: every pixel of the square,
// the mapping, the bounds and the clip, with the full alpha rule.
std::vector<uint32_t> ReferenceRotation(const std::vector<uint32_t>& src, int32_t w, int32_t h, double angle,
                                        int32_t cx, int32_t cy, std::vector<uint32_t> dst, int32_t dw, int32_t dh)
{
    const int32_t r = int32_t(std::sqrt((w * 0.5) * (w * 0.5) + (h * 0.5) * (h * 0.5)));
    const double radians = angle * 3.14159 / 180.0;
    const int64_t c = int64_t(std::cos(radians) * 1024), s = int64_t(std::sin(radians) * 1024);
    const int64_t hw = (w + 1) / 2, hh = (h + 1) / 2;
    const AlphaRule<false, true, false> rule{0, TintColor::Of(NO_COLOR_KEY)};
    for (int32_t j = 0; j < 2 * r; ++j)
        for (int32_t i = 0; i < 2 * r; ++i) {
            const int64_t dx = i - r, dy = j - r;
            const int64_t u = hw + ((dx * c - dy * s) >> 10), v = hh - ((-dx * s - dy * c) >> 10);
            const int64_t x = cx - r + i, y = cy - r + j;
            if (u < 0 || u >= w || v < 0 || v >= h || x < 0 || x >= dw || y < 0 || y >= dh)
                continue;
            rule.Apply(reinterpret_cast<uint8_t*>(&dst[size_t(y) * dw + x]), src[size_t(v) * w + u]);
        }
    return dst;
}

// The smooth rotation from its definition: nearest at the edges, bilinear inside, the
// smooth rule at opacity 1.
std::vector<uint32_t> ReferenceSmooth(const std::vector<uint32_t>& src, int32_t w, int32_t h, double angle, int32_t cx,
                                      int32_t cy, std::vector<uint32_t> dst, int32_t dw, int32_t dh)
{
    const int32_t r = int32_t(std::sqrt((w * 0.5) * (w * 0.5) + (h * 0.5) * (h * 0.5)));
    const double radians = angle * 3.14159 / 180.0;
    const int64_t c = int64_t(std::cos(radians) * 65536), s = int64_t(std::sin(radians) * 65536);
    const SmoothRule rule{255};
    for (int32_t j = 0; j < 2 * r; ++j)
        for (int32_t i = 0; i < 2 * r; ++i) {
            const int64_t dx = i - r, dy = j - r;
            const int64_t U = dx * c - dy * s + (w + 1) * 32768, V = dx * s + dy * c + (h + 1) * 32768;
            const int64_t u = U >> 16, v = V >> 16, x = cx - r + i, y = cy - r + j;
            if (u < 0 || u >= w || v < 0 || v >= h || x < 0 || x >= dw || y < 0 || y >= dh)
                continue;
            uint32_t p = src[size_t(v) * w + u];
            if (u != 0 && u != w - 1 && v != 0 && v != h - 1)
                p = Bilinear4(p, src[size_t(v) * w + u + 1], src[size_t(v + 1) * w + u], src[size_t(v + 1) * w + u + 1],
                              uint32_t(U >> 8) & 255, uint32_t(V >> 8) & 255);
            rule.Apply(reinterpret_cast<uint8_t*>(&dst[size_t(y) * dw + x]), p);
        }
    return dst;
}

TEST(RasterizerTest, RotationMatchesItsDefinition)
{
    std::mt19937 random(7);
    std::vector<uint32_t> px(13 * 9);
    for (uint32_t& p : px)
        p = random() | 0x01000000;
    OwnedImage img{TrueColorImage(13, 9, px, 1, IMAGE_ALPHA)};
    for (const double angle : {1.5, 17.0, 45.0, 89.0, 133.0, 200.0, -30.0, 359.0, 1000.0}) {
        for (const int32_t cx : {10, 1, 22}) { // inside, and cut by the left and right edges
            Canvas canvas(24, 16, 0xFF000000);
            Draw(canvas, At(cx, 7, 13, 9, angle), img.r);
            const std::vector<uint32_t> blank(24 * 16, 0xFF000000);
            EXPECT_EQ(canvas.px, ReferenceRotation(px, 13, 9, angle, cx, 7, blank, 24, 16)) << angle << " at " << cx;
            Canvas smooth(24, 16, 0xFF000000);
            Draw(smooth, At(cx, 7, 13, 9, angle, DRAW_FLAG_SMOOTH_ROTATE), img.r);
            EXPECT_EQ(smooth.px, ReferenceSmooth(px, 13, 9, angle, cx, 7, blank, 24, 16)) << angle << " at " << cx;
        }
    }
}

// A cached image turned once by the cache draws what turning it on every draw draws, for
// every nearest true-colour family, scaled or not, cut by the edges or by a clip rectangle.
TEST(RasterizerTest, CachedRotationDrawsTheSamePixels)
{
    std::mt19937 random(11);
    std::vector<uint32_t> px(11 * 7);
    for (uint32_t& p : px)
        p = random();
    const struct {
        const char* name;
        DWORD imageFlags;
        DWORD drawFlags;
    } families[] = {
        {"alpha", IMAGE_ALPHA, 0},
        {"masked", IMAGE_TRANSPARENT, 0},
        {"opaque", 0, 0},
        {"invert", IMAGE_TRANSPARENT, DRAW_FLAG_INVERT},
    };
    for (const auto& family : families) {
        OwnedImage img{TrueColorImage(11, 7, px, 1, family.imageFlags)};
        img.r.serial = 2;
        ScaledImageCache cache;
        for (const double angle : {90.0, 270.0, 33.0})
            for (const int32_t drawW : {11, 15}) // as it stands, and scaled
                for (const DWORD clip : {DWORD(0), DRAW_FLAG_CLIP})
                    for (const int32_t cx : {12, 2, 22})
                        for (const double opacity : {1.0, 0.5}) {
                            DrawTransform t = At(cx, 9, drawW, 7, angle, family.drawFlags | clip);
                            t.viewX = cx, t.viewY = 9;
                            t.clip = RECT{cx - 4, 5, cx + 20, 11};
                            Canvas plain(24, 18, 0xFF304050), cached(24, 18, 0xFF304050);
                            for (int draw = 0; draw < 2; ++draw) { // the second draw reads the kept rotation
                                DrawTransform a = t, b = t;
                                DrawImage(plain.Target(), &a, img.r, 0, 0, 11, 7, opacity, NO_COLOR_KEY);
                                DrawImage(cached.Target(), &b, img.r, 0, 0, 11, 7, opacity, NO_COLOR_KEY, &cache);
                                ASSERT_EQ(cached.px, plain.px)
                                    << family.name << " " << angle << " w " << drawW << " clip " << clip << " at " << cx
                                    << " opacity " << opacity << " draw " << draw;
                            }
                        }
        EXPECT_GT(cache.GetRotatedCount(), 0u) << family.name;
    }
}

// Each source, size and angle is turned once; a new serial, another angle or size is another
// rotation; a canvas is never kept; forgetting the record drops them all; unused ones age out.
TEST(RasterizerTest, RotationCacheKeysAndForgets)
{
    OwnedImage img{TrueColorImage(6, 4, std::vector<uint32_t>(24, 0xFF102030), 1, IMAGE_ALPHA)};
    img.r.serial = 2;
    ScaledImageCache cache;
    auto draw = [&](double angle, int32_t w) {
        Canvas canvas(16, 16, 0xFF000000);
        DrawTransform t = At(8, 8, w, 4, angle);
        DrawImage(canvas.Target(), &t, img.r, 0, 0, 6, 4, 1.0, NO_COLOR_KEY, &cache);
        return canvas.px;
    };
    const struct {
        double angle;
        int32_t width;
        uint32_t serial;
        size_t rotations;
    } steps[] = {
        {90, 6, 2, 1}, {90, 6, 2, 1}, {270, 6, 2, 2}, {90, 8, 2, 3}, {90, 6, 3, 4}, {0, 6, 3, 4},
    };
    for (const auto& step : steps) {
        img.r.serial = step.serial;
        draw(step.angle, step.width);
        EXPECT_EQ(cache.GetRotatedCount(), step.rotations) << step.angle << " " << step.width << " " << step.serial;
    }
    // A rotated image of another serial is drawn from its own pixels, never from the old turn.
    img.r.serial = 4;
    const std::vector<uint32_t> before = draw(90, 6);
    std::fill_n(reinterpret_cast<uint32_t*>(img.r.pixels), 24, 0xFFFFFFFFu);
    img.r.serial = 5;
    EXPECT_NE(draw(90, 6), before);
    cache.Forget(&img.r);
    EXPECT_EQ(cache.GetRotatedCount(), 0u);
    EXPECT_EQ(cache.GetBytes(), 0u);
    img.r.serial = 1; // a canvas
    draw(90, 6);
    EXPECT_EQ(cache.GetRotatedCount(), 0u);
    img.r.serial = 2;
    draw(90, 6);
    EXPECT_GT(cache.GetBytes(), 0u);
    for (int frame = 0; frame < 302; ++frame)
        cache.EndFrame();
    EXPECT_EQ(cache.GetRotatedCount(), 0u);
    EXPECT_EQ(cache.GetBytes(), 0u);
}

} // namespace
