// A whole card table's frame as the game draws it: the game's main window with the default
// skin, 216 cards dealt to five chairs, the five boards and the side column, everything
// marked dirty and painted once; beside one copy of a buffer of the same surface.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "cardtable/game/VkBrApp.h"
#include "cardtable/game/VkBrGameView.h"
#include "cardtable/protocol/CardLayerIds.h"
#include "framework/scene/GameFrameWnd.h"
#include "platform/display/DisplayWindows.h"
#include "platform/win/Registry.h"
#include "tests/engine/window/EngineWindowHarness.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/TempFolder.h"

namespace {

// The surface the table frame painted, for the copy beside it.
int32_t g_nSurfaceBytes = 1280 * 800 * 4;

void BM_TableFrame(benchmark::State& state)
{
    qrwtest::TempFolder temp("bench_table_frame");
    setenv("VKBR_SYSTEM_DIR", temp.Path().c_str(), 1);
    SetRegistryFile(temp.Path() + "/registry.ini");
    RunEngineUi([&] {
        qrwtest::ScopedProgramFolder program(QRW_BIN_DIR);
        CVkBrApp app;
        app.SetReplayMode(TRUE);
        if (!app.CreateMainFrame()) {
            state.SkipWithError("no main window");
            return;
        }
        app.SetReplayMode(FALSE);
        app.SetTableChairs(5);
        auto* view = dynamic_cast<CVkBrGameView*>(app.GetGameView());
        CGameFrameWnd* window = app.GetMainFrame();
        GameStartRecord start{};
        start.nFirstChair = 1;
        start.dwStatus = 0x1;
        for (int i = 0; i < UNITE_CARD_MAX; ++i)
            start.nDealtCards[i] = i < 43 ? 3 * i : -1;
        app.GetNotify()->DispatchNotify(NOTIFY_GAME_START, reinterpret_cast<const BYTE*>(&start), sizeof start);
        view->DealAllAtOnce();
        window->RunFrame();
        RECT client{};
        GetClientRect(window->GetSafeHwnd(), &client);
        g_nSurfaceBytes = (client.right - client.left) * (client.bottom - client.top) * 4;
        for (auto _ : state) {
            view->RedrawAll();
            window->RunFrame();
        }
        state.counters["surface_bytes"] = g_nSurfaceBytes;
        DestroyWindow(window->GetSafeHwnd());
    });
    SetRegistryFile("");
}
BENCHMARK(BM_TableFrame)->Unit(benchmark::kMicrosecond);

void BM_Memcpy_TableFrame(benchmark::State& state)
{
    std::vector<uint8_t> from(static_cast<size_t>(g_nSurfaceBytes), 1), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(from.size()));
}
BENCHMARK(BM_Memcpy_TableFrame)->Unit(benchmark::kMicrosecond);

} // namespace
