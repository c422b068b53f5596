// After a quiet stretch an engine window's frames come at the quiet period, and what falls
// due meanwhile still comes on time: a timed wait, a pointer move, an action of short steps,
// a picture's frames, an input record's answer.

#include "tests/engine/window/EngineWindowHarness.h"

#include "engine/objects/EngineEvents.h"
#include "engine/objects/InputModule.h"
#include "engine/objects/ObjectModule.h"
#include "engine/objects/PictureObject.h"
#include "tests/engine/paint/PaintTestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

constexpr DWORD kWaitDone = 7001;
constexpr DWORD kStepsDone = 7002;
constexpr DWORD kCycleDone = 7003;
constexpr UINT_PTR kWindowTimer = 77;
constexpr DWORD kStretch = 2000;
// The frames a stretch at the quiet period runs, with one to spare, and one run of 5 ms
// frames: what happened before the stretch may bring one more message (a synthesised pointer
// move, a hover, an action's end), and an input record's answer waits at 5 ms frames for the
// input module's next update.
int MostQuietFrames(EngineWindowHarness& harness)
{
    return kStretch / LUMIVANE_QUIET_FRAME_PERIOD + 1 + LUMIVANE_QUIET_AFTER_FRAMES +
           harness.Input()->GetInterval() / LUMIVANE_FRAME_PERIOD;
}
// At 5 ms the stretch runs this many frames; a quiet one runs less than half of them.
constexpr int kFastFrames = kStretch / LUMIVANE_FRAME_PERIOD;

// Counts the frames: updated at each one.
class FrameCounter : public EngineModule {
public:
    explicit FrameCounter(int* frames) : m_frames(frames) { SetInterval(0); }
    int Load() override { return 1; }
    void Unload() override {}
    void Update() override { ++*m_frames; }
    DWORD GetId() override { return 2002; }
    const char* GetName() override { return "FrameCounter"; }
    int OnMessage(DWORD, EngineParam, EngineParam) override { return 0; }

private:
    int* m_frames;
};

// The harness's frames counted into *frames from now on.
void CountFrames(EngineWindowHarness& harness, int* frames)
{
    ASSERT_EQ(LUMIVANE_RETURN_OK,
              harness.Window().GetGameCore()->LoadModule(std::make_unique<FrameCounter>(frames), TRUE, FALSE));
}

// A step that counts its data down to 0 and draws nothing.
DWORD CountDown(GameObject*, void* data, GameCore*, DWORD) { return --*static_cast<int32_t*>(data) <= 0; }

bool Saw(const ProbeObject& probe, DWORD eventId)
{
    return std::any_of(probe.seen.begin(), probe.seen.end(), [&](const auto& s) { return s.eventId == eventId; });
}

// Runs the clock on until the probe sees the event; the ms that took, or `bound` + 1.
DWORD MsUntil(EngineWindowHarness& harness, const ProbeObject& probe, DWORD eventId, DWORD bound)
{
    for (DWORD ms = 0; ms <= bound; ++ms) {
        if (Saw(probe, eventId))
            return ms;
        harness.Advance(1);
    }
    return bound + 1;
}

// The frames of a stretch of the clock, after a quiet start long enough to slow them.
int FramesOverQuietStretch(EngineWindowHarness& harness, int& frames)
{
    harness.Advance(LUMIVANE_QUIET_AFTER_FRAMES * LUMIVANE_FRAME_PERIOD + 100);
    frames = 0;
    harness.Advance(kStretch);
    return frames;
}

TEST(QuietFrames, AQuietWindowSlowsItsFramesAndWhatFallsDueComesOnTime)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  EngineWindowHarness harness;
                  int frames = 0;
                  ASSERT_NO_FATAL_FAILURE(CountFrames(harness, &frames));
                  ProbeObject* probe = harness.AddProbe(150, 100, 20, 20);
                  const int quiet = FramesOverQuietStretch(harness, frames);
                  EXPECT_LE(quiet, MostQuietFrames(harness));
                  EXPECT_GE(quiet, int(kStretch / LUMIVANE_QUIET_FRAME_PERIOD) - 3) << "the frames stopped";
                  EXPECT_LT(MostQuietFrames(harness), kFastFrames / 2);

                  // A wait of 300 ms ends on time.
                  const ObjectEvent waitDone{probe->GetId(), kWaitDone, 0, 0};
                  probe->Wait(300, &waitDone);
                  const DWORD waited = MsUntil(harness, *probe, kWaitDone, 500);
                  EXPECT_GE(waited, 300u);
                  // The frame timer comes when the step falls due, not at the next quiet frame:
                  // its start and its end are each an object update and a frame from their time.
                  EXPECT_LE(waited, 300u + 2 * (harness.Objects()->GetInterval() + LUMIVANE_FRAME_PERIOD));
                  EXPECT_LE(FramesOverQuietStretch(harness, frames), MostQuietFrames(harness));

                  // A message brings the 5 ms frames back at once: a move onto the probe enters it
                  // within a frame.
                  harness.Post(WM_MOUSEMOVE, 0, MAKELPARAM(150, 100));
                  EXPECT_LE(MsUntil(harness, *probe, EVENT_MOUSE_ENTER, 100), 2 * LUMIVANE_FRAME_PERIOD + 10);
                  EXPECT_LE(FramesOverQuietStretch(harness, frames), MostQuietFrames(harness));

                  // An action that counts its steps, one each 10 ms, and draws nothing keeps the
                  // frames fast: started after a quiet stretch its ten steps take what they take
                  // right after a message, not a quiet period a step.
                  const ObjectEvent stepsDone{probe->GetId(), kStepsDone, 0, 0};
                  const int32_t steps = 10;
                  harness.Post(WM_MOUSEMOVE, 0, MAKELPARAM(151, 100));
                  probe->StartAction(probe, 10, CountDown, &steps, sizeof steps, &stepsDone);
                  const DWORD fast = MsUntil(harness, *probe, kStepsDone, 2000);
                  probe->seen.clear();
                  EXPECT_LE(FramesOverQuietStretch(harness, frames), MostQuietFrames(harness));
                  probe->StartAction(probe, 10, CountDown, &steps, sizeof steps, &stepsDone);
                  const DWORD afterQuiet = MsUntil(harness, *probe, kStepsDone, 2000);
                  // Posted outside a frame, the action brings the 5 ms frames back by itself.
                  EXPECT_LE(afterQuiet, fast + harness.Objects()->GetInterval() + LUMIVANE_FRAME_PERIOD);
                  EXPECT_LT(afterQuiet, steps * LUMIVANE_QUIET_FRAME_PERIOD) << "the steps came at quiet frames";

                  // A picture's frames shown by the time since the start keep no frames fast
                  // while they show one picture: after a quiet stretch each of its three 100 ms
                  // frames shows within a quiet period (and an object update and a frame) of
                  // its time, and so does the cycle's end.
                  ImageRecord image = TrueColorImage(2, 2, std::vector<uint32_t>(12, 0xFF102030), 3, IMAGE_DURATIONS);
                  image.serial = 1;
                  image.durations = static_cast<uint32_t*>(std::malloc(3 * sizeof(uint32_t)));
                  for (int i = 0; i < 3; ++i)
                      image.durations[i] = 100;
                  PictureObject* picture = probe->CreatePicture(WholeImageRef(&image));
                  picture->MoveTo(20, 20);
                  picture->Show();
                  EXPECT_LE(FramesOverQuietStretch(harness, frames), MostQuietFrames(harness));
                  const DWORD late =
                      LUMIVANE_QUIET_FRAME_PERIOD + harness.Objects()->GetInterval() + LUMIVANE_FRAME_PERIOD;
                  const ObjectEvent cycleDone{probe->GetId(), kCycleDone, 0, 0};
                  ASSERT_NE(probe->AnimateFrames(picture, 0, 1, 0, 0, &cycleDone), 0u);
                  harness.Advance(100 + late);
                  EXPECT_EQ(picture->GetFrame(), 1);
                  harness.Advance(100);
                  EXPECT_EQ(picture->GetFrame(), 2);
                  const DWORD cycle = 200 + late + MsUntil(harness, *probe, kCycleDone, 300);
                  EXPECT_GE(cycle, 300u);
                  EXPECT_LE(cycle, 300u + late);
                  probe->DeleteObject(picture, FALSE);
                  harness.Advance(LUMIVANE_FRAME_PERIOD * 2);
                  FreeImageRecord(&image);
              }));
}

// An input record's answer waits in the input module's ring for the module's next update, which
// may come long after the pointer's message (here a module that updates every 400 ms): the
// frames stay at 5 ms while it waits, so that the update takes it when it falls due, not at a
// quiet frame after that.
TEST(QuietFrames, AnInputRecordsAnswerIsTakenWhenTheModulesUpdateFallsDue)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  EngineWindowHarness harness;
                  int frames = 0;
                  ASSERT_NO_FATAL_FAILURE(CountFrames(harness, &frames));
                  ProbeObject* probe = harness.AddProbe(150, 100, 20, 20);
                  GameCore* core = harness.Window().GetGameCore();
                  InputModule* input = harness.Input();
                  input->SetInterval(400);
                  FramesOverQuietStretch(harness, frames);
                  harness.Post(WM_MOUSEMOVE, 0, MAKELPARAM(150, 100));
                  ASSERT_LE(MsUntil(harness, *probe, EVENT_MOUSE_ENTER, 100), 100u);
                  ASSERT_GT(input->GetRecordsInFlight(), 0u);
                  for (DWORD ms = 0; input->GetRing().Size() == 0; ++ms) {
                      ASSERT_LT(ms, 100u) << "the object module handed the record back";
                      harness.Advance(1);
                  }
                  const DWORD answered = core->Now();
                  const DWORD due = input->GetLastTick() + input->GetInterval() + 1;
                  frames = 0;
                  while (input->GetRecordsInFlight() > 0) {
                      ASSERT_LT(core->Now() - answered, 1000u) << "the record was taken back";
                      harness.Advance(1);
                  }
                  const DWORD taken = core->Now();
                  EXPECT_LE(taken, due + LUMIVANE_FRAME_PERIOD) << "the answer waited for a quiet frame";
                  EXPECT_GE(frames, int((taken - answered) / LUMIVANE_FRAME_PERIOD) - 1)
                      << "the frames slowed while the answer waited";
              }));
}

TEST(QuietFrames, AWindowTimerThatLeavesNoWorkKeepsTheFramesQuiet)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  EngineWindowHarness harness;
                  int frames = 0;
                  ASSERT_NO_FATAL_FAILURE(CountFrames(harness, &frames));
                  // A timer of the window's own ten times a second, which draws nothing.
                  ASSERT_NE(SetTimer(harness.Hwnd(), kWindowTimer, 100, nullptr), 0u);
                  EXPECT_LE(FramesOverQuietStretch(harness, frames), MostQuietFrames(harness));
                  KillTimer(harness.Hwnd(), kWindowTimer);
              }));
}

} // namespace
