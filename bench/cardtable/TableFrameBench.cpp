// A full card table's frame beside its anchor, in one run on the headless display:
// - BM_TableFrame: the game's main window with the build's default skin, five seated players
//   on their bound boards, the side column with them in its user list and their arrivals in
//   its chat box, and all 216 cards dealt (the own hand face up, the other four hands closed,
//   a throw before every chair).
//   Each iteration invalidates the whole view and runs the engine's frame: every object is
//   painted, converted for the screen and copied into the window's back buffer;
// - BM_TableClockTick: the same table with the turn clock shown beside the own chair, whose
//   last digit changes in each iteration: the engine's frame paints, converts and copies only
//   what that change damaged;
// - BM_Memcpy_Frame: one copy of a pixel buffer of the same size (the frame memcpy).
// The table is made once, on the UI thread, and both benchmarks run there; the program fails
// when the table could not be made whole.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/cardtable/BenchTable.h"
#include "cardtable/cardgame/CardTableView.h"
#include "cardtable/game/VkBrApp.h"
#include "cardtable/game/VkBrCard.h"
#include "cardtable/game/VkBrGameView.h"
#include "cardtable/game/VkBrPlayerBoard.h"
#include "engine/modules/paint/GdiPaintModule.h"
#include "engine/objects/NumberText.h"
#include "engine/objects/ObjectModule.h"
#include "engine/richtext/RichTextBox.h"
#include "framework/panels/ChatBox.h"
#include "framework/panels/ChatView.h"
#include "framework/panels/InputBar.h"
#include "framework/panels/SystemLayer.h"
#include "framework/panels/UserListBar.h"
#include "framework/replay/ReplayPanel.h"
#include "framework/scene/GameFrameWnd.h"
#include "platform/win/Clock.h"
#include "tests/support/UiThread.h"

namespace {

// The cards of each chair's throw; the rest of its deal stays in its hand.
constexpr int kOwnThrow = 4;
constexpr int kOtherThrow = 3;
// One step of the settling frames, just over the object module's update interval.
constexpr DWORD SETTLE_STEP_MS = 11;

// The window, its engine modules and the size of one frame, once the table is made.
struct Table {
    CGameFrameWnd* window = nullptr;
    ObjectModule* objects = nullptr;
    GdiPaintModule* painter = nullptr;
    size_t frameBytes = 0;
    NumberText* clock = nullptr;
};
Table g_table;
// The platform's tick clock (timers and the engine's timed actions), moved only while the
// table settles.
SteppedClock* g_clock = nullptr;

using benchtable::BenchApp;
using benchtable::Pump;

// Deals the 216 cards in turn from chair 0 (44 to it, 43 to every other chair); the last
// cards of each chair's deal lie in its throw, face up.
void DealEverything(CVkBrGameView& view)
{
    std::vector<int> ids[VKBR_CHAIRS];
    for (int id = 0; id < view.GetCardTotal(); ++id)
        ids[id % VKBR_CHAIRS].push_back(id);
    int nSprite = 0;
    for (int nChair = 0; nChair < VKBR_CHAIRS; ++nChair) {
        const int nDealt = static_cast<int>(ids[nChair].size());
        const int nThrown = nChair == 0 ? kOwnThrow : kOtherThrow;
        const int nHand = nDealt - nThrown;
        for (int k = 0; k < nDealt; ++k) {
            auto* pCard = dynamic_cast<CVkBrCard*>(view.GetCardSprite(nSprite++));
            pCard->Reset();
            const bool bThrown = k >= nHand;
            pCard->m_nChair = nChair;
            pCard->m_nSeat = view.GetSeatOfChair(nChair);
            pCard->m_nState = bThrown ? CARD_STATE_THROWN : CARD_STATE_HAND;
            pCard->m_bFaceUp = bThrown || nChair == 0;
            pCard->m_nCardID = pCard->m_bFaceUp ? ids[nChair][k] : -1;
            pCard->m_nPosition = bThrown ? k - nHand : k;
            pCard->m_nGroupCount = bThrown ? nThrown : nHand;
        }
        if (nChair == 0)
            view.SortOwnHand(1);
        else
            view.SortChairCards(nChair);
        view.UpdateHandCount(nChair);
    }
    view.Layout();
}

// One frame of the whole view. RedrawAll marks the view dirty and paints at once: the
// engine's own frame paints only once its update interval has passed. The frame then
// asks for WM_PAINT, which copies the painted rectangles into the window's back buffer.
void DrawWholeFrame()
{
    g_table.objects->RedrawAll();
    g_table.window->RunFrame();
    Pump();
}

// Runs frames until the chat box has drawn its lines: its repaint waits for a timed action
// on the tick clock, and the object module updates only once more than 10 ms have passed on
// the engine's own clock. False when it never does.
bool Settle(CChatBox* pChat)
{
    RichTextBox* pView = pChat ? pChat->GetView() : nullptr;
    for (int i = 0; i < 100 && pView && pView->IsRepaintPending(); ++i) {
        g_clock->Advance(SETTLE_STEP_MS);
        Sleep(SETTLE_STEP_MS);
        DrawWholeFrame();
    }
    if (pView && !pView->IsRepaintPending())
        return true;
    std::fprintf(stderr, "the chat box never drew its lines\n");
    return false;
}

// The table is complete when every card and every board is shown, and the side column
// has its width with its user list, chat box (the five arrivals in it) and input bar shown.
bool TableComplete(CVkBrGameView& view)
{
    int nCards = 0;
    for (int i = 0; i < view.GetCardTotal(); ++i)
        nCards += view.GetCardSprite(i)->IsShown() ? 1 : 0;
    int nBoards = 0;
    for (int nSeat = 0; nSeat < VKBR_CHAIRS; ++nSeat)
        nBoards += view.GetVkBrBoard(nSeat) && view.GetVkBrBoard(nSeat)->IsShown() ? 1 : 0;
    RECT side{};
    if (auto* pSide = dynamic_cast<WindowObject*>(g_table.objects->FindObjectByName("SubSystem")))
        pSide->GetRect(&side);
    auto* pChat = dynamic_cast<CChatBox*>(g_table.objects->FindObjectByName(CHAT_BOX_NAME));
    const int nLines = pChat && pChat->GetView() ? pChat->GetView()->GetLineCount() : 0;
    int nBars = 0;
    for (const char* pszBar : {USER_LIST_BAR_NAME, CHAT_BOX_NAME, INPUT_BAR_NAME}) {
        GameObject* pBar = g_table.objects->FindObjectByName(pszBar);
        nBars += pBar && pBar->IsShown() ? 1 : 0;
    }
    if (nCards == VKBR_CARDS && nBoards == VKBR_CHAIRS && side.right > side.left && nBars == 3 && nLines >= VKBR_CHAIRS)
        return true;
    std::fprintf(stderr,
                 "table incomplete: %d of %d cards, %d of %d boards, side column %d wide with %d of 3 bars "
                 "and %d chat lines\n",
                 nCards, VKBR_CARDS, nBoards, VKBR_CHAIRS, int(side.right - side.left), nBars, nLines);
    return false;
}

void BM_TableFrame(benchmark::State& state)
{
    if (!g_table.window) {
        state.SkipWithError("the table could not be made");
        return;
    }
    for (auto _ : state) {
        DrawWholeFrame();
        benchmark::DoNotOptimize(g_table.painter->GetBitmapBits());
    }
    state.counters["objects"] = static_cast<double>(g_table.objects->GetDrawListSize());
    state.counters["width"] = g_table.painter->GetWidth();
    state.counters["height"] = g_table.painter->GetHeight();
}
BENCHMARK(BM_TableFrame)->Unit(benchmark::kMicrosecond);

// The clock's seconds go 28, 29, 28, ...: one digit changes in each frame.
constexpr int kClockSeconds = 28;

void BM_TableClockTick(benchmark::State& state)
{
    if (!g_table.window || !g_table.clock) {
        state.SkipWithError("the table could not be made");
        return;
    }
    int64_t presentedPixels = 0;
    int nSeconds = kClockSeconds;
    for (auto _ : state) {
        nSeconds = nSeconds == kClockSeconds ? kClockSeconds + 1 : kClockSeconds;
        g_table.clock->SetValue(nSeconds);
        // As in DrawWholeFrame: the frame now, then the window's step that asks for WM_PAINT.
        g_table.objects->BuildFrame();
        g_table.window->RunFrame();
        for (const RECT& r : g_table.painter->GetInvalidRects())
            presentedPixels += int64_t(r.right - r.left) * (r.bottom - r.top);
        Pump();
        benchmark::DoNotOptimize(g_table.painter->GetBitmapBits());
    }
    // The share of the frame that each tick brings to the window.
    state.counters["presented_share"] =
        double(presentedPixels) / double(state.iterations()) / double(g_table.frameBytes / 4);
}
BENCHMARK(BM_TableClockTick)->Unit(benchmark::kMicrosecond);

void BM_Memcpy_Frame(benchmark::State& state)
{
    if (!g_table.window) {
        state.SkipWithError("the table could not be made");
        return;
    }
    std::vector<uint8_t> from(g_table.frameBytes, 1), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(from.size()));
}
BENCHMARK(BM_Memcpy_Frame)->Unit(benchmark::kMicrosecond);

// Makes the table on the UI thread and runs the benchmarks there; false when the table
// could not be made whole.
bool RunOnTable(int* argc, char** argv)
{
    benchtable::BenchFolders folders("bench-table");
    bool bMade = false;
    {
        BenchApp app;
        app.SetReplayMode(TRUE);
        if (app.CreateMainFrame()) {
            CGameFrameWnd* window = app.GetMainFrame();
            auto* view = dynamic_cast<CVkBrGameView*>(app.GetGameView());
            auto* objects = dynamic_cast<ObjectModule*>(window->GetGameCore()->FindModule(MODULE_ID_OBJECT));
            auto* painter = dynamic_cast<GdiPaintModule*>(window->GetGameCore()->FindModule(MODULE_ID_PAINT));
            if (view && objects && painter) {
                g_table = {window, objects, painter, size_t(painter->GetWidth()) * painter->GetHeight() * 4};
                benchtable::SeatEveryone(app, *view, *objects);
                DealEverything(*view);
                // Replay mode keeps the bench off the network; a live table has no replay board.
                if (CReplayPanel* pRecorder = view->GetRecorder()) {
                    pRecorder->Hide();
                    pRecorder->Refresh();
                }
                if (NumberText* pClock = view->GetClock()) {
                    const POINT at = view->GetClockPosition(0);
                    pClock->SetValue(kClockSeconds);
                    pClock->MoveTo(at.x, at.y);
                    pClock->Show();
                    pClock->Refresh();
                    g_table.clock = pClock;
                }
                const bool bSettled = Settle(dynamic_cast<CChatBox*>(objects->FindObjectByName(CHAT_BOX_NAME)));
                DrawWholeFrame();
                // A frame that reached the back buffer leaves no rectangle waiting for the screen.
                bMade = bSettled && TableComplete(*view) && painter->GetInvalidRects().empty();
                if (!bMade)
                    g_table = {};
            }
        }
        benchtable::RunBenchmarks(argc, argv);
        g_table = {};
        if (app.GetMainFrame() && app.GetMainFrame()->GetSafeHwnd())
            DestroyWindow(app.GetMainFrame()->GetSafeHwnd());
    }
    return bMade;
}

} // namespace

int main(int argc, char** argv) { return benchtable::BenchMain(g_clock, RunOnTable, argc, argv); }
