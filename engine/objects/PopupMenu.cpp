/*
 * Runs a menu as a singly linked list of items stacked on a background canvas. Create must come
 * first, since it stores the item size and makes the canvas that Layout sizes and measures from.
 * AddItem registers an item, links it as a child and at the list's end, then lays the menu out
 * again. The focus-loss binding sends the menu a marked hide, which OnEvent filters.
 */
#include "engine/objects/PopupMenu.h"

#include "engine/objects/CanvasObject.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/MenuItem.h"

#include <cstring>

namespace {

// Follows moves, depth, refreshes, shown and hidden with the menu.
constexpr DWORD LINK_MENU_ITEM = LINK_HIDE | LINK_SHOW | LINK_POSITION | LINK_DEPTH | LINK_REFRESH;
constexpr COLORREF MENU_ITEM_KEY = 0xFFFFFF;
// param1 of the hide that the focus-loss binding delivers.
constexpr EngineParam FOCUS_LOSS_MARK = 1;

} // namespace

void PopupMenu::Create(int32_t itemWidth, int32_t itemHeight, int32_t fontSize, COLORREF key)
{
    m_nItemWidth = itemWidth;
    m_nItemHeight = itemHeight;
    m_nFontSize = fontSize;
    if (CanvasObject* background = CreateCanvas(itemWidth, itemHeight, key))
        SetTarget(background, LINK_PART);
    // On the background, where the focus search reads a control's flags; the focus-loss
    // binding reaches it through its link, so the focus also moves between the menu and its
    // background: that loss is marked and ignored while the focus stays within the menu.
    AddFlags(OBJECT_FLAG_FOCUSABLE);
    BindEvent(EVENT_FOCUS_LOST, GetId(), EVENT_HIDE, FOCUS_LOSS_MARK, 0);
    BringToTop();
}

DWORD PopupMenu::OnEvent(const ObjectEvent& event)
{
    // Only the marked hide is swallowed; a plain hide reaches the base even while the menu has the
    // focus.
    if (event.dwEventId == EVENT_HIDE && event.param1 == FOCUS_LOSS_MARK && HasFocusWithin())
        return 1;
    return Control::OnEvent(event);
}

MenuItem* PopupMenu::AddItem(const char* text, const ObjectEvent* event, COLORREF color, DWORD)
{
    auto* item = new MenuItem;
    AddToScene(item);
    // An item that was not registered has no owner, so it is deleted here.
    if (!item->IsRegistered()) {
        delete item;
        return nullptr;
    }
    item->Create(text, m_nItemWidth, m_nItemHeight, m_nFontSize, MENU_ITEM_KEY, 0, event);
    // Just above the menu, so that the background does not cover the item.
    item->SetDepth(GetDepth() + 0.01);
    item->SetTextColor(color);
    AddChild(item, LINK_MENU_ITEM);
    if (!m_pFirst) {
        m_pFirst = item;
    } else {
        MenuItem* last = m_pFirst;
        while (last->GetNext())
            last = last->GetNext();
        last->SetNext(item);
    }
    Layout();
    return item;
}

void PopupMenu::EnableItemsByBinding(DWORD targetId, DWORD messageId, BOOL flag)
{
    for (MenuItem* item = m_pFirst; item; item = item->GetNext()) {
        // An item without a click binding is left as it is.
        const ObjectEvent* binding = item->FindEventBinding(EVENT_LCLICK);
        if (binding && binding->dwTargetId == targetId && binding->dwEventId == messageId)
            item->Enable(flag);
    }
}

void PopupMenu::Layout()
{
    if (!m_pFirst) {
        Hide();
        return;
    }
    int32_t count = 0;
    for (MenuItem* item = m_pFirst; item; item = item->GetNext())
        ++count;
    GameObject* background = GetTarget();
    // Three items of 100 by 20 with a margin of 2 need a canvas of 104 by 64.
    const int32_t width = m_nItemWidth + 2 * m_nMargin;
    const int32_t height = m_nItemHeight * count + 2 * m_nMargin;
    if (auto* canvas = dynamic_cast<CanvasObject*>(background)) {
        // The buffer is renewed and cleared before the border is drawn, or the border would be
        // lost.
        canvas->RenewBuffer(width, height);
        canvas->Resize(width, height);
        canvas->Clear();
        canvas->DrawBorder(0, 1);
    }
    // MoveTo takes an item's centre, hence the half sizes. For those three items x is left + 52
    // and y is top + 12, 32 and 52. The corner is read after the canvas has its new size.
    const double x = background->GetLeft() + (m_nItemWidth + 1) / 2 + m_nMargin;
    double y = background->GetTop() + (m_nItemHeight + 1) / 2 + m_nMargin;
    for (MenuItem* item = m_pFirst; item; item = item->GetNext()) {
        item->MoveTo(x, y);
        item->Refresh();
        y += m_nItemHeight;
    }
}

// The item's own link is cleared, so that adding it to a list again does not drag its old
// followers along. The remaining items keep their places until the next Layout.
BOOL PopupMenu::UnlinkItem(MenuItem* item)
{
    if (!item)
        return FALSE;
    if (m_pFirst == item) {
        m_pFirst = item->GetNext();
        item->SetNext(nullptr);
        return TRUE;
    }
    for (MenuItem* e = m_pFirst; e; e = e->GetNext()) {
        if (e->GetNext() == item) {
            e->SetNext(item->GetNext());
            item->SetNext(nullptr);
            return TRUE;
        }
    }
    return FALSE;
}

MenuItem* PopupMenu::GetItem(int32_t index)
{
    if (index < 0)
        return nullptr;
    MenuItem* item = m_pFirst;
    // Stops at the end of the list as well, so an index past it gives null.
    for (int32_t i = 0; item && i < index; ++i)
        item = item->GetNext();
    return item;
}

MenuItem* PopupMenu::FindItem(const char* text)
{
    if (!text)
        return nullptr;
    for (MenuItem* item = m_pFirst; item; item = item->GetNext())
        if (std::strcmp(item->Caption().c_str(), text) == 0)
            return item;
    return nullptr;
}
