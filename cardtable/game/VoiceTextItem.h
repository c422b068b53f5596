#pragma once
// CVoiceTextItem: one voice phrase of the voice box, its caption drawn from the left.

#include "engine/objects/MenuItem.h"

class CVoiceTextItem : public MenuItem {
public:
    // Normal, hover (bold, tinted, framed), pressed (inverted) or disabled, the caption at (0, 3).
    void Draw(DWORD state) override;
};
