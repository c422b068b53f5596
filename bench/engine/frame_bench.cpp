// A card table's frame through the painter: a 1280 x 800 background, 220 cards of
// 71 x 96 (a few of them turned), 19 other sprites, one dirty rectangle over the whole
// surface; beside one copy of the 1280 x 800 x 4 buffer.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/engine/paint_bench_images.h"
#include "engine/modules/paint/GdiPaintModule.h"
#include "engine/modules/paint/RenderFrame.h"
#include "engine/modules/paint/Sprite.h"
#include "engine/util/MemPool.h"

namespace {

// Draws a table of 240 sprites through GdiPaintModule and, for scale, copies a buffer of the same
// 4,096,000 bytes. BM_FullFrame prepares the sprites and their placements once, then in each
// iteration links fresh draw records into a new RenderFrame and hands it to the painter, so
// building the list is part of the measured time. HandleOf wraps an image record in a sprite by
// pointer, so the record has to outlive the sprite.
Sprite HandleOf(ImageRecord* record)
{
    ImageRef ref{};
    ref.serial = record->serial;
    ref.record = record;
    ref.width = record->width;
    ref.height = record->height;
    ref.tint = NO_COLOR_KEY;
    Sprite sprite;
    sprite.SetRef(ref);
    return sprite;
}

void BM_FullFrame(benchmark::State& state)
{
    GdiPaintModule painter;
    painter.SetSize(kSurfaceW, kSurfaceH);

    ImageRecord background = CardRecord(kSurfaceW, kSurfaceH, 2);
    background.flags = 0; // opaque: the plain copy
    ImageRecord card = CardRecord(71, 96, 3);
    ImageRecord button = CardRecord(120, 40, 4);
    std::vector<Sprite> sprites;
    // Filled in the same order as places below, since index i pairs a sprite with its placement.
    sprites.push_back(HandleOf(&background));
    for (int i = 0; i < 220; ++i)
        sprites.push_back(HandleOf(&card));
    for (int i = 0; i < 19; ++i)
        sprites.push_back(HandleOf(&button));

    struct Placement {
        double x, y, w, h, angle;
    };
    std::vector<Placement> places{{640, 400, kSurfaceW, kSurfaceH, 0.0}};
    // Five rows of 44 overlapping cards, from (100, 120) to (1132, 640). The turned ones are i =
    // 7, 51, 95, 139 and 183, at 45, 30, 15, 75 and 60 degrees.
    for (int i = 0; i < 220; ++i) {
        const double angle = i % 44 == 7 ? 15.0 * (i % 5 + 1) : 0.0; // five turned cards
        places.push_back({100.0 + (i % 44) * 24, 120.0 + (i / 44) * 130, 71, 96, angle});
    }
    for (int i = 0; i < 19; ++i)
        places.push_back({80.0 + i * 62, 760, 120, 40, 0.0});

    MemPool pool;
    pool.Init(sizeof(DrawRecord), 64);
    for (auto _ : state) {
        auto* frame =
            new RenderFrame{kSurfaceW / 2, kSurfaceH / 2, &pool, new RECT[1]{{0, 0, kSurfaceW, kSurfaceH}}, 1, nullptr};
        // Points at the link to fill next, so the first record needs no special case and the list
        // keeps the order of sprites.
        DrawRecord** tail = &frame->pFirst;
        for (size_t i = 0; i < sprites.size(); ++i) {
            const Placement& p = places[i];
            // The record keeps the address of sprites[i], so the vector must not grow from here
            // on.
            auto* record = static_cast<DrawRecord*>(pool.Alloc(sizeof(DrawRecord)));
            *record = DrawRecord{{p.x, p.y, 0.0, p.angle, 1.0, p.w, p.h, 0, 0, 1, {0, 0, 0, 0}}, &sprites[i], nullptr};
            *tail = record;
            tail = &record->pNext;
        }
        painter.RenderFrame(frame);
        painter.TakeInvalidRects();
        benchmark::DoNotOptimize(painter.GetOutput());
    }
    for (ImageRecord* r : {&background, &card, &button})
        FreeImageRecord(r);
}
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMicrosecond);

void BM_Memcpy_Frame(benchmark::State& state)
{
    // Both buffers are written before timing starts, which keeps first-touch page faults out of
    // the loop.
    std::vector<uint8_t> from(size_t(kSurfaceW) * kSurfaceH * 4, 1), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(from.size()));
}
BENCHMARK(BM_Memcpy_Frame)->Unit(benchmark::kMicrosecond);

} // namespace
