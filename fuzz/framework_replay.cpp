// Replay files come from anywhere: arbitrary bytes go to both recorders' readers, and what
// they take is walked through: every event, the mark, the chairs, seeks and steps back.
// Nothing may be read or written past a record.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "framework/replay/MatchReplayRecorder.h"
#include "framework/replay/ReplayRecorder.h"
#include "fuzz/FuzzApp.h"
#include "fuzz/FuzzCheck.h"

namespace {

class ReplayApp : public FuzzApp {
public:
    ReplayApp() : FuzzApp("vkbr") {}
};

ReplayApp& App() { return HallApp<ReplayApp>(); }

void Walk(CLayoutRecorder& recorder, const std::vector<BYTE>& data)
{
    if (!recorder.LoadReplay(data.data(), static_cast<int>(data.size()))) {
        Check(recorder.GetImage().GetLength() == 0);
        return;
    }
    Check(App().GetChairNO() >= -1 && App().GetChairNO() < PLAYER_CHAIR_MAX);
    Check(App().GetTableChairs() >= 0 && App().GetTableChairs() <= PLAYER_CHAIR_MAX);
    for (int i = -1; i <= REPLAY_CHAIR_MAX; ++i)
        recorder.GetChairRecord(i);
    recorder.GetMarkedRecord();
    int played = 0;
    while (recorder.PlayNextEvent() >= 0)
        ++played;
    Check(recorder.GetIndex() <= recorder.GetEventCount());
    recorder.SeekToTime(0);
    recorder.SeekToTime(recorder.GetPlayedTime() / 2 + 1);
    recorder.StepBack();
    recorder.SeekTo(recorder.GetEventCount());
    Check(played <= recorder.GetEventCount());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    App();
    const std::vector<BYTE> file(data, data + size);
    static CReplayRecorder* ordinary = new CReplayRecorder;
    static CMatchReplayRecorder* match = new CMatchReplayRecorder;
    Walk(*ordinary, file);
    Walk(*match, file);
    return 0;
}
