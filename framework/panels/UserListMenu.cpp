// The row menu of the user list and what its items do.

#include "engine/objects/CanvasObject.h"
#include "engine/util/FormatText.h"
#include "framework/app/GameApp.h"
#include "framework/app/MarkupText.h"
#include "framework/connection/GameConnection.h"
#include "framework/panels/InputBar.h"
#include "framework/panels/PlayerActions.h"
#include "framework/panels/SceneHost.h"
#include "framework/panels/SkinMenuItem.h"
#include "framework/panels/SkinPopupMenu.h"
#include "framework/panels/UserListBlock.h"
#include "platform/afx/Wnd.h"

namespace {

constexpr int MENU_ITEM_WIDTH = 162;
constexpr int MENU_ITEM_HEIGHT = 30;
constexpr int MENU_FONT = 12;
constexpr COLORREF MENU_BACK = 0xF0F0F0;
constexpr double MENU_DEPTH = 100.0;
constexpr COLORREF WATCH_LINE_COLOUR = 2906200;
constexpr int MENU_ICON_HEIGHT = 30;

const struct {
    const char* lpszText;
    DWORD dwCommand;
    BOOL bBold;
    bool bSeparator;
} kMenuItems[] = {
    {"", EVENT_ROW_INFO_LINE, FALSE, true},    {"查看详细", EVENT_ROW_DETAILS, TRUE, true},
    {"", EVENT_ROW_INFO_LINE, FALSE, false},   {"", EVENT_ROW_INFO_LINE, FALSE, false},
    {"", EVENT_ROW_INFO_LINE, FALSE, true},    {"允许旁观看牌", EVENT_ROW_WATCH, TRUE, false},
    {"呼叫玩家", EVENT_ROW_CALL, TRUE, false}, {"复制玩家名", EVENT_ROW_COPY_NAME, TRUE, false},
};

constexpr const char* ALLOW_WATCH = "允许旁观看牌";
constexpr const char* FORBID_WATCH = "禁止旁观看牌";

} // namespace

void CUserListBlock::CreateMenu()
{
    m_pMenu = new CSkinPopupMenu;
    AddToScene(m_pMenu);
    if (!m_pMenu->IsRegistered()) {
        delete m_pMenu;
        m_pMenu = nullptr;
        return;
    }
    m_pMenu->Create(MENU_ITEM_WIDTH, MENU_ITEM_HEIGHT, MENU_FONT, MENU_BACK);
    m_pMenu->AddFlags(OBJECT_FLAG_FOCUSABLE);
    m_pMenu->SetDepth(GetDepth() + MENU_DEPTH);
    for (const auto& item : kMenuItems) {
        const ObjectEvent click{GetId(), item.dwCommand, 0, 0};
        m_pMenu->AddItem(item.lpszText, &click, 0, 0, item.bBold);
        if (item.bSeparator)
            m_pMenu->AddSeparator();
    }
    m_pMenu->Hide();
    m_nMenuRow = -1;
}

bool CUserListBlock::IsMenuShown() { return m_pMenu && m_pMenu->IsShown(); }

void CUserListBlock::HideMenu() { ShowMenu(FALSE, 0, 0); }

void CUserListBlock::ShowMenu(BOOL bShow, int x, int y)
{
    CGameApp* pApp = CGameApp::Current();
    if (!m_pMenu || !pApp)
        return;
    if (!bShow) {
        m_pMenu->Hide();
        m_pMenu->Refresh();
        return;
    }
    SetFocusObject(m_pMenu->GetTarget()->GetId()); // the canvas holds the focus flag
    const double w = m_pMenu->GetWidth();
    const double h = m_pMenu->GetHeight();
    double cx = GetRight() - 10.0;
    double cy = GetTop() + h * 0.5;
    if (x >= 0 && y >= 0) {
        cx = static_cast<int>(x + (w + 1.0) * 0.5 + 1.0);
        cy = static_cast<int>(y + (h + 1.0) * 0.5 + 1.0);
        if (GameObject* pBounds = FindObjectByName("SubSystem")) {
            if (pBounds->GetRight() > 0 && pBounds->GetRight() - w * 0.5 < cx)
                cx = static_cast<int>(pBounds->GetRight() - w * 0.5);
            if (pBounds->GetBottom() > 0 && pBounds->GetBottom() - h * 0.5 < cy)
                cy = static_cast<int>(pBounds->GetBottom() - h * 0.5);
        }
    }
    m_pMenu->MoveTo(cx, cy);
    m_pMenu->Show();
    m_pMenu->Refresh();

    const int nRow = m_nMenuRow;
    const int nUserID = GetRowUserID(nRow);
    if (CSkinMenuItem* pItem = m_pMenu->GetItem(USER_MENU_NAME)) {
        const std::string picture = GetCharacterImage(GetRowCharacter(nRow), CHARACTER_KIND_SMALL);
        ImageRef icon = picture.empty() ? ImageRef{} : GetImageRef(picture.c_str(), 0);
        if (icon.record)
            icon.height = MENU_ICON_HEIGHT; // drawn 24 x 24
        pItem->SetIcon(icon);
        pItem->SetText(CanvasText(GetRowName(nRow)).c_str());
    }
    const std::string lines[] = {FormatText("银子：%d两", GetRowSilver(nRow)),
                                 FormatText("积分：%d分", GetRowScore(nRow)),
                                 FormatText("级别：%s", CanvasText(GetRowLevelName(nRow)).c_str())};
    for (int i = 0; i < 3; ++i)
        if (CSkinMenuItem* pItem = m_pMenu->GetItem(USER_MENU_SILVER + i))
            pItem->SetText(lines[i].c_str());

    const BOOL bOwnWatcher = pApp->IsLookOn();
    const int nRowChair = pApp->GetUserChair(nUserID);
    const BOOL bRowWatcher = pApp->IsWatcher(nUserID);
    if (CSkinMenuItem* pItem = m_pMenu->GetItem(USER_MENU_CALL)) {
        pItem->Draw(TEXT_BUTTON_NORMAL);
        pItem->Enable(!bOwnWatcher && nRowChair != -1 && (nRowChair != pApp->GetChairNO() || bRowWatcher));
    }
    if (CSkinMenuItem* pItem = m_pMenu->GetItem(USER_MENU_WATCH)) {
        const BOOL bCanAllow = pApp->IsGameRunning() && bRowWatcher && !bOwnWatcher && nRowChair == pApp->GetChairNO();
        pItem->SetText(bCanAllow && IsWatchAllowed(nUserID) ? FORBID_WATCH : ALLOW_WATCH);
        pItem->Enable(bCanAllow);
    }
    if (CSkinMenuItem* pItem = m_pMenu->GetItem(USER_MENU_COPY))
        pItem->Draw(TEXT_BUTTON_NORMAL);
}

void CUserListBlock::OnPick(const ObjectEvent& event)
{
    const int nRow = RowOfEvent(event);
    if (GetRowUserID(nRow) <= 0)
        return;
    SelectRow(nRow);
    HideMenu();
    // A name is the player's own text: it goes into the input as plain characters.
    if (auto* pInput = dynamic_cast<CInputBar*>(FindObjectByName(INPUT_BAR_NAME)))
        pInput->AppendInputText((EscapeMarkup(GetRowName(nRow)) + "，").c_str());
}

void CUserListBlock::OnOpenMenu(const ObjectEvent& event)
{
    int x = 0;
    int y = 0;
    const int nRow = RowOfEvent(event, &x, &y);
    if (GetRowUserID(nRow) <= 0)
        return;
    SelectRow(nRow);
    ShowMenu(TRUE, x, y);
}

void CUserListBlock::CopyName()
{
    HideMenu();
    if (!HasRow(m_nMenuRow))
        return;
    CopyPlayerName(GetRowName(m_nMenuRow));
}

void CUserListBlock::RequestDetails()
{
    HideMenu();
    CSceneHost* pScene = FindSceneHost();
    if (HasRow(m_nMenuRow) && pScene)
        pScene->RequestPlayerDetail(GetRowUserID(m_nMenuRow), TRUE);
}

void CUserListBlock::CallPlayer()
{
    HideMenu();
    if (CallSeatedPlayer(GetRowUserID(m_nMenuRow)))
        PlaySound("SndFa", 1, nullptr);
}

void CUserListBlock::ToggleWatchPermission()
{
    HideMenu();
    CGameApp* pApp = CGameApp::Current();
    const int nUserID = GetRowUserID(m_nMenuRow);
    if (!pApp || nUserID <= 0 || !pApp->IsWatcher(nUserID))
        return;
    const BOOL bAllow = !IsWatchAllowed(nUserID);
    CGameConnection* pConnection = pApp->GetConnection();
    if (!pConnection || !pConnection->SetWatchPermission(nUserID, bAllow))
        return;
    if (bAllow)
        m_AllowedWatchers.insert(nUserID);
    else
        m_AllowedWatchers.erase(nUserID);
    const std::string line = FormatText(" <c=%d>%s%s%s看牌 \r\n", WATCH_LINE_COLOUR,
                                        EscapeMarkup(pApp->GetUserName(pApp->GetUserID())).c_str(),
                                        bAllow ? "允许" : "禁止", EscapeMarkup(pApp->GetUserName(nUserID)).c_str());
    pApp->AddChatText(line.c_str());
}
