#include "framework/panels/MatchListView.h"

#include <string>

#include "engine/objects/CanvasObject.h"
#include "engine/objects/MenuItem.h"
#include "engine/objects/ObjectFlags.h"
#include "framework/app/GameApp.h"
#include "framework/connection/GameConnection.h"
#include "framework/panels/MatchListBlock.h"
#include "framework/panels/PlayerActions.h"
#include "platform/afx/WinApp.h"

namespace {

constexpr int MENU_WIDTH = 102;
constexpr int MENU_HEIGHT = 92;
constexpr COLORREF MENU_KEY = 0xFFFFFF;
constexpr COLORREF MENU_BORDER = 0xE7BFC8;
constexpr int ITEM_WIDTH = 100;
constexpr int ITEM_HEIGHT = 30;
constexpr int ITEM_FIRST = 16;
constexpr int MENU_RIGHT_GAP = 20;
constexpr int LIST_FONT_SIZE = 12;
constexpr LPCSTR LIST_FACE = "宋体";

} // namespace

void CMatchListView::BuildPopupMenu()
{
    if (m_pMenu)
        return;
    m_pMenu = CreateCanvas(MENU_WIDTH, MENU_HEIGHT, MENU_KEY);
    if (!m_pMenu)
        return;
    m_pMenu->DrawBorder(MENU_BORDER, 1);
    m_pMenu->SetDepth(GetDepth() + 100);
    const struct {
        LPCSTR lpszText;
        DWORD dwEvent;
        LPCSTR lpszName;
    } items[] = {
        {"查看详细", EVENT_MATCH_MENU_DETAILS, nullptr},
        {"呼叫玩家", EVENT_MATCH_MENU_CALL, "BTN_MATCH_LIST_POPMENU_CALLPLAYER"},
        {"复制玩家名", EVENT_MATCH_MENU_COPY, nullptr},
    };
    double y = m_pMenu->GetTop() + ITEM_FIRST;
    for (const auto& item : items) {
        auto* pItem = new MenuItem;
        AddToScene(pItem);
        const ObjectEvent click{GetId(), item.dwEvent, 0, 0};
        pItem->Create(item.lpszText, ITEM_WIDTH, ITEM_HEIGHT, 12, 0xFFFFFF, 0, &click);
        if (item.lpszName)
            pItem->SetName(item.lpszName);
        pItem->MoveTo(m_pMenu->GetX(), y);
        pItem->SetDepth(m_pMenu->GetDepth() + 0.001);
        m_pMenu->AddChild(pItem, LINK_PART);
        if (item.dwEvent == EVENT_MATCH_MENU_CALL)
            m_pCallItem = pItem;
        y += ITEM_HEIGHT;
    }
    m_pMenu->Hide();
    m_pSelected = nullptr;
}

void CMatchListView::ResetTextStyle()
{
    m_crText = 0;
    if (m_nFontSize != LIST_FONT_SIZE || std::string(GetFaceName()) != LIST_FACE || m_dwStyleFlags != 0) {
        SetFaceName(LIST_FACE);
        m_nFontSize = LIST_FONT_SIZE;
        m_dwStyleFlags = 0; // weight 400, not italic, not underlined
    }
}

void CMatchListView::SelectRow(CMatchListBlock* pRow)
{
    if (pRow == m_pSelected)
        return;
    if (m_pSelected)
        m_pSelected->SetHighlight(FALSE);
    if (pRow)
        pRow->SetHighlight(TRUE);
    m_pSelected = pRow;
    PlaySound("SndSelectBlock", 1, nullptr);
}

void CMatchListView::ShowPopupMenu(BOOL bShow)
{
    if (!m_pMenu)
        return;
    if (!bShow || !m_pSelected) {
        m_pMenu->Hide();
        m_pMenu->Refresh();
        return;
    }
    m_pMenu->MoveTo(GetRight() - m_pMenu->GetWidth() / 2 - MENU_RIGHT_GAP, m_pSelected->GetY());
    m_pMenu->Show();
    m_pMenu->Refresh();
    CGameApp* pApp = CGameApp::Current();
    if (m_pCallItem)
        m_pCallItem->Enable(pApp && pApp->GetUserChair(m_pSelected->GetUserID()) != -1);
}

void CMatchListView::RequestDetails(int nUserID)
{
    CGameApp* pApp = CGameApp::Current();
    if (CGameConnection* pConnection = pApp ? pApp->GetConnection() : nullptr)
        pConnection->RequestUserDetail(nUserID);
}

DWORD CMatchListView::OnEvent(const ObjectEvent& event)
{
    // The rows' events name the row by its object id; a row gone since is no row.
    auto* pRow = event.dwEventId >= EVENT_MATCH_ROW_PICK && event.dwEventId <= EVENT_MATCH_ROW_LEAVE
                     ? dynamic_cast<CMatchListBlock*>(FindObject(static_cast<DWORD>(event.param1)))
                     : nullptr;
    switch (event.dwEventId) {
    case EVENT_MATCH_ROW_PICK:
        SelectRow(pRow);
        ShowPopupMenu(FALSE);
        if (m_pSelected)
            RequestDetails(m_pSelected->GetUserID());
        return 1;
    case EVENT_MATCH_ROW_MENU:
        SelectRow(pRow);
        ShowPopupMenu(TRUE);
        return 1;
    case EVENT_MATCH_MENU_COPY:
        if (m_pSelected)
            CopyPlayerName(m_pSelected->GetPlayerName());
        ShowPopupMenu(FALSE);
        return 1;
    case EVENT_MATCH_MENU_HIDE:
        ShowPopupMenu(FALSE);
        return 1;
    case EVENT_MATCH_MENU_DETAILS:
        ShowPopupMenu(FALSE);
        if (m_pSelected)
            RequestDetails(m_pSelected->GetUserID());
        return 1;
    case EVENT_MATCH_MENU_CALL:
        if (m_pSelected)
            CallSeatedPlayer(m_pSelected->GetUserID());
        ShowPopupMenu(FALSE);
        return 1;
    case EVENT_MATCH_ROW_ENTER:
    case EVENT_MATCH_ROW_LEAVE:
        if (pRow)
            pRow->SetHighlight(event.dwEventId == EVENT_MATCH_ROW_ENTER);
        return 1;
    default:
        return RichTextBox::OnEvent(event);
    }
}

void CMatchListView::Clear()
{
    RichTextBox::Clear();
    m_pSelected = nullptr;
}
