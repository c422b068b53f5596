// The client's resident memory over rounds, on the game's headless main window with the
// build's default skin and five seated players: each round deals (the game-start record),
// ends with its result (the settlement and result boxes) and then opens and closes every
// dialog once: the settings board, the rules board, the voice box, the face picker, the
// quick-silver panel, a message box, the player detail board and the forced-exit box (the
// safe box needs the server's answer, and the exit and link boxes end the table).
// - BM_RoundsWithEveryDialog: resident memory after round 1 and after round 10 (rss_1_MB,
//   rss_10_MB) and the engine's object count after each (objects_1, objects_10); the two
//   figures stay within a few MB of each other when nothing a round makes outlives it.
// Its own main: the window is made once on the UI thread, where the benchmark then runs.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

#include "bench/cardtable/BenchTable.h"
#include "bench/cardtable/ResidentMemory.h"
#include "cardtable/game/VkBrViewEvents.h"
#include "cardtable/protocol/CardLayerIds.h"
#include "cardtable/protocol/GameRecords.h"
#include "framework/notify/GameNotify.h"
#include "framework/panels/InputBar.h"
#include "framework/panels/RequestBoxes.h"
#include "framework/panels/SystemInfoBox.h"
#include "framework/scene/GameFrame.h"
#include "framework/scene/GameFrameWnd.h"
#include "framework/scene/SceneEvents.h"
#include "platform/win/Clock.h"
#include "tests/support/DealRecord.h"
#include "tests/support/UiThread.h"

namespace {

using benchtable::BenchApp;

constexpr int kRounds = 10;
// One step of the tick clock between the engine's frames.
constexpr DWORD FRAME_STEP_MS = 20;
// Time for the deal's and the result's animations, for a box's opening, and for the
// one-second count-down of the message box, which then closes itself.
constexpr DWORD DEAL_MS = 3000;
constexpr DWORD RESULT_MS = 6000;
constexpr DWORD OPEN_MS = 300;
constexpr DWORD COUNTDOWN_MS = 1500;

SteppedClock* g_clock = nullptr;
benchtable::BenchApp* g_app = nullptr;

// The scene's forced-exit box, which it keeps for itself.
struct SceneParts : CGameFrame {
    using CGameFrame::m_pForceQuitBox;
};

// The engine's frames and the posted messages over ms of the tick clock.
void Run(DWORD ms)
{
    CGameFrameWnd* window = g_app->GetMainFrame();
    for (DWORD t = 0; t < ms; t += FRAME_STEP_MS) {
        g_clock->Advance(FRAME_STEP_MS);
        window->RunFrame();
        benchtable::Pump();
    }
}

// An event to the object, as its button would send it, and the frames after it.
void Press(GameObject* target, DWORD dwEventId)
{
    target->OnEvent(ObjectEvent{target->GetId(), dwEventId, 0, 0});
    Run(OPEN_MS);
}

template <typename T> void Notify(DWORD dwNotifyId, const T& record)
{
    g_app->GetNotify()->DispatchNotify(dwNotifyId, reinterpret_cast<const BYTE*>(&record), sizeof record);
}

void PlayRound()
{
    std::vector<int32_t> cards(VKBR_BANKER_CARDS);
    std::iota(cards.begin(), cards.end(), 10);
    Notify(NOTIFY_GAME_START, DealRecord(0, cards));
    Run(DEAL_MS);
    VkBrGameResult result{};
    for (auto& chair : result.nChairCards)
        std::fill(std::begin(chair), std::end(chair), -1);
    for (auto& chair : result.nDealtHands)
        std::fill(std::begin(chair), std::end(chair), -1);
    const int kScores[VKBR_CHAIRS] = {100, -25, -25, -25, -25};
    std::copy(std::begin(kScores), std::end(kScores), result.Base.nScoreDiffs);
    result.Base.nChairCount = VKBR_CHAIRS;
    result.nNextStepWait = 5;
    result.nResultBaseScore = 50;
    Notify(NOTIFY_GAME_DATA, result);
    Run(RESULT_MS);
}

void OpenAndCloseEveryDialog()
{
    auto* view = dynamic_cast<CVkBrGameView*>(g_app->GetGameView());
    auto* scene = dynamic_cast<CGameFrame*>(g_app->GetGameFrame());
    auto* side = dynamic_cast<CSystemLayer*>(g_app->GetSubSystem());
    if (!view || !scene || !side)
        return;
    Press(view, EVENT_OPEN_SETTINGS);
    Press(view, EVENT_OPEN_SETTINGS);
    Press(view, VKBR_EVENT_RULES);
    Press(view, VKBR_EVENT_RULES_CLOSE);
    Press(view, VKBR_EVENT_VOICE_BUTTON);
    Press(view, VKBR_EVENT_VOICE_BUTTON);
    Press(side, EVENT_SYSTEM_FACES);
    Press(side, EVENT_SYSTEM_FACES);
    Press(side, EVENT_SYSTEM_QUICK_SILVER);
    if (auto* input = dynamic_cast<CInputBar*>(side->FindObjectByName(INPUT_BAR_NAME)))
        input->ShowQuickSilverPanel(FALSE);
    scene->ShowMessageBox("消息", nullptr, nullptr, 1, 0x30, "pqf财神");
    Run(COUNTDOWN_MS);
    scene->ShowPlayerDetailOf(3001, 300, 300);
    Run(OPEN_MS);
    scene->HidePlayerDetail(3001);
    Run(OPEN_MS);
    scene->ShowForceQuitBoard();
    Run(OPEN_MS);
    if (CForceQuitBox* box = scene->*&SceneParts::m_pForceQuitBox)
        Press(box, EVENT_INFO_BOX_CANCEL);
}

void BM_RoundsWithEveryDialog(benchmark::State& state)
{
    auto* objects =
        g_app ? dynamic_cast<ObjectModule*>(g_app->GetMainFrame()->GetGameCore()->FindModule(MODULE_ID_OBJECT))
              : nullptr;
    if (!objects) {
        state.SkipWithError("the table could not be made");
        return;
    }
    for (auto _ : state) {
        for (int nRound = 1; nRound <= kRounds; ++nRound) {
            PlayRound();
            OpenAndCloseEveryDialog();
            if (nRound == 1 || nRound == kRounds) {
                const std::string suffix = std::to_string(nRound);
                state.counters["rss_" + suffix + "_MB"] = benchtable::ResidentMegabytes("self");
                state.counters["objects_" + suffix] = static_cast<double>(objects->GetObjectCount());
            }
        }
    }
}
BENCHMARK(BM_RoundsWithEveryDialog)->Unit(benchmark::kSecond)->Iterations(1);

// Makes the table on the UI thread and runs the benchmark there; false when it could not
// be made.
bool RunOnTable(int* argc, char** argv)
{
    benchtable::BenchFolders folders("bench-memory");
    bool bMade = false;
    {
        BenchApp app;
        app.SetReplayMode(TRUE);
        if (app.CreateMainFrame()) {
            auto* view = dynamic_cast<CVkBrGameView*>(app.GetGameView());
            auto* objects =
                dynamic_cast<ObjectModule*>(app.GetMainFrame()->GetGameCore()->FindModule(MODULE_ID_OBJECT));
            if (view && objects) {
                benchtable::SeatEveryone(app, *view, *objects);
                g_app = &app;
                Run(OPEN_MS);
                bMade = true;
            }
        }
        benchtable::RunBenchmarks(argc, argv);
        g_app = nullptr;
        if (app.GetMainFrame() && app.GetMainFrame()->GetSafeHwnd())
            DestroyWindow(app.GetMainFrame()->GetSafeHwnd());
    }
    return bMade;
}

} // namespace

int main(int argc, char** argv) { return benchtable::BenchMain(g_clock, RunOnTable, argc, argv); }
