#include "framework/panels/DropList.h"

#include "engine/objects/MenuItem.h"

void CDropList::RemoveItem(const char* lpszText)
{
    if (MenuItem* pItem = FindItem(lpszText); pItem && UnlinkItem(pItem)) {
        RemoveChild(pItem->GetId());
        DeleteObject(pItem, FALSE);
    }
    Layout();
}
