// One sprite onto a 1280 x 800 surface: our rasteriser beside pixman doing the same
// composite (OVER), unscaled, scaled by 1.5 and turned by 30 degrees.

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>

#include "bench/engine/paint_bench_images.h"
#include "engine/modules/paint/Rasterizer.h"
#include "engine/modules/paint/ScaledImageCache.h"

namespace {

// Times one card image drawn again and again onto the same surface, by DrawImage in RunDraw and by
// pixman_image_composite32 in RunPixman. The registered functions mostly just pick sizes, angle,
// and filter or cache for these two helpers. Both place the sprite around (400, 300), so the two
// libraries work on the same spot. Surface owns the pixels that its PixelTarget and its pixman
// image point into, so it must outlive both.
struct Surface {
    std::vector<uint32_t> px = std::vector<uint32_t>(size_t(kSurfaceW) * kSurfaceH, 0xFF204060);
    PixelTarget Target() { return {reinterpret_cast<BYTE*>(px.data()), kSurfaceW, kSurfaceH, 4, NO_COLOR_KEY}; }
    pixman_image_t* Pixman()
    {
        // The stride is in bytes, 1280 * 4 = 5120. Pixman neither copies nor frees these bits.
        return pixman_image_create_bits(PIXMAN_a8r8g8b8, kSurfaceW, kSurfaceH, px.data(), kSurfaceW * 4);
    }
};

void RunDraw(benchmark::State& state, int32_t w, int32_t h, int32_t drawW, int32_t drawH, double angle,
             ScaledImageCache* cache)
{
    ImageRecord card = CardRecord(w, h);
    Surface surface;
    const PixelTarget target = surface.Target();
    for (auto _ : state) {
        // Built afresh for every draw, so each one starts from the same values.
        DrawTransform t{};
        t.angle = angle;
        t.cx = 400;
        t.cy = 300;
        t.width = drawW;
        t.height = drawH;
        DrawImage(target, &t, card, 0, 0, w, h, 1.0, NO_COLOR_KEY, cache);
        benchmark::DoNotOptimize(surface.px.data());
    }
    // Counts the pixels of the upright drawn size, 98 * 132 = 12936 a draw, even when the card is
    // turned. RunPixman counts the same way, which keeps the two rates comparable.
    state.SetItemsProcessed(state.iterations() * int64_t(drawW) * drawH);
    FreeImageRecord(&card);
}

void RunPixman(benchmark::State& state, int32_t w, int32_t h, int32_t drawW, int32_t drawH, double angle,
               pixman_filter_t filter)
{
    // Holds the pixels src points into, so it has to live until src is released.
    std::vector<uint32_t> bits;
    pixman_image_t* src = PixmanCard(w, h, &bits);
    Surface surface;
    pixman_image_t* dst = surface.Pixman();
    int32_t boxW = drawW, boxH = drawH;
    // An upright, unscaled card gets no transform, and the filter argument then has no effect.
    if (drawW != w || drawH != h || angle != 0.0) {
        // Destination to source: scale, then turn about the box centre.
        const double radians = angle * 3.14159 / 180.0;
        const double c = std::cos(radians), s = std::sin(radians);
        // A turned card needs a box as wide as its diagonal: for 98 x 132 the half diagonal is
        // 82.2, cut to 82, so the box is 164 square. Box pixels that map outside the card read as
        // transparent and leave the surface as it was.
        if (angle != 0.0)
            boxW = boxH = 2 * int32_t(std::sqrt(drawW * drawW * 0.25 + drawH * drawH * 0.25));
        const double sx = double(w) / drawW, sy = double(h) / drawH;
        pixman_transform_t m;
        pixman_transform_init_identity(&m);
        // Each call is applied after the ones before it: box centre to the origin, turn back
        // (hence -s), scale to card pixels, origin to card centre. At 1.5 times, box corner (0, 0)
        // becomes (-73.5, -99), then (-49, -66), then card corner (0, 0).
        pixman_transform_translate(&m, nullptr, pixman_double_to_fixed(-boxW / 2.0),
                                   pixman_double_to_fixed(-boxH / 2.0));
        pixman_transform_rotate(&m, nullptr, pixman_double_to_fixed(c), pixman_double_to_fixed(-s));
        pixman_transform_scale(&m, nullptr, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy));
        pixman_transform_translate(&m, nullptr, pixman_double_to_fixed(w / 2.0), pixman_double_to_fixed(h / 2.0));
        pixman_image_set_transform(src, &m);
        pixman_image_set_filter(src, filter, nullptr, 0);
    }
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 400 - boxW / 2, 300 - boxH / 2, boxW,
                                 boxH);
        benchmark::DoNotOptimize(surface.px.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(drawW) * drawH);
    pixman_image_unref(src);
    pixman_image_unref(dst);
}

void BM_BlitAlpha(benchmark::State& state, int32_t w, int32_t h) { RunDraw(state, w, h, w, h, 0.0, nullptr); }
void BM_BlitAlpha_pixman(benchmark::State& state, int32_t w, int32_t h)
{
    RunPixman(state, w, h, w, h, 0.0, PIXMAN_FILTER_NEAREST);
}
BENCHMARK_CAPTURE(BM_BlitAlpha, 98x132, 98, 132);
BENCHMARK_CAPTURE(BM_BlitAlpha_pixman, 98x132, 98, 132);

// Scaled by 1.5: resampled on every draw, and from the painter's scaled-sprite cache.
void BM_BlitScaled(benchmark::State& state) { RunDraw(state, 98, 132, 147, 198, 0.0, nullptr); }
void BM_BlitScaled_cached(benchmark::State& state)
{
    // Lives across the whole loop, so what one draw stores is there for the next.
    ScaledImageCache cache;
    RunDraw(state, 98, 132, 147, 198, 0.0, &cache);
}
void BM_BlitScaled_pixman(benchmark::State& state) { RunPixman(state, 98, 132, 147, 198, 0.0, PIXMAN_FILTER_NEAREST); }
BENCHMARK(BM_BlitScaled);
BENCHMARK(BM_BlitScaled_cached);
BENCHMARK(BM_BlitScaled_pixman);

// Turned by 30 degrees, nearest and smooth.
void BM_BlitRotated(benchmark::State& state) { RunDraw(state, 98, 132, 98, 132, 30.0, nullptr); }
void BM_BlitRotated_pixman(benchmark::State& state) { RunPixman(state, 98, 132, 98, 132, 30.0, PIXMAN_FILTER_NEAREST); }
// Has its own loop because RunDraw leaves the transform's flags unset.
void BM_BlitRotatedSmooth(benchmark::State& state)
{
    ImageRecord card = CardRecord(98, 132);
    Surface surface;
    const PixelTarget target = surface.Target();
    for (auto _ : state) {
        DrawTransform t{};
        t.angle = 30.0;
        t.cx = 400;
        t.cy = 300;
        t.width = 98;
        t.height = 132;
        t.flags = DRAW_FLAG_SMOOTH_ROTATE;
        DrawImage(target, &t, card, 0, 0, 98, 132, 1.0, NO_COLOR_KEY);
        benchmark::DoNotOptimize(surface.px.data());
    }
    FreeImageRecord(&card);
}
void BM_BlitRotatedSmooth_pixman(benchmark::State& state)
{
    RunPixman(state, 98, 132, 98, 132, 30.0, PIXMAN_FILTER_BILINEAR);
}
BENCHMARK(BM_BlitRotated);
BENCHMARK(BM_BlitRotated_pixman);
BENCHMARK(BM_BlitRotatedSmooth);
BENCHMARK(BM_BlitRotatedSmooth_pixman);

} // namespace
