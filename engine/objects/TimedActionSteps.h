/*
 * Defines the records that carry a timed action's settings and progress from step to step, and the
 * functions that read them. A starter's record is copied into the action, and the step function
 * gets the address of that copy, so it can write progress back. Because the copy is raw bytes, a
 * record must be trivially copyable and fit the size and alignment of the action's data.
 */
#pragma once

#include "engine/core/ObjectEvent.h"
#include "engine/modules/paint/ImageRef.h"
#include "engine/objects/TimedAction.h"
#include "engine/objects/UIObject.h"

#include <type_traits>

// The step data and step functions of the timed-action starters of UIObject. Each data
// record is copied whole into a TimedAction's step data.

struct AlphaPulseStep {
    // Its sign is the direction; StepAlphaPulse flips it at either bound.
    double step;
    double upper;
    double lower;
    // Turns at the upper bound still to come.
    int32_t count;
};

struct TargetStep { // RotateTo (degrees) and FadeTo (alpha)
    double step;
    double target;
};

struct ShowOrHideStep {
    BYTE show;
};

struct SlideStep {
    double speed;
    double acceleration;
    // Applied only while acceleration is positive.
    double maxSpeed;
    double x;
    double y;
    SlideTargetFunction follow; // null: the target stays (x, y)
};

struct WaitStep {
    DWORD ms;
};

struct WaitClockStep {
    // A reading of the core's clock.
    DWORD start;
    DWORD ms;
};

struct RepeatEventStep {
    DWORD interval;
    // 0 or less repeats without end.
    int32_t count;
    DWORD delivered;
    ObjectEvent event;
};

struct AnimateFramesStep {
    DWORD startFrame;
    DWORD mode;
    // The frame that mode 3 shows.
    int32_t count;
    // Milliseconds in modes 0 to 2, where 0 means no end; steps in mode 4.
    int32_t limit;
};

struct PlaySoundStep {
    // Held in the record itself, so the step needs no pointer to the caller's string; room for 31
    // bytes and the terminator.
    char name[32];
    int32_t plays;
    ObjectEvent event;
};

struct ResizeStep {
    // The size this action last set; StepResizeTo compares it with the object's own.
    int32_t width;
    int32_t height;
    int32_t targetWidth;
    int32_t targetHeight;
    int32_t widthStep;
    int32_t heightStep;
};

struct FlipStep {
    // The face not on show; it changes places with the picture's image.
    ImageRef otherFace;
    int32_t step;
    int32_t endValue;
    // Nonzero while the other face is shown.
    DWORD swapped;
    int32_t startWidth;
    // The current angle in degrees; the action ends when it reaches endValue.
    int32_t counter;
};

struct CallLaterStep {
    CallLaterFunction function;
    DWORD size;
    // Handed to the function by address and without the size, so the function must know the
    // layout.
    BYTE data[CALL_LATER_MAX_DATA];
};

template <typename T>
constexpr bool FitsStepData = sizeof(T) <= TIMED_ACTION_DATA_SIZE && alignof(T) <= 8 && std::is_trivially_copyable_v<T>;
static_assert(FitsStepData<AlphaPulseStep> && FitsStepData<TargetStep> && FitsStepData<SlideStep> &&
              FitsStepData<RepeatEventStep> && FitsStepData<AnimateFramesStep> && FitsStepData<PlaySoundStep> &&
              FitsStepData<ResizeStep> && FitsStepData<FlipStep> && FitsStepData<CallLaterStep>);

DWORD StepAlphaPulse(GameObject* object, void* data, GameCore* core, DWORD elapsed);
DWORD StepRotateTo(GameObject* object, void* data, GameCore* core, DWORD elapsed);
DWORD StepFadeTo(GameObject* object, void* data, GameCore* core, DWORD elapsed);
DWORD StepShowOrHide(GameObject* object, void* data, GameCore* core, DWORD elapsed);
DWORD StepSlideTo(GameObject* object, void* data, GameCore* core, DWORD elapsed);
DWORD StepWait(GameObject* object, void* data, GameCore* core, DWORD elapsed);
DWORD StepWaitClock(GameObject* object, void* data, GameCore* core, DWORD elapsed);
DWORD StepRepeatEvent(GameObject* object, void* data, GameCore* core, DWORD elapsed);
DWORD StepAnimateFrames(GameObject* object, void* data, GameCore* core, DWORD elapsed);
DWORD StepPlaySound(GameObject* object, void* data, GameCore* core, DWORD elapsed);
DWORD StepDeleteLater(GameObject* object, void* data, GameCore* core, DWORD elapsed);
DWORD StepResizeTo(GameObject* object, void* data, GameCore* core, DWORD elapsed);
DWORD StepFlip(GameObject* object, void* data, GameCore* core, DWORD elapsed);
DWORD StepCallLater(GameObject* object, void* data, GameCore* core, DWORD elapsed);
