// Playback of a scripted session: the pace of the events and the step cap, events of one
// time delivered together (a loop, a bounded run per step), the marked record after every
// 211040, seeks forward, back and to 0, and the step buttons.

#include "tests/framework/replay/ReplayFixture.h"

#include "engine/objects/ProgressBar.h"

namespace {

const Delivered kFirst{201100, "aa"}, kSecond{201101, ""}, kStart{211040, "start"}, kMark{299999, "mark"},
    kLast{221168, "turn"};

// Events at 0, 0, 40 and 1040 ms; the 211040 one is followed by a mark. Saved and loaded by
// `recorder`, which is then reset (the first event delivered).
void RecordAndLoad(ReplayApp& app, CLayoutRecorder& recorder)
{
    recorder.Start();
    recorder.WriteTable();
    recorder.RecordEvent(kFirst.dwId, "aa", 2);
    recorder.RecordEvent(kSecond.dwId, "", 0);
    EngineUiClock().Advance(40);
    recorder.RecordEvent(kStart.dwId, "start", 5);
    EngineUiClock().Advance(1000);
    recorder.RecordEvent(kLast.dwId, "turn", 4);
    const ReplayEventHead head{0, kMark.dwId, 4};
    std::string mark(reinterpret_cast<const char*>(&head), sizeof head);
    mark += "mark";
    recorder.MarkRecord(mark.data(), static_cast<int>(mark.size()));
    const std::string path = recorder.SaveReplay(TRUE);
    recorder.LoadFile(path.c_str());
    ASSERT_GT(recorder.GetImage().GetLength(), 0);
    ASSERT_EQ(app.notify.delivered, (std::vector<Delivered>{kFirst}));
    app.notify.delivered.clear();
}

class ReplayPlaybackTest : public ReplayFixture {};

} // namespace

TEST_F(ReplayPlaybackTest, EventsComeAtTheirTimesAndTheMarkAfterTheGameStart)
{
    Run([&](ReplayApp& app, RecordingScene&, ObjectModule& objects) {
        for (const bool match : {false, true}) {
            SCOPED_TRACE(match ? "match" : "ordinary");
            app.notify.delivered.clear();
            CLayoutRecorder* recorder = match ? static_cast<CLayoutRecorder*>(new CMatchReplayRecorder)
                                              : static_cast<CLayoutRecorder*>(new CReplayRecorder);
            objects.AddObject(recorder, nullptr);
            RecordAndLoad(app, *recorder);
            recorder->TogglePlay();
            // The second event shares the first one's time: it comes at once.
            EXPECT_EQ(app.notify.delivered, (std::vector<Delivered>{kSecond}));
            EXPECT_NE(recorder->GetPendingStep(), 0u);
            Advance(30);
            EXPECT_EQ(app.notify.delivered.size(), 1u);
            Advance(40);
            EXPECT_EQ(app.notify.delivered, (std::vector<Delivered>{kSecond, kStart, kMark}));
            Advance(900);
            EXPECT_EQ(app.notify.delivered.size(), 3u);
            Advance(200);
            EXPECT_EQ(app.notify.delivered, (std::vector<Delivered>{kSecond, kStart, kMark, kLast}));
            // At the end nothing more is scheduled and the panel stays playing until stopped.
            EXPECT_TRUE(recorder->IsPlaying());
            Advance(2000);
            EXPECT_EQ(app.notify.delivered.size(), 4u);
            // Play again at the end: nothing is delivered, nothing scheduled.
            recorder->TogglePlay();
            EXPECT_FALSE(recorder->IsPlaying());
            recorder->TogglePlay();
            EXPECT_EQ(app.notify.delivered.size(), 4u);
            recorder->TogglePlay();
            objects.DeleteObject(recorder->GetId());
        }
    });
}

TEST_F(ReplayPlaybackTest, LongGapsWaitTheStepCapAtMost)
{
    Run([&](ReplayApp& app, RecordingScene&, ObjectModule& objects) {
        const struct {
            DWORD cap; // 0: the constructor's
            DWORD wait;
        } cases[] = {{0, 10000}, {5000, 5000}, {90000, 60000}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.cap);
            auto* recorder = new CReplayRecorder;
            objects.AddObject(recorder, nullptr);
            if (c.cap)
                recorder->SetStepCap(c.cap);
            recorder->Start();
            recorder->WriteTable();
            for (DWORD id : {1u, 2u, 3u}) {
                recorder->RecordEvent(id, "", 0);
                EngineUiClock().Advance(30000);
            }
            recorder->LoadFile(recorder->SaveReplay(TRUE).c_str());
            app.notify.delivered.clear();
            // Play delivers the next event at once and waits, capped, from the time of the one
            // delivered before it.
            recorder->TogglePlay();
            EXPECT_EQ(app.notify.delivered, (std::vector<Delivered>{{2, ""}}));
            Advance(c.wait - 50);
            EXPECT_EQ(app.notify.delivered.size(), 1u);
            Advance(100);
            EXPECT_EQ(app.notify.delivered, (std::vector<Delivered>{{2, ""}, {3, ""}}));
            objects.DeleteObject(recorder->GetId());
        }
    });
}

// Events of one time go out together, by a loop (as many as a replay may count, one more in a
// later millisecond), a bounded run per step: the rest follow on the next frames without a wait,
// so they never hold the UI thread.
TEST_F(ReplayPlaybackTest, ManyEventsOfOneTimeGoInBoundedSteps)
{
    Run([&](ReplayApp& app, RecordingScene&, ObjectModule& objects) {
        auto* recorder = new CReplayRecorder;
        objects.AddObject(recorder, nullptr);
        constexpr int kCount = REPLAY_EVENT_MAX - 1;
        recorder->Start();
        recorder->WriteTable();
        for (int i = 0; i < kCount; ++i)
            recorder->RecordEvent(7, "", 0);
        EngineUiClock().Advance(500);
        recorder->RecordEvent(8, "", 0);
        recorder->LoadFile(recorder->SaveReplay(TRUE).c_str());
        app.notify.delivered.clear();
        recorder->TogglePlay();
        EXPECT_EQ(app.notify.delivered.size(), static_cast<size_t>(REPLAY_EVENTS_PER_STEP));
        size_t steps = 1;
        for (int ms = 0; ms < 10000 && app.notify.delivered.size() < static_cast<size_t>(kCount) - 1; ++ms) {
            const size_t before = app.notify.delivered.size();
            Advance(1);
            ASSERT_LE(app.notify.delivered.size() - before, static_cast<size_t>(REPLAY_EVENTS_PER_STEP));
            steps += app.notify.delivered.size() > before ? 1 : 0;
        }
        EXPECT_EQ(app.notify.delivered.size(), static_cast<size_t>(kCount) - 1);
        EXPECT_EQ(steps, static_cast<size_t>((kCount - 1 + REPLAY_EVENTS_PER_STEP - 1) / REPLAY_EVENTS_PER_STEP));
        // The later event keeps its own time after the run.
        Advance(400);
        EXPECT_EQ(app.notify.delivered.back().dwId, 7u);
        Advance(150);
        EXPECT_EQ(app.notify.delivered.back().dwId, 8u);
        EXPECT_EQ(recorder->GetIndex(), kCount + 1);
        EXPECT_EQ(recorder->GetPendingStep(), 0u);
    });
}
