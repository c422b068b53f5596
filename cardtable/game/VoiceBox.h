#pragma once
// CVoiceBox: the picker of voice phrases. A framed column of phrase items on its canvas (the
// target), on the top layer; it binds no events of its own, its items carry the clicks.

#include <cstdint>

#include "engine/objects/PopupMenu.h"

class CVoiceTextItem;

class CVoiceBox : public PopupMenu {
public:
    void Create(int32_t itemWidth, int32_t itemHeight, int32_t fontSize, COLORREF key) override;
    // A new phrase at the end; `event` may be null; null when no item could be made.
    MenuItem* AddItem(const char* text, const ObjectEvent* event, COLORREF color, DWORD extra) override;
    // Frames the canvas for the items and stacks them; hides a box without items.
    void Layout() override;
    // The box's own items; null at or past the count.
    MenuItem* GetItem(int32_t index) override;

    int GetItemCount() const;

private:
    int32_t m_nItemWidth = 0;
    int32_t m_nItemHeight = 0;
    int32_t m_nFontSize = 12;
    CVoiceTextItem* m_pFirst = nullptr;
};
