/*
 * Turns requests for timed effects on screen objects into action records that the object module
 * runs. Each starter checks its arguments, packs them into the data struct of its step function
 * and passes both to StartAction, which takes a record from the module, fills it and posts it. The
 * starters only queue work: the movement, fading or waiting happens later in the step functions.
 * The returned id names the queued action, and 0 means that nothing was posted.
 */
#include "engine/objects/UIObject.h"

#include "engine/core/GameCore.h"
#include "engine/modules/paint/Sprite.h"
#include "engine/objects/ObjectModule.h"
#include "engine/objects/PictureObject.h"
#include "engine/objects/TimedActionSteps.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double kNoSpeedLimit = 99999999.0;

// Drops the fraction before the sign, so -2.7 becomes 2 and 0.9 becomes 0. Slide speeds are
// therefore whole numbers, and one below 1 counts as 0.
double AbsTruncated(double value) { return std::fabs(std::trunc(value)); }

// A slide's step data: its speeds as whole magnitudes, no limit for a maximum of 0.
SlideStep MakeSlideStep(double speed, double acceleration, double maxSpeed, double x, double y,
                        SlideTargetFunction follow)
{
    // The test for 0 comes after truncation, so a maximum of 0.5 also means no limit, while -8.0
    // gives a limit of 8.
    const double limit = AbsTruncated(maxSpeed);
    return SlideStep{
        AbsTruncated(speed), AbsTruncated(acceleration), limit == 0.0 ? kNoSpeedLimit : limit, x, y, follow};
}

} // namespace

// All starters end here. The record belongs to the object module, and the caller keeps only the
// id. The step function must expect the same struct that the starter passed as data, since the
// bytes are copied without any type.
uint64_t UIObject::StartAction(GameObject* object, DWORD period, TimedActionStep step, const void* data, DWORD size,
                               const ObjectEvent* endEvent, bool bTimeBased)
{
    ObjectModule* objects = GetObjectModule();
    TimedAction* action = objects ? objects->NewTimedAction() : nullptr;
    if (!action)
        return 0;
    action->pObject = object;
    // Id 0 marks an action without an object, as the waits, sounds and delayed calls use.
    action->dwObjectId = object ? object->GetId() : 0;
    if (endEvent)
        action->endEvent = *endEvent;
    action->pfnStep = step;
    action->dwPeriod = period;
    action->bTimeBased = bTimeBased;
    // The copy stops at the size of the record's buffer, so a step struct has to fit in
    // TIMED_ACTION_DATA_SIZE or its tail is lost. The bytes are copied raw, which calls for
    // structs that can be copied that way.
    if (data && size > 0)
        std::memcpy(action->data, data, std::min(size, TIMED_ACTION_DATA_SIZE));
    // The message carries the record's address and not a copy, so every field is filled in before
    // it is posted.
    GetCore()->PostMessage(MODULE_ID_OBJECT, OBJECT_MSG_ADD_ACTION, ParamOf(action), 0);
    return action->id;
}

DWORD UIObject::GetMinActionPeriod() { return MIN_ACTION_PERIOD; }

uint64_t UIObject::AlphaPulse(GameObject* object, double step, int32_t count, DWORD period, double upper, double lower,
                              const ObjectEvent* endEvent)
{
    if (!object)
        return 0;
    const AlphaPulseStep data{step, upper, lower, count};
    // A period below the minimum is raised to it, so 10 becomes 30 while 50 stays 50. The minimum
    // comes from a virtual method, and a subclass that overrides it changes the starters that ask
    // for it.
    return StartAction(object, std::max(period, GetMinActionPeriod()), StepAlphaPulse, &data, sizeof data, endEvent);
}

uint64_t UIObject::RotateTo(GameObject* object, double step, double angle, DWORD period, const ObjectEvent* endEvent)
{
    if (!object)
        return 0;
    const TargetStep data{step, angle};
    return StartAction(object, std::max(period, GetMinActionPeriod()), StepRotateTo, &data, sizeof data, endEvent);
}

uint64_t UIObject::FadeTo(GameObject* object, double step, double alpha, DWORD period, const ObjectEvent* endEvent)
{
    if (!object || step == 0.0)
        return 0;
    const double current = object->GetAlpha();
    // With alpha at 0.2 and a target of 0.8, a step of -0.1 would move away from the target and is
    // refused, while 0.1 is accepted. When alpha already equals the target, neither test holds and
    // the action starts with a step of either sign.
    if ((current < alpha && step < 0) || (current > alpha && step > 0))
        return 0;
    const TargetStep data{step, alpha};
    return StartAction(object, std::max(period, GetMinActionPeriod()), StepFadeTo, &data, sizeof data, endEvent);
}

uint64_t UIObject::ShowOrHide(GameObject* object, BOOL show, const ObjectEvent* endEvent)
{
    if (!object)
        return 0;
    const ShowOrHideStep data{static_cast<BYTE>(show ? 1 : 0)};
    return StartAction(object, GetMinActionPeriod(), StepShowOrHide, &data, sizeof data, endEvent);
}

uint64_t UIObject::SlideTo(GameObject* object, int32_t x, int32_t y, double speed, double acceleration, double maxSpeed,
                           const ObjectEvent* endEvent)
{
    if (!object)
        return 0;
    const SlideStep data = MakeSlideStep(speed, acceleration, maxSpeed, x, y, nullptr);
    return StartAction(object, GetMinActionPeriod(), StepSlideTo, &data, sizeof data, endEvent);
}

uint64_t UIObject::SlideFollowing(GameObject* object, SlideTargetFunction target, double speed, double acceleration,
                                  double maxSpeed, const ObjectEvent* endEvent)
{
    if (!object || !target)
        return 0;
    // The zero coordinates are only placeholders, because the target function supplies the
    // position before each step.
    const SlideStep data = MakeSlideStep(speed, acceleration, maxSpeed, 0.0, 0.0, target);
    return StartAction(object, GetMinActionPeriod(), StepSlideTo, &data, sizeof data, endEvent);
}

uint64_t UIObject::Wait(DWORD ms, const ObjectEvent* endEvent)
{
    const WaitStep data{ms};
    // The wait is also the period, and it isn't raised to the minimum as the periods of the fades
    // and turns are.
    return StartAction(nullptr, ms, StepWait, &data, sizeof data, endEvent);
}

uint64_t UIObject::WaitClock(DWORD ms, const ObjectEvent* endEvent)
{
    // The clock is read here and not at the first step, so time spent in the queue counts towards
    // the wait. Called at 1000 with 500 ms, it ends once the clock has passed 1500.
    const WaitClockStep data{Now(), ms};
    return StartAction(nullptr, 0, StepWaitClock, &data, sizeof data, endEvent);
}

uint64_t UIObject::RepeatEvent(DWORD interval, int32_t count, const ObjectEvent* event)
{
    if (!event || interval == 0)
        return 0;
    // The target is looked up once, at the call, and becomes the action's object. An event whose
    // target doesn't exist yet is therefore refused and not kept for later.
    GameObject* target = FindObject(event->dwTargetId);
    if (!target)
        return 0;
    const RepeatEventStep data{interval, count, 0, *event};
    // The event travels in the step data, which delivers it at each interval. No completion event
    // is passed, so nothing further is sent when the repeats run out.
    return StartAction(target, interval, StepRepeatEvent, &data, sizeof data, nullptr);
}

uint64_t UIObject::AnimateFrames(PictureObject* picture, DWORD mode, int32_t count, DWORD startFrame, DWORD period,
                                 const ObjectEvent* endEvent)
{
    if (!picture)
        return 0;
    const Sprite* sprite = picture->GetSprite();
    int32_t limit = count;
    DWORD actionPeriod = GetMinActionPeriod();
    switch (mode) {
    case 0:
        // The limit is the playing time of all cycles: 3 cycles of 400 give 1200, and -1 gives 0.
        // The product is formed in 64 bits but stored in 32, so the whole time must fit in an
        // int32_t.
        limit = count == -1 ? 0 : static_cast<int32_t>(count * static_cast<int64_t>(sprite->GetTotalDuration()));
        break;
    // Adds up the durations of `count` frames from the sprite's current frame, not from
    // startFrame. With frame 2 showing and a count of 3, frames 2, 3 and 4 are summed. A count of
    // 0 or less leaves the limit at 0.
    case 1: {
        int64_t sum = 0;
        const uint32_t current = static_cast<uint32_t>(sprite->GetFrame());
        for (int32_t i = 0; i < count; ++i)
            sum += sprite->GetFrameDuration(current + static_cast<uint32_t>(i));
        limit = static_cast<int32_t>(sum);
        break;
    }
    case 2:
        break;
    default:
        // Only these modes use the caller's period, and they take it as given, without raising it
        // to the minimum.
        actionPeriod = period;
        break;
    }
    const AnimateFramesStep data{startFrame, mode, count, limit};
    // Modes 0 to 2 show the frame of the time since the start; 3 and 4 count their steps.
    return StartAction(picture, actionPeriod, StepAnimateFrames, &data, sizeof data, endEvent, mode <= 2);
}

uint64_t UIObject::PlaySoundAction(const char* name, int32_t plays, const ObjectEvent* endEvent)
{
    if (!name)
        return 0;
    PlaySoundStep data{};
    // The length must leave room for the terminator, which the zeroed struct supplies: 31 bytes
    // fit in the 32 and a longer name is refused, not cut.
    const size_t length = strnlen(name, sizeof data.name);
    if (length >= sizeof data.name)
        return 0;
    std::memcpy(data.name, name, length);
    data.plays = plays;
    // The event goes to the step with the sound and isn't the action's completion event, so the
    // end of the action alone doesn't send it.
    if (endEvent)
        data.event = *endEvent;
    return StartAction(nullptr, 0, StepPlaySound, &data, sizeof data, nullptr);
}

uint64_t UIObject::DeleteLater(GameObject* object, const ObjectEvent* endEvent)
{
    if (!object)
        return 0;
    return StartAction(object, GetMinActionPeriod(), StepDeleteLater, nullptr, 0, endEvent);
}

uint64_t UIObject::ResizeTo(GameObject* object, int32_t width, int32_t height, int32_t targetWidth,
                            int32_t targetHeight, int32_t widthStep, int32_t heightStep, const ObjectEvent* endEvent)
{
    if (!object)
        return 0;
    const ResizeStep data{width, height, targetWidth, targetHeight, widthStep, heightStep};
    return StartAction(object, GetMinActionPeriod(), StepResizeTo, &data, sizeof data, endEvent);
}

uint64_t UIObject::Flip(PictureObject* picture, int32_t step, int32_t endValue, const ImageRef& otherFace, DWORD period,
                        const ObjectEvent* endEvent)
{
    if (!picture)
        return 0;
    // The width is read at the call, not at the first step.
    const FlipStep data{otherFace, step, endValue, 0, static_cast<int32_t>(picture->GetWidth()), 0};
    return StartAction(picture, std::max(period, GetMinActionPeriod()), StepFlip, &data, sizeof data, endEvent);
}

uint64_t UIObject::CallLater(CallLaterFunction function, const void* data, DWORD size)
{
    // The step data holds no more than CALL_LATER_MAX_DATA bytes after the function.
    if (!function || size > CALL_LATER_MAX_DATA || (size > 0 && !data))
        return 0;
    // The whole struct is copied into the record, so it is zeroed first and bytes beyond `size`
    // reach it as 0. The caller's data may go away as soon as this returns.
    CallLaterStep step{};
    step.function = function;
    step.size = size;
    if (size > 0)
        std::memcpy(step.data, data, size);
    return StartAction(nullptr, GetMinActionPeriod(), StepCallLater, &step, sizeof step, nullptr);
}
