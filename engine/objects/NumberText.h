#pragma once

#include "engine/objects/BitmapText.h"

#include <string>

// Bitmap text that shows an integer, optionally followed by a suffix, and can count to a
// target value over time.
class NumberText : public BitmapText {
public:
    NumberText() = default;
    ~NumberText() override = default;

    //---- Own operations, in slot order ----

    // Cells twice the image's frame width and its frame height; "0" to "9" are frames 0 to 9.
    virtual void CreateDigits(const char* name, DWORD style);
    virtual int32_t GetValue();
    virtual void SetValue(int32_t value);
    // Shows the suffix from the next update of the text on; does not redraw.
    virtual void SetSuffix(const char* text);
    // Hides the suffix (it stays stored) and redraws.
    virtual void ClearSuffix();
    virtual void AddValue(int32_t delta);
    virtual void UpdateText();
    // Counts by |step| (1 for 0) every period (the shortest for 0) until the target is
    // reached, then sends `endEvent` (may be null). The action id, 0 when none was made.
    virtual uint64_t CountTo(int32_t target, int32_t step, DWORD period, const ObjectEvent* endEvent);
    virtual void StopCounting();

private:
    int32_t m_nValue = 0;
    std::string m_suffix;
};
