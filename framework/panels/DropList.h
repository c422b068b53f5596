#pragma once
// CDropList: the drop-down list of CDropCombo. The engine's popup menu that can also remove
// an item by its caption.

#include "engine/objects/PopupMenu.h"

class CDropList : public PopupMenu {
public:
    CDropList() = default;
    ~CDropList() override = default;

    //---- Own operations, in slot order ----

    // Unlinks and deletes the first item whose caption equals the text byte for byte, then
    // lays the list out again, found or not.
    virtual void RemoveItem(const char* lpszText);
};
