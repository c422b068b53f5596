/*
 * Holds an integer and shows it as bitmap text. Each change of the value goes through UpdateText,
 * which rebuilds the whole string and hands it to SetText. CountTo starts a timed action whose
 * callback, StepCount, moves the value toward the target and ends the action on reaching it.
 */
#include "engine/objects/NumberText.h"

#include "engine/objects/WidgetSupport.h"

#include <cstdio>
#include <cstdlib>

namespace {

struct CountStep {
    int32_t target;
    int32_t step;
};

// Returns 1 to end the action, 0 to be called again. From 0 to 10 by 4 the value goes 4, 8, then
// 10, since the last distance of 2 is within one step.
DWORD StepCount(GameObject* object, void* data, GameCore*, DWORD)
{
    auto* number = dynamic_cast<NumberText*>(object);
    if (!number)
        return 1;
    const auto* count = static_cast<const CountStep*>(data);
    // Taken in 64 bits, because two int32 values can lie further apart than an int32 can hold.
    const int64_t distance = static_cast<int64_t>(count->target) - number->GetValue();
    if (std::llabs(distance) <= count->step) {
        number->SetValue(count->target);
        return 1;
    }
    number->AddValue(distance > 0 ? count->step : -count->step);
    return 0;
}

} // namespace

void NumberText::CreateDigits(const char* name, DWORD style)
{
    const ImageRef first = GetImageRef(name, 0);
    const int32_t width = first.record ? first.record->width : 0;
    const int32_t height = first.record ? first.record->height : 0;
    Create(2 * width, height, style);
    char digit[2] = {0, 0};
    for (int32_t i = 0; i < 10; ++i) {
        digit[0] = static_cast<char>('0' + i);
        const ImageRef ref = GetImageRef(name, i);
        SetGlyph(digit, &ref);
    }
}

int32_t NumberText::GetValue() { return m_nValue; }

void NumberText::SetValue(int32_t value)
{
    m_nValue = value;
    UpdateText();
}

void NumberText::SetSuffix(const char* text)
{
    m_suffix = text ? text : "";
    SetStyleFlags(GetStyle() | BITMAP_TEXT_SUFFIX);
}

void NumberText::ClearSuffix()
{
    SetStyleFlags(GetStyle() & ~BITMAP_TEXT_SUFFIX);
    UpdateText();
}

void NumberText::AddValue(int32_t delta)
{
    // Unsigned addition wraps at the ends of the range, where signed overflow would be undefined.
    m_nValue = static_cast<int32_t>(static_cast<uint32_t>(m_nValue) + static_cast<uint32_t>(delta));
    UpdateText();
}

void NumberText::UpdateText()
{
    char number[16];
    std::snprintf(number, sizeof number, "%d", m_nValue);
    std::string text = number;
    if (GetStyle() & BITMAP_TEXT_SUFFIX)
        text += m_suffix;
    SetText(text.c_str());
}

uint64_t NumberText::CountTo(int32_t target, int32_t step, DWORD period, const ObjectEvent* endEvent)
{
    // INT32_MIN has no positive int32 counterpart, so it becomes INT32_MAX.
    const int32_t magnitude = step == 0 ? 1 : (step == INT32_MIN ? INT32_MAX : std::abs(step));
    const CountStep data{target, magnitude};
    return StartAction(this, period == 0 ? GetMinActionPeriod() : period, StepCount, &data, sizeof data, endEvent);
}

void NumberText::StopCounting() { StopObjectActions(GetId()); }
