/*
 * Advances timed actions one step at a time. A starter's record lies in the action's data bytes;
 * the step function reads it, does its work and returns nonzero once the action has finished. What
 * must last from one step to the next, such as a speed, a direction or a count, is written back
 * into the record, so the functions hold no state of their own. Some go by the elapsed time they
 * are given, others move a set amount per call and so run at the pace of the action's period.
 */
#include "engine/objects/TimedActionSteps.h"

#include "engine/core/GameCore.h"
#include "engine/modules/music/MusicModule.h"
#include "engine/modules/paint/Sprite.h"
#include "engine/objects/ObjectModule.h"
#include "engine/objects/PictureObject.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

template <typename T> T& DataOf(void* data) { return *static_cast<T*>(data); }

// One step of `from` towards `to` by at most `step` (its sign ignored), stopping at `to`.
int32_t StepTowards(int32_t from, int32_t to, int32_t step)
{
    // 64-bit arithmetic keeps the sum and difference from overflowing near the int32_t limits.
    // With from 10, to 25 and step -10 the results are 20, then 25.
    const int64_t magnitude = std::llabs(static_cast<int64_t>(step));
    if (from < to)
        return static_cast<int32_t>(std::min<int64_t>(int64_t{from} + magnitude, to));
    return static_cast<int32_t>(std::max<int64_t>(int64_t{from} - magnitude, to));
}

// Does not stop at `to`; StepSlideTo calls it only when the gap is larger than the speed.
double MoveTowards(double from, double to, double speed) { return from < to ? from + speed : from - speed; }

} // namespace

DWORD StepAlphaPulse(GameObject* object, void* data, GameCore*, DWORD)
{
    auto& d = DataOf<AlphaPulseStep>(data);
    double alpha = object->GetAlpha() + d.step;
    if (alpha <= d.lower) {
        alpha = d.lower;
        if (d.step < 0)
            d.step = -d.step;
    } else if (alpha > d.upper) {
        alpha = d.upper;
        if (d.step > 0)
            d.step = -d.step;
        --d.count;
    }
    object->SetAlpha(alpha);
    object->Refresh();
    return d.count == 0;
}

DWORD StepRotateTo(GameObject* object, void* data, GameCore*, DWORD)
{
    const auto& d = DataOf<TargetStep>(data);
    object->AddAngle(d.step);
    object->Refresh();
    // The gap is cut to whole degrees and closed when smaller than one step: with target 90, step
    // 10 and angle 75, the turn gives 85, the gap is 5 and the angle is set to 90.
    const double left = std::trunc(object->GetAngle() - d.target);
    if (std::fabs(left) < std::fabs(std::trunc(d.step))) {
        object->SetAngle(d.target);
        object->Refresh();
        return 1;
    }
    return 0;
}

DWORD StepFadeTo(GameObject* object, void* data, GameCore*, DWORD)
{
    const auto& d = DataOf<TargetStep>(data);
    const double alpha = object->GetAlpha();
    // Tested before moving, so an overshoot is put right on the next call: from 0.4 to 0.5 by 0.2
    // the object shows 0.6, then 0.5, and the action ends.
    if ((d.step < 0 && alpha <= d.target) || (d.step > 0 && alpha >= d.target)) {
        object->SetAlpha(d.target);
        object->Refresh();
        return 1;
    }
    object->SetAlpha(std::clamp(alpha + d.step, 0.0, 1.0));
    object->Refresh();
    return 0;
}

DWORD StepShowOrHide(GameObject* object, void* data, GameCore*, DWORD)
{
    if (DataOf<ShowOrHideStep>(data).show)
        object->Show();
    else
        object->Hide();
    object->Refresh();
    return 1;
}

DWORD StepSlideTo(GameObject* object, void* data, GameCore*, DWORD)
{
    auto& d = DataOf<SlideStep>(data);
    // A moving target is asked for its place on each step, so the tests below use the newest
    // point.
    if (d.follow) {
        int32_t tx = 0;
        int32_t ty = 0;
        d.follow(object, &tx, &ty);
        d.x = tx;
        d.y = ty;
    }
    d.speed += d.acceleration;
    if (d.acceleration > 0 && d.speed > d.maxSpeed)
        d.speed = d.maxSpeed;
    double x = object->GetX();
    double y = object->GetY();
    const bool sameX = x == d.x;
    const bool sameY = y == d.y;
    if (sameX && sameY) {
        // already there
    } else if (sameX) {
        if (std::fabs(std::trunc(y - d.y)) <= d.speed)
            y = d.y;
        else
            y = MoveTowards(y, d.y, d.speed);
    } else if (sameY && std::fabs(std::trunc(x - d.x)) > d.speed) {
        x = MoveTowards(x, d.x, d.speed);
    } else {
        // Both axes move in proportion: from (0, 0) to (30, 40) at speed 10 the distance is 50 and
        // the step is (6, 8). When the speed covers the distance, the target's own values are
        // assigned, so the exact comparison at the end holds.
        const double distance = std::trunc(std::hypot(d.x - x, d.y - y));
        if (d.speed >= distance) {
            x = d.x;
            y = d.y;
        } else {
            x += (d.x - x) * d.speed / distance;
            y += (d.y - y) * d.speed / distance;
        }
    }
    object->MoveTo(x, y);
    object->Refresh();
    return x == d.x && y == d.y;
}

DWORD StepWait(GameObject*, void* data, GameCore*, DWORD elapsed) { return elapsed >= DataOf<WaitStep>(data).ms; }

DWORD StepWaitClock(GameObject*, void* data, GameCore* core, DWORD)
{
    // Counts from the stored start on the core's clock, not from the first step as StepWait does.
    const auto& d = DataOf<WaitClockStep>(data);
    return core->Now() - d.start > d.ms;
}

DWORD StepRepeatEvent(GameObject* object, void* data, GameCore*, DWORD elapsed)
{
    // The interval must not be 0, as it divides. With interval 100, one event delivered and 350 ms
    // elapsed, two more go out, if count allows.
    auto& d = DataOf<RepeatEventStep>(data);
    // Missed intervals are caught up; a target deleted by its own handler gets no more.
    while (d.delivered < elapsed / d.interval && (d.count <= 0 || int64_t{d.delivered} < d.count) &&
           object->IsRegistered()) {
        object->OnEvent(d.event);
        ++d.delivered;
    }
    return d.count > 0 && int64_t{d.delivered} >= d.count;
}

DWORD StepAnimateFrames(GameObject* object, void* data, GameCore*, DWORD elapsed)
{
    auto& d = DataOf<AnimateFramesStep>(data);
    Sprite* sprite = object->GetSprite();
    if (!sprite || !sprite->IsValid() || sprite->GetFrameCount() <= 0)
        return 1;
    const uint32_t frameCount = static_cast<uint32_t>(sprite->GetFrameCount());
    // The frame before the start frame, where a full cycle ends: 8 frames from frame 3 give 2,
    // from frame 0 give 7.
    const uint32_t lastOfCycle = (frameCount + d.startFrame % frameCount - 1) % frameCount;
    switch (d.mode) {
    case 0:
    case 1:
    case 2: {
        const int32_t before = sprite->GetFrame();
        sprite->SetFrameByTime(elapsed, d.startFrame);
        if (sprite->GetFrame() != before)
            object->Refresh();
        if (d.limit == 0 || elapsed < static_cast<DWORD>(d.limit))
            return 0;
        if (d.mode != 1) {
            // Mode 2 ends on the same frame as a whole cycle of mode 0.
            sprite->SetFrame(lastOfCycle);
            object->Refresh();
        }
        return 1;
    }
    case 3:
        sprite->SetFrame(static_cast<uint32_t>(d.count));
        object->Refresh();
        return 1;
    case 4:
        sprite->NextFrame();
        object->Refresh();
        // Here limit counts steps, not milliseconds: 3 ends on the third call.
        return --d.limit == 0;
    default:
        return 0;
    }
}

DWORD StepPlaySound(GameObject*, void* data, GameCore* core, DWORD)
{
    auto& d = DataOf<PlaySoundStep>(data);
    if (auto* music = dynamic_cast<MusicModule*>(core->FindModule(MODULE_ID_MUSIC)))
        music->PlaySoundByName(d.name, d.plays, &d.event);
    // Finishes without waiting for the sound to end, and also when there is no music module.
    return 1;
}

DWORD StepDeleteLater(GameObject* object, void*, GameCore* core, DWORD)
{
    core->PostMessage(MODULE_ID_OBJECT, OBJECT_MSG_DELETE, ParamOf(object), object->GetId());
    return 1;
}

DWORD StepResizeTo(GameObject* object, void* data, GameCore*, DWORD)
{
    auto& d = DataOf<ResizeStep>(data);
    // The stored size moves on only while the object still has it: width 100 with target 130 and
    // step 20 becomes 120, then 130.
    if (object->GetWidth() == d.width && object->GetHeight() == d.height) {
        d.width = StepTowards(d.width, d.targetWidth, d.widthStep);
        d.height = StepTowards(d.height, d.targetHeight, d.heightStep);
    }
    // Resized back to the stored size when someone else changed it.
    object->Resize(d.width, d.height);
    object->Refresh();
    return d.width == d.targetWidth && d.height == d.targetHeight;
}

DWORD StepFlip(GameObject* object, void* data, GameCore*, DWORD)
{
    auto& d = DataOf<FlipStep>(data);
    auto* picture = static_cast<PictureObject*>(object);
    if (d.counter == 0) {
        picture->Resize(d.startWidth, picture->GetHeight());
        picture->Refresh();
    } else {
        // The counter is an angle in degrees, turned into radians here. A picture 100 wide is 50
        // wide at 60 degrees, and again at 120, where the cosine is negative and the other face
        // shows.
        const double c = std::cos(d.counter * static_cast<double>(0.017453292f));
        if ((c < 0 && !d.swapped) || (c >= 0 && d.swapped)) {
            ImageRef shown;
            // Taken before SetImage replaces it, so the two faces change places and can change
            // back later.
            picture->GetSprite()->GetRef(&shown);
            picture->SetImage(&d.otherFace, TRUE);
            d.otherFace = shown;
            d.swapped = !d.swapped;
        }
        picture->Resize(std::fabs(c) * d.startWidth, picture->GetHeight());
        picture->Refresh();
    }
    d.counter += d.step;
    return d.counter >= d.endValue;
}

DWORD StepCallLater(GameObject*, void* data, GameCore*, DWORD)
{
    auto& d = DataOf<CallLaterStep>(data);
    d.function(d.data);
    return 1;
}
