// Playback of a scripted session: the pace of the events and the step cap, events of one
// time delivered together (a loop, however many there are), the marked record after every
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

// Events of one time are delivered in one step, by a loop: so many that a recursion over them
// would have run out of stack.
TEST_F(ReplayPlaybackTest, ManyEventsOfOneTimeGoInOneStep)
{
    Run([&](ReplayApp& app, RecordingScene&, ObjectModule& objects) {
        auto* recorder = new CReplayRecorder;
        objects.AddObject(recorder, nullptr);
        constexpr int kCount = 200000;
        recorder->Start();
        recorder->WriteTable();
        for (int i = 0; i < kCount; ++i)
            recorder->RecordEvent(7, "", 0);
        recorder->LoadFile(recorder->SaveReplay(TRUE).c_str());
        recorder->TogglePlay();
        EXPECT_EQ(app.notify.delivered.size(), static_cast<size_t>(kCount));
        EXPECT_EQ(recorder->GetIndex(), kCount);
        EXPECT_EQ(recorder->GetPendingStep(), 0u);
    });
}

TEST_F(ReplayPlaybackTest, SeeksGoForwardBackAndOnlyToZeroFromTheEnd)
{
    Run([&](ReplayApp& app, RecordingScene&, ObjectModule& objects) {
        auto* recorder = new CReplayRecorder;
        objects.AddObject(recorder, nullptr);
        RecordAndLoad(app, *recorder);
        const struct {
            const char* what;
            double position; // of the 1040 ms
            std::vector<Delivered> delivered;
            int index;
        } cases[] = {
            {"forward past the game start", 41.0 / 1040, {kSecond, kStart, kMark}, 3},
            {"back: replays from the start", 20.0 / 1040, {kFirst, kSecond}, 2},
            {"to the end: the last event's time is not before it", 1.0, {kStart, kMark}, 3},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            app.notify.delivered.clear();
            double position = c.position;
            recorder->OnEvent(ObjectEvent{recorder->GetId(), EVENT_PROGRESS_SEEK, ParamOf(&position), 0});
            EXPECT_EQ(app.notify.delivered, c.delivered);
            EXPECT_EQ(recorder->GetIndex(), c.index);
        }
        // Once every event has been played only a seek to the very start rewinds.
        recorder->OnStepForwardButton();
        const struct {
            const char* what;
            double position;
            std::vector<Delivered> delivered;
            int index;
        } fromTheEnd[] = {
            {"back from the end stays at the end", 0.5, {}, 4},
            {"to the very start rewinds", 0.0, {}, 0},
            {"then forward again", 0.5, {kFirst, kSecond, kStart, kMark}, 3},
        };
        for (const auto& c : fromTheEnd) {
            SCOPED_TRACE(c.what);
            app.notify.delivered.clear();
            double position = c.position;
            recorder->OnEvent(ObjectEvent{recorder->GetId(), EVENT_PROGRESS_SEEK, ParamOf(&position), 0});
            EXPECT_EQ(app.notify.delivered, c.delivered);
            EXPECT_EQ(recorder->GetIndex(), c.index);
        }
    });
}

TEST_F(ReplayPlaybackTest, StepButtonsMoveOneEventAndBackReplaysWithTheMark)
{
    Run([&](ReplayApp& app, RecordingScene&, ObjectModule& objects) {
        auto* recorder = new CReplayRecorder;
        objects.AddObject(recorder, nullptr);
        RecordAndLoad(app, *recorder);
        recorder->OnStepForwardButton();
        recorder->OnStepForwardButton();
        EXPECT_EQ(app.notify.delivered, (std::vector<Delivered>{kSecond, kStart, kMark}));
        app.notify.delivered.clear();
        recorder->OnStepBackButton();
        EXPECT_EQ(app.notify.delivered, (std::vector<Delivered>{kFirst, kSecond}));
        EXPECT_EQ(recorder->GetIndex(), 2);
        app.notify.delivered.clear();
        recorder->OnStepBackButton();
        recorder->OnStepBackButton();
        EXPECT_EQ(recorder->GetIndex(), 0);
        recorder->OnStepBackButton(); // at the first event: nothing
        EXPECT_EQ(recorder->GetIndex(), 0);
        // Stepping while playing stops first.
        recorder->TogglePlay();
        recorder->OnStepForwardButton();
        EXPECT_FALSE(recorder->IsPlaying());
        EXPECT_EQ(recorder->GetPendingStep(), 0u);
    });
}
