#include "framework/panels/SkinPopupMenu.h"

#include <cstring>

#include "engine/objects/CanvasObject.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/WidgetMath.h"
#include "framework/panels/SkinMenuItem.h"

namespace {

// Items follow the menu's moves, shows, hides and refreshes.
constexpr DWORD LINK_MENU_ITEM = 0x198020;
constexpr COLORREF ITEM_FILL = 0xFFFFFF;
constexpr double ITEM_DEPTH = 0.01;
// param1 of the hide that the focus-loss binding delivers.
constexpr EngineParam FOCUS_LOSS_MARK = 1;

} // namespace

void CSkinPopupMenu::Create(int nItemWidth, int nItemHeight, int nFontSize, COLORREF crBack)
{
    m_nItemWidth = nItemWidth;
    m_nItemHeight = nItemHeight;
    m_nFontSize = nFontSize;
    if (CanvasObject* pCanvas = CreateCanvas(nItemWidth, nItemHeight, crBack))
        SetTarget(pCanvas, LINK_PART);
    AddFlags(OBJECT_FLAG_FOCUSABLE);
    BindEvent(EVENT_FOCUS_LOST, GetId(), EVENT_HIDE, FOCUS_LOSS_MARK, 0);
    BringToTop();
}

DWORD CSkinPopupMenu::OnEvent(const ObjectEvent& event)
{
    if (event.dwEventId == EVENT_HIDE && event.param1 == FOCUS_LOSS_MARK && HasFocusWithin())
        return 1;
    return Control::OnEvent(event);
}

CSkinMenuItem* CSkinPopupMenu::AddItem(LPCSTR lpszText, const ObjectEvent* pClick, COLORREF crText, DWORD, BOOL bBold)
{
    auto* pItem = new CSkinMenuItem;
    AddToScene(pItem);
    if (!pItem->IsRegistered()) {
        delete pItem;
        return nullptr;
    }
    pItem->Create(lpszText, m_nItemWidth, m_nItemHeight, m_nFontSize, ITEM_FILL, 0, pClick);
    pItem->SetDepth(GetDepth() + ITEM_DEPTH);
    pItem->SetBold(bBold);
    pItem->SetTextColor(crText);
    AddChild(pItem, LINK_MENU_ITEM);
    if (!m_pFirst) {
        m_pFirst = pItem;
    } else {
        CSkinMenuItem* pLast = m_pFirst;
        while (pLast->GetNext())
            pLast = pLast->GetNext();
        pLast->SetNext(pItem);
    }
    Layout();
    return pItem;
}

int CSkinPopupMenu::AddSeparator()
{
    CSkinMenuItem* pLast = m_pFirst;
    if (!pLast)
        return 0;
    while (pLast->GetNext())
        pLast = pLast->GetNext();
    pLast->SetSeparator(TRUE);
    return 1;
}

void CSkinPopupMenu::EnableItem(DWORD dwTargetId, DWORD dwMessageId, BOOL bEnable)
{
    for (CSkinMenuItem* pItem = m_pFirst; pItem; pItem = pItem->GetNext()) {
        const ObjectEvent& click = pItem->GetClickEvent();
        if (click.dwTargetId == dwTargetId && click.dwEventId == dwMessageId)
            pItem->Enable(bEnable);
    }
}

int CSkinPopupMenu::GetItemCount() const
{
    int nCount = 0;
    for (CSkinMenuItem* pItem = m_pFirst; pItem; pItem = pItem->GetNext())
        ++nCount;
    return nCount;
}

void CSkinPopupMenu::Layout()
{
    if (!m_pFirst) {
        Hide();
        return;
    }
    GameObject* pTarget = GetTarget();
    const int nWidth = m_nItemWidth + 2 * m_nBorder;
    const int nHeight = m_nItemHeight * GetItemCount() + 2 * m_nBorder;
    if (auto* pCanvas = dynamic_cast<CanvasObject*>(pTarget)) {
        pCanvas->RenewBuffer(nWidth, nHeight);
        pCanvas->Resize(nWidth, nHeight);
        pCanvas->Clear();
        pCanvas->DrawBorder(0, 1);
    }
    const int x = WholePart(pTarget->GetLeft() + (m_nItemWidth + 1) / 2 + m_nBorder);
    int y = WholePart(pTarget->GetTop() + (m_nItemHeight + 1) / 2 + m_nBorder);
    for (CSkinMenuItem* pItem = m_pFirst; pItem; pItem = pItem->GetNext()) {
        pItem->MoveTo(x, y);
        pItem->Refresh();
        y += m_nItemHeight;
    }
}

CSkinMenuItem* CSkinPopupMenu::GetItem(int nIndex)
{
    if (nIndex < 0)
        return nullptr;
    CSkinMenuItem* pItem = m_pFirst;
    for (int i = 0; pItem && i < nIndex; ++i)
        pItem = pItem->GetNext();
    return pItem;
}

CSkinMenuItem* CSkinPopupMenu::FindItem(LPCSTR lpszText)
{
    if (!lpszText)
        return nullptr;
    for (CSkinMenuItem* pItem = m_pFirst; pItem; pItem = pItem->GetNext())
        if (std::strcmp(pItem->Caption().c_str(), lpszText) == 0)
            return pItem;
    return nullptr;
}

void CSkinPopupMenu::SetItemBackColours(COLORREF crNormal, COLORREF crHover, COLORREF crPressed)
{
    for (CSkinMenuItem* pItem = m_pFirst; pItem; pItem = pItem->GetNext()) {
        pItem->SetBackColours(crNormal, crHover, crPressed);
        pItem->Draw(TEXT_BUTTON_NORMAL);
    }
}

void CSkinPopupMenu::SetBorderColour(COLORREF crBorder)
{
    if (auto* pCanvas = dynamic_cast<CanvasObject*>(GetTarget())) {
        pCanvas->DrawBorder(crBorder, 1);
        pCanvas->Refresh();
    }
}

void CSkinPopupMenu::SetSeparatorColours(COLORREF crDark, COLORREF crLight)
{
    for (CSkinMenuItem* pItem = m_pFirst; pItem; pItem = pItem->GetNext()) {
        pItem->SetSeparatorColours(crDark, crLight);
        pItem->Draw(TEXT_BUTTON_NORMAL);
    }
}

void CSkinPopupMenu::SetItemMargin(int nMargin)
{
    for (CSkinMenuItem* pItem = m_pFirst; pItem; pItem = pItem->GetNext()) {
        pItem->SetMargin(nMargin);
        pItem->Draw(TEXT_BUTTON_NORMAL);
    }
}

void CSkinPopupMenu::CentreItemTexts()
{
    for (CSkinMenuItem* pItem = m_pFirst; pItem; pItem = pItem->GetNext()) {
        const double dText = m_nFontSize * static_cast<double>(pItem->Caption().size()) * 0.5;
        pItem->SetTextIndent(WholePart((m_nItemWidth - dText) * 0.5));
        pItem->Draw(TEXT_BUTTON_NORMAL);
    }
}
