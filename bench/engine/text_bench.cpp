// Drawing one chat-sized line of GBK text with the real fonts, glyph cache warm and cold.

#include "engine/text/FontRenderer.h"
#include "platform/gdi/FontCache.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// 40 two-byte characters.
constexpr const char* kLine = "欢迎来到游戏大厅祝您玩得愉快本局由庄家先出牌请注意出牌时间不要超时谢谢合作祝好运";

// Times FontRenderer::Layout drawing one line into a memory buffer, with the glyph caches either
// kept or emptied before each draw, as coldCache says.
void BM_DrawText(benchmark::State& state, bool coldCache)
{
    FontRenderer renderer;
    renderer.Init();
    TextStyle style{};
    std::strcpy(style.szFace, "宋体");
    style.crColor = 0x00FFFFFF;
    style.nHeight = 16;
    style.nWeight = 400;
    style.nAlpha = 255;
    renderer.SetStyle(&style);

    const int width = 700;
    const int height = 20;
    std::vector<DWORD> pixels(static_cast<size_t>(width) * height);
    // An untimed first draw, so the warm case finds its glyphs already cached.
    renderer.Layout(pixels.data(), width, height, 0, 0, kLine, 0);
    for (auto _ : state) {
        // The timer is stopped while the caches are emptied, so the cold figure holds the glyph
        // rebuilding but not the clearing.
        if (coldCache) {
            state.PauseTiming();
            gdi::EmptyGlyphCaches();
            state.ResumeTiming();
        }
        renderer.Layout(pixels.data(), width, height, 0, 0, kLine, 0);
        benchmark::DoNotOptimize(pixels.data());
    }
    // Items are characters, at two bytes each.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(std::strlen(kLine) / 2));
    renderer.Release();
}

} // namespace

BENCHMARK_CAPTURE(BM_DrawText, warm, false);
BENCHMARK_CAPTURE(BM_DrawText, cold, true);
