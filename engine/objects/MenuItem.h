#pragma once

#include "engine/objects/TextButton.h"

// A text button painted as one line of a popup menu, linked to the menu's next item.
class MenuItem : public TextButton {
public:
    MenuItem() = default;
    ~MenuItem() override = default;

    // Normal, hover (bold, tinted, framed), pressed (inverted in place) or disabled (faded).
    void Draw(DWORD state) override;

    //---- Plain members ----

    // The next item of the menu, or null for the last; set by PopupMenu::AddItem.
    MenuItem* GetNext() const { return m_pNext; }
    void SetNext(MenuItem* next) { m_pNext = next; }

private:
    MenuItem* m_pNext = nullptr;
};
