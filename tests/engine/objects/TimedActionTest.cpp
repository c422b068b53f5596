/*
 * Checks the timed actions that are started through the root object, alone and in groups whose
 * steps run one after another. The tests start an action and then call Step, which moves a manual
 * clock and runs one engine frame, so no real time passes. Recording objects write completion
 * events and action ends into one shared log in the order they arrive, and the tests read progress
 * from that log and from the objects' own state. A call that cannot start its action returns 0,
 * otherwise it returns a handle with which the action can be stopped.
 */
#include "engine/objects/EngineEvents.h"
#include "engine/objects/PictureObject.h"
#include "tests/engine/objects/ObjectTestScene.h"
#include "tests/engine/paint/PaintTestImages.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr DWORD kDone = 19840500; // completion event of the tests

class TimedActionTest : public ObjectTestScene {
protected:
    // The recorder writes into the fixture's log, so several recorders in one test share one order
    // of events.
    RecordingObject* MakeRecorder(double x = 40, double y = 40)
    {
        auto* object = new RecordingObject(&log);
        objects->AddObject(object, root);
        object->SetSize(10, 10);
        object->MoveTo(x, y);
        object->Show();
        object->Refresh();
        return object;
    }

    // A completion event addressed to the target. It must reach a recorder to be counted.
    ObjectEvent Done(GameObject* target, EngineParam param1 = 0) const
    {
        return ObjectEvent{target->GetId(), kDone, param1, 0};
    }

    // Completion events (OnEvent, not OnActionEnd) seen so far.
    int Completions() const
    {
        int n = 0;
        // An action end carries the same event id as the completion event. Without the second test
        // a finished action would count twice, and a stopped one would count as done.
        for (const EventRecord& r : log)
            n += r.eventId == kDone && !r.actionEnd;
        return n;
    }

    // Frames of 30 ms until the completion count grows (at most `limit`); the frames run.
    int StepsUntilDone(int limit = 100)
    {
        const int before = Completions();
        for (int i = 1; i <= limit; ++i) {
            Step(30);
            if (Completions() > before)
                return i;
        }
        // The limit was reached without a new completion, so a hanging action fails the test
        // instead of looping for ever.
        return -1;
    }

    std::vector<EventRecord> log;
};

TEST_F(TimedActionTest, FadeStepsClipsAndFinishes)
{
    RecordingObject* a = MakeRecorder();
    a->SetAlpha(0.0);
    const ObjectEvent done = Done(a);
    EXPECT_EQ(root->FadeTo(a, -0.5, 0.2, 30, &done), 0u); // wrong direction
    EXPECT_EQ(root->FadeTo(a, 0.0, 1.0, 30, &done), 0u);  // no step
    a->SetAlpha(0.5);
    // From 0.5 a step of -0.1 leads away from 1.0, so this is refused like the first call.
    EXPECT_EQ(root->FadeTo(a, -0.1, 1.0, 30, &done), 0u);
    a->SetAlpha(0.0);
    // The interval of 10 ms is shorter than the 30 ms frames, yet each frame makes one step and
    // does not catch up.
    EXPECT_NE(root->FadeTo(a, 0.1, 1.0, 10, &done), 0u);
    std::vector<double> alphas;
    for (int i = 0; i < 12 && Completions() == 0; ++i) {
        Step(30);
        alphas.push_back(a->GetAlpha());
    }
    ASSERT_EQ(alphas.size(), 12u); // ten steps up, the clip, the finishing step
    // Ten additions of 0.1 give 0.9999999999999999 in double arithmetic, just short of the goal.
    // The eleventh step passes it and is clipped to 1.0, and the twelfth finds the goal reached
    // and finishes.
    EXPECT_LT(alphas[9], 1.0);
    EXPECT_EQ(alphas[10], 1.0);
    EXPECT_EQ(Completions(), 1);
    EXPECT_TRUE(log.back().actionEnd); // OnActionEnd follows the completion event
}

TEST_F(TimedActionTest, SlideMovesInAStraightLineAndSnaps)
{
    RecordingObject* a = MakeRecorder(0, 0);
    const ObjectEvent done = Done(a);
    // The way from (0, 0) to (30, 40) is 50 long, so a speed of 10 makes five steps of (6, 8).
    ASSERT_NE(root->SlideTo(a, 30, 40, 10.0, 0.0, 0.0, &done), 0u);
    const double expected[][2] = {{6, 8}, {12, 16}, {18, 24}, {24, 32}, {30, 40}};
    for (const auto& p : expected) {
        // Checked before each step, so the completion has to come in the same frame as the
        // arrival, neither earlier nor one frame later.
        EXPECT_EQ(Completions(), 0);
        Step(30);
        EXPECT_DOUBLE_EQ(a->GetX(), p[0]);
        EXPECT_DOUBLE_EQ(a->GetY(), p[1]);
    }
    EXPECT_EQ(Completions(), 1);
}

// The target of the following slide below, moved by the test between steps.
POINT g_followed{};

void FollowedPoint(GameObject*, int32_t* x, int32_t* y)
{
    *x = g_followed.x;
    *y = g_followed.y;
}

TEST_F(TimedActionTest, AFollowingSlideEndsWhereItsTargetIsWhenItArrives)
{
    const ObjectEvent none{};
    // Without a function that tells where the target is, nothing is started.
    EXPECT_EQ(root->SlideFollowing(MakeRecorder(), nullptr, 10.0, 0.0, 0.0, &none), 0u);
    // The target moves before one step, or never; the slide ends at the target's last place,
    // stepping no faster than its speed.
    const struct {
        int32_t x, y;    // the target at the start
        int movesBefore; // the step before which it moves; 0 never
        int32_t x2, y2;  // where to
    } cases[] = {
        {30, 40, 0, 0, 0},   // a still target: SlideTo's line
        {30, 40, 3, 90, 40}, // moved on along the way
        {30, 40, 3, -20, 0}, // moved behind the start
        {30, 40, 6, 30, 0},  // moved after the object was there: it ended there already
        {200, 0, 2, 15, 0},  // moved back next to where the object is
    };
    for (const auto& c : cases) {
        RecordingObject* a = MakeRecorder(0, 0);
        const ObjectEvent done = Done(a);
        // The action learns the place only by calling FollowedPoint, so the target is set before
        // the slide starts.
        g_followed = {c.x, c.y};
        const int before = Completions();
        ASSERT_NE(root->SlideFollowing(a, FollowedPoint, 10.0, 0.0, 0.0, &done), 0u);
        POINT end = g_followed;
        for (int step = 1; step <= 100 && Completions() == before; ++step) {
            if (step == c.movesBefore) {
                g_followed = {c.x2, c.y2};
                end = g_followed;
            }
            // Kept to measure the length of this step. With a speed of 10, a distance of 10.9
            // counts as 10, so a single step may be a little longer than 10 but stays under 11.
            const double x0 = a->GetX();
            const double y0 = a->GetY();
            Step(30);
            // No jump: a step is the speed, over the distance truncated to whole pixels.
            EXPECT_LT(std::hypot(a->GetX() - x0, a->GetY() - y0), 11.0) << c.x2 << "," << c.y2;
        }
        EXPECT_EQ(Completions(), before + 1) << c.x2 << "," << c.y2;
        // The line of 50 takes five steps, so the loop has ended before step 6. If the slide came
        // late, the target's first place would still be demanded here.
        if (c.movesBefore == 6)
            end = {c.x, c.y}; // the slide had ended before the target moved
        EXPECT_DOUBLE_EQ(a->GetX(), end.x) << c.x2 << "," << c.y2;
        EXPECT_DOUBLE_EQ(a->GetY(), end.y) << c.x2 << "," << c.y2;
    }
}

TEST_F(TimedActionTest, SlideAcceleratesUpToItsLimit)
{
    RecordingObject* a = MakeRecorder(0, 50);
    const ObjectEvent done = Done(a);
    ASSERT_NE(root->SlideTo(a, 100, 50, 1.0, 4.7, 9.9, &done), 0u); // speed 1, acceleration 4, limit 9
    // The speed grows before each move: 1 + 4 = 5, then 9, then it is held at the limit 9. The
    // places are 5, 5 + 9 = 14, 23 and 32.
    const double xs[] = {5, 14, 23, 32};
    for (double x : xs) {
        Step(30);
        EXPECT_EQ(a->GetX(), x);
        EXPECT_EQ(a->GetY(), 50.0);
    }
}

TEST_F(TimedActionTest, RotateAndPulse)
{
    RecordingObject* turned = MakeRecorder();
    const ObjectEvent done = Done(turned);
    ASSERT_NE(root->RotateTo(turned, 30.0, 90.0, 30, &done), 0u);
    // From 0 to 90 in steps of 30 takes three frames, and the completion comes with the last of
    // them.
    EXPECT_EQ(StepsUntilDone(), 3);
    EXPECT_EQ(turned->GetAngle(), 90.0);

    RecordingObject* pulsed = MakeRecorder();
    const ObjectEvent pulseDone = Done(pulsed);
    ASSERT_NE(root->AlphaPulse(pulsed, 0.1, 2, 30, 1.0, 0.2, &pulseDone), 0u);
    std::vector<double> alphas;
    // The turn above has already left one completion in the log, so the pulse is done at the
    // second. The bound of 40 ends the loop if it never comes.
    while (Completions() < 2 && alphas.size() < 40) {
        Step(30);
        alphas.push_back(pulsed->GetAlpha());
    }
    // Clipped at 1.0 at once, down to the clip at 0.2, up again to the clip at 1.0: done.
    ASSERT_FALSE(alphas.empty());
    EXPECT_EQ(alphas.front(), 1.0);
    EXPECT_EQ(*std::min_element(alphas.begin(), alphas.end()), 0.2);
    EXPECT_EQ(alphas.back(), 1.0);
    EXPECT_EQ(Completions(), 2);
    // One frame for the first clip, then nine down and nine up. Rounding leaves the eighth step of
    // each run just short of its end, so the ninth is the one that is clipped.
    EXPECT_EQ(alphas.size(), 19u);
}

TEST_F(TimedActionTest, WaitHidesItsTargetAfterItsTime)
{
    RecordingObject* board = MakeRecorder();
    const ObjectEvent hide{board->GetId(), EVENT_HIDE, 0, 0};
    // Waiting does nothing to an object by itself. The completion event is addressed to the board
    // and hides it.
    ASSERT_NE(root->Wait(500, &hide), 0u);
    Step(11); // the first step, elapsed 0
    EXPECT_EQ(board->IsShown(), 1u);
    // The time counts from the action's first step: 480 ms are too few, and the 20 ms that follow
    // make exactly 500.
    Step(480);
    EXPECT_EQ(board->IsShown(), 1u);
    Step(20);
    EXPECT_EQ(board->IsShown(), 0u);
}

TEST_F(TimedActionTest, WaitClockCountsFromTheCall)
{
    RecordingObject* a = MakeRecorder();
    const ObjectEvent done = Done(a);
    ASSERT_NE(root->WaitClock(100, &done), 0u);
    // WaitClock's 100 ms are over before the first step, so that step finishes at once. Wait would
    // only start counting there.
    clock.Advance(150); // the time passes before the action's first step
    Step(11);
    EXPECT_EQ(Completions(), 1);
}

TEST_F(TimedActionTest, RepeatEventCatchesUpMissedIntervals)
{
    RecordingObject* a = MakeRecorder();
    const ObjectEvent tick{a->GetId(), 19840600, 0, 0};
    // No event, an interval of 0 and an event for an object that does not exist are each refused
    // before any timer is made.
    EXPECT_EQ(root->RepeatEvent(1000, 3, nullptr), 0u);
    EXPECT_EQ(root->RepeatEvent(0, 3, &tick), 0u);
    const ObjectEvent nobody{9999, 19840600, 0, 0};
    EXPECT_EQ(root->RepeatEvent(1000, 3, &nobody), 0u);
    ASSERT_NE(root->RepeatEvent(1000, 3, &tick), 0u);
    Step(11); // first step: nothing yet
    EXPECT_TRUE(log.empty());
    Step(1000);
    EXPECT_EQ(log.size(), 1u);
    // After 3500 ms three intervals are due. One event was sent already, so two come now, and the
    // count of 3 is used up.
    Step(2500); // a stall: the second and third come in one step
    EXPECT_EQ(log.size(), 3u);
    Step(2000);
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(objects->CountActiveTimers(), 0u);
}

TEST_F(TimedActionTest, FramesAnimateOneCycleAndEndOnItsLastFrame)
{
    // Three frames of 2 x 2 pixels make the 12 values.
    ImageRecord image = TrueColorImage(2, 2, std::vector<uint32_t>(12, 0xFF102030), 3, IMAGE_DURATIONS);
    image.serial = 1;
    image.durations = static_cast<uint32_t*>(std::malloc(3 * sizeof(uint32_t)));
    for (int i = 0; i < 3; ++i)
        image.durations[i] = 100;
    const ImageRef ref = WholeImageRef(&image);
    struct Case {
        DWORD start;
        int32_t lastFrame;
    };
    // A cycle shows each frame once from the start frame: 0, 1, 2 ends on 2, while 1, 2, 0 ends on
    // 0.
    for (const Case& c : {Case{0, 2}, Case{1, 0}}) {
        PictureObject* picture = root->CreatePicture(ref);
        picture->MoveTo(50, 50);
        picture->Show();
        auto* watcher = MakeRecorder();
        const ObjectEvent toWatcher = Done(watcher);
        ASSERT_NE(root->AnimateFrames(picture, 0, 1, c.start, 0, &toWatcher), 0u);
        std::vector<int32_t> frames;
        while (Completions() == 0 && frames.size() < 50) {
            Step(30);
            frames.push_back(picture->GetFrame());
        }
        EXPECT_EQ(picture->GetFrame(), c.lastFrame) << c.start;
        // Three frames of 100 ms last 300 ms, which is at least ten steps of 30 ms.
        EXPECT_GE(frames.size(), 10u);
        // Sets the completion count back to 0, otherwise the loop of the second case would not run
        // at all.
        log.clear();
        root->DeleteObject(picture, FALSE);
        root->DeleteObject(watcher, FALSE);
    }
    FreeImageRecord(&image);
}

TEST_F(TimedActionTest, DeleteLaterHidesAtOnceAndDeletesAtTheSecondUpdate)
{
    RecordingObject* a = MakeRecorder();
    // The id is kept because the pointer must not be used after the deletion, while a lookup by id
    // still can be made.
    const DWORD id = a->GetId();
    root->DeleteObject(a, TRUE);
    EXPECT_EQ(a->IsShown(), 0u);
    Step(); // the action steps and posts the deletion
    EXPECT_EQ(root->FindObject(id), a);
    Step();
    EXPECT_EQ(root->FindObject(id), nullptr);
}

TEST_F(TimedActionTest, AGroupDeletesOnlyAfterItsFirstStepHasEnded)
{
    RecordingObject* a = MakeRecorder(0, 0);
    a->SetAlpha(0.0);
    const DWORD id = a->GetId();
    ASSERT_NE(root->BeginGroup(), nullptr);
    root->FadeTo(a, 0.25, 1.0, 30, nullptr);           // five steps
    // The slide outlasts the fade, and the longest action decides when the group moves on. The
    // deletion must not start when the fade ends after five steps.
    root->SlideTo(a, 0, 100, 10.0, 0.0, 0.0, nullptr); // ten steps
    ASSERT_NE(root->NextGroup(), nullptr);
    root->DeleteLater(a, nullptr);
    root->EndGroup();
    for (int i = 0; i < 10; ++i) {
        Step(30);
        ASSERT_EQ(root->FindObject(id), a) << "step " << i;
    }
    EXPECT_EQ(a->GetY(), 100.0);
    // One frame lets the action post its deletion, the next one carries it out.
    Step(30); // the deletion action steps now
    Step(30);
    EXPECT_EQ(root->FindObject(id), nullptr);
}

TEST_F(TimedActionTest, StoppingEndsAStepOnlyWithItsLastAction)
{
    RecordingObject* a = MakeRecorder();
    RecordingObject* b = MakeRecorder();
    const ObjectEvent doneA = Done(a);
    const ObjectEvent doneB = Done(b);
    root->BeginGroup();
    // Waits this long cannot end by themselves here, so whatever ends is ended by StopAction.
    const uint64_t first = root->Wait(100000, &doneA);
    const uint64_t second = root->Wait(100000, &doneB);
    root->NextGroup();
    const ObjectEvent afterwards{b->GetId(), 19840601, 0, 0};
    root->Wait(0, &afterwards);
    root->EndGroup();
    Step(30);
    // The second wait still runs, so the group's next step must not begin yet. The single log
    // entry checked below shows that it has not.
    root->StopAction(first);
    Step(30);
    // A stopped action gets no completion event, only OnActionEnd.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].actionEnd);
    EXPECT_EQ(log[0].objectId, a->GetId());
    root->StopAction(second);
    root->StopAction(second); // already stopped: nothing more
    Step(30);
    Step(30);
    std::vector<DWORD> ids;
    for (const EventRecord& r : log)
        ids.push_back(r.eventId);
    // The first two entries are the ends of the stopped waits. Then the group moves on, and its
    // last wait gives a completion event followed by its action end.
    EXPECT_EQ(ids, (std::vector<DWORD>{kDone, kDone, 19840601, 19840601}));
    EXPECT_EQ(objects->CountActiveTimers(), 0u);
}

TEST_F(TimedActionTest, StopGroupStopsItsLaterStepsToo)
{
    RecordingObject* a = MakeRecorder();
    ActionGroup* group = root->BeginGroup();
    root->Wait(100000, nullptr);
    root->NextGroup();
    const ObjectEvent later = Done(a);
    root->Wait(0, &later);
    root->EndGroup();
    Step(30);
    // The first step is still waiting at this point. The later wait of 0 ms would finish almost at
    // once if the group went on, so the two frames that follow would show it.
    root->StopGroup(group);
    Step(30);
    Step(30);
    EXPECT_EQ(Completions(), 0);
    EXPECT_EQ(objects->CountActiveTimers(), 0u);
}

TEST_F(TimedActionTest, GroupCallsWithoutAGroupOnlyComplain)
{
    // Neither call may leave a group half open. If one did, the wait below could be held back in
    // it instead of running at once.
    root->NextGroup();
    root->EndGroup();
    Step();
    RecordingObject* a = MakeRecorder();
    const ObjectEvent done = Done(a);
    root->Wait(0, &done);
    Step();
    EXPECT_EQ(Completions(), 1);
}

TEST_F(TimedActionTest, DeletingAnObjectStopsItsActions)
{
    RecordingObject* a = MakeRecorder(0, 0);
    const ObjectEvent done = Done(root);
    root->SlideTo(a, 100, 100, 1.0, 0.0, 0.0, &done);
    root->FadeTo(a, -0.01, 0.0, 30, nullptr);
    // No frame has run since the actions were started, so the deletion has to reach those that are
    // still waiting to be added as well.
    root->DeleteObject(a, FALSE); // before the actions are even added
    Step();
    Step(30);
    EXPECT_EQ(objects->CountActiveTimers(), 0u);
}

TEST_F(TimedActionTest, ResizeShowOrHideAndCallLater)
{
    RecordingObject* a = MakeRecorder();
    a->SetSize(10, 10);
    const ObjectEvent done = Done(a);
    root->ResizeTo(a, 10, 10, 0, 0, 20, 20, &done);
    Step(30);
    // The size ends at exactly 0 within a single frame, and the completion comes in that same
    // frame.
    EXPECT_EQ(a->GetWidth(), 0.0);
    EXPECT_EQ(a->GetHeight(), 0.0);
    EXPECT_EQ(Completions(), 1);

    root->ShowOrHide(a, FALSE, nullptr);
    Step(30);
    EXPECT_EQ(a->IsShown(), 0u);

    // CallLater gets a lambda without captures, so the result has to go through a static. It is
    // reset because a static keeps its value when the test is repeated in one process.
    static int s_sum;
    s_sum = 0;
    const int values[2] = {20, 22};
    auto add = [](void* data) -> DWORD {
        const int* v = static_cast<const int*>(data);
        s_sum = v[0] + v[1];
        return 0;
    };
    BYTE large[CALL_LATER_MAX_DATA + 1] = {};
    EXPECT_EQ(root->CallLater(add, large, sizeof large), 0u);
    // Exactly the limit is accepted, one byte more is not. This call runs as well and sets the sum
    // to 0, and the later call then gives 20 + 22 = 42.
    EXPECT_EQ(root->CallLater(add, large, CALL_LATER_MAX_DATA) != 0, true);
    ASSERT_NE(root->CallLater(add, values, sizeof values), 0u);
    Step(30);
    EXPECT_EQ(s_sum, 42);
    EXPECT_EQ(root->PlaySoundAction("a-name-of-thirty-two-characters!", 1, nullptr), 0u);
    EXPECT_NE(root->PlaySoundAction("click", 1, nullptr), 0u);
    Step(30);
}

TEST_F(TimedActionTest, FlipShowsTheOtherFaceOnTheBackHalf)
{
    ImageRecord front = TrueColorImage(40, 20, std::vector<uint32_t>(800, 0xFFFF0000));
    ImageRecord back = TrueColorImage(40, 20, std::vector<uint32_t>(800, 0xFF0000FF));
    front.serial = back.serial = 1;
    PictureObject* card = root->CreatePicture(WholeImageRef(&front));
    card->MoveTo(60, 60);
    card->Show();
    ASSERT_NE(root->Flip(card, 30, 180, WholeImageRef(&back), 30, nullptr), 0u);
    // The width follows the cosine of the angle without its sign: 0, 30, 60, 90, 120 and 150
    // degrees. At 30 degrees 40 x 0.866 = 34.64, and the tolerance of 0.02 covers the rounding of
    // the factor.
    const double factors[] = {1.0, 0.866, 0.5, 0.0, 0.5, 0.866};
    // At 90 degrees the card has no width and still carries the front. The face changes only
    // beyond that, at 120.
    const ImageRecord* faces[] = {&front, &front, &front, &front, &back, &back};
    for (int i = 0; i < 6; ++i) {
        Step(30);
        EXPECT_NEAR(card->GetWidth(), 40.0 * factors[i], 0.02) << i;
        EXPECT_EQ(card->GetSprite()->GetRecord(), faces[i]) << i;
    }
    EXPECT_EQ(objects->CountActiveTimers(), 0u);
    // The card refers to both images by now, so it is deleted before they are freed.
    root->DeleteObject(card, FALSE);
    FreeImageRecord(&front);
    FreeImageRecord(&back);
}

} // namespace
