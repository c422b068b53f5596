#pragma once

#include "engine/objects/Control.h"

class CanvasObject;
class MenuItem;

// A vertical list of menu items on a framed background canvas (the target). It hides itself
// when the keyboard focus leaves it; showing it (place, show, focus) is the owner's work.
// The items belong to the object module like every object; the menu only links them.
class PopupMenu : public Control {
public:
    PopupMenu() = default;
    ~PopupMenu() override = default;

    // A hide from the focus-loss binding while the focus is still within the menu (it moved
    // between the menu and its parts) is ignored; everything else goes to the base.
    DWORD OnEvent(const ObjectEvent& event) override;

    //---- Own operations, in slot order ----

    // The background canvas of one item's size; the menu becomes focusable and hides on
    // losing the focus.
    virtual void Create(int32_t itemWidth, int32_t itemHeight, int32_t fontSize, COLORREF key);
    // A new item at the end of the list; `event` may be null; `extra` is not used here.
    // Null when no item could be made.
    virtual MenuItem* AddItem(const char* text, const ObjectEvent* event, COLORREF color, DWORD extra);
    // Control::Enable(flag) on every item whose first click binding has that target and
    // message id.
    virtual void EnableItemsByBinding(DWORD targetId, DWORD messageId, BOOL flag);
    // Sizes the background for the items and stacks them; hides a menu without items.
    virtual void Layout();
    // Null at or past the count.
    virtual MenuItem* GetItem(int32_t index);
    // The first item whose caption equals the text byte for byte, or null.
    virtual MenuItem* FindItem(const char* text);

    //---- Plain members ----

    int32_t GetMargin() const { return m_nMargin; }

protected:
    // Takes the item out of the list of items (not out of the children); FALSE when it is
    // not in the list.
    BOOL UnlinkItem(MenuItem* item);

    void* m_pReserved = nullptr; // left for subclasses

private:
    int32_t m_nItemWidth = 0;
    int32_t m_nItemHeight = 0;
    int32_t m_nFontSize = 12;
    int32_t m_nMargin = 2;
    MenuItem* m_pFirst = nullptr;
};
