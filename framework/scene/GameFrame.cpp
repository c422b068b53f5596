/*
 * Builds the scene step by step, starts its two children and sizes the side bar from the screen's
 * work area. Create calls overridable steps in a fixed order, and Startup later uses the children
 * that SetMainGame and SetSubSystem stored, skipping a missing one. The remaining methods keep the
 * player detail board tied to the user it shows and hand the table event to MainGame.
 */
#include "framework/scene/GameFrame.h"
#include "framework/protocol/CoreProperties.h"

#include "engine/objects/CanvasObject.h"
#include "framework/app/GameApp.h"
#include "framework/connection/GameConnection.h"
#include "framework/scene/SceneEvents.h"
#include "platform/display/DisplayWindows.h"
#include "platform/win/Window.h"

namespace {

constexpr int SIDE_BAR_PLAIN_WIDTH = 250;
constexpr int SIDE_BAR_WIDE_WIDTH = 282;
constexpr int SIDE_BAR_WIDE_AREA = 1280;
// The scroll-bar skin name of a horizontal bar's back (core string property 27).
constexpr int32_t PROPERTY_HORZ_SCROLL_BACK = 27;

int WorkAreaWidth()
{
    RECT area{};
    if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0))
        return area.right - area.left;
    return GetSystemMetrics(SM_CXSCREEN);
}

} // namespace

CGameFrame::CGameFrame()
{
    // GetSideBarWidth reads this flag, so it is set first. Inside a constructor the virtual call
    // runs this class's version, not a derived scene's.
    m_bWorkAreaSize = 1;
    m_nSideBarNormalWidth = GetSideBarWidth();
    m_nSideBarWidth = GetSideBarWidth();
}

void CGameFrame::Create()
{
    SetName("GameFrame");
    LoadResources();
    SetDefaultProperties();
    CreateFrame();
    // The flag covers the table step alone: the frame before it and the children after it are made
    // with the flag off.
    m_bCreating = true;
    CreateTable();
    m_bCreating = false;
    CreateChildren();
    CreateMatchWidgets();
}

void CGameFrame::Startup()
{
    if (m_pMainGame)
        m_pMainGame->Startup();
    if (m_pSubSystem)
        m_pSubSystem->Startup();
    if (CGameApp* pApp = CGameApp::Current())
        pApp->EnterTable();
}

void CGameFrame::SetDefaultProperties()
{
    SetIntProperty(PROPERTY_ADVERT_TABS, 28);
    SetIntProperty(PROPERTY_ADVERT_ROW, 26);
    SetIntProperty(PROPERTY_ADVERT_COLUMN, 70);
    SetIntProperty(PROPERTY_ADVERT_HEADER, 22);
    SetIntProperty(PROPERTY_OWN_CHAT, 0x147800);
    SetIntProperty(PROPERTY_OTHER_NAME, 0xe6641e);
    const char* pszHorzBack = GetStringProperty(PROPERTY_HORZ_SCROLL_BACK);
    const ImageRef image = GetImageRef(pszHorzBack ? pszHorzBack : "", 0);
    SetIntProperty(PROPERTY_HORZ_SCROLL, image.record ? image.height : 0);
    SetIntProperty(PROPERTY_BOARD_COUNT, 1);
}

void CGameFrame::LoadResources() {}

void CGameFrame::CreateChildren() {}

void CGameFrame::SetMainGame(WindowObject* pMainGame)
{
    m_pMainGame = pMainGame;
    if (!pMainGame)
        return;
    pMainGame->SetName("MainGame");
    AddToScene(pMainGame);
}

void CGameFrame::SetSubSystem(WindowObject* pSubSystem)
{
    m_pSubSystem = pSubSystem;
    if (!pSubSystem)
        return;
    pSubSystem->SetName("SubSystem");
    AddToScene(pSubSystem);
}

int CGameFrame::GetSideBarWidth()
{
    if (!m_bWorkAreaSize)
        return SIDE_BAR_PLAIN_WIDTH;
    const int nWidth = WorkAreaWidth();
    if (nWidth >= SIDE_BAR_WIDE_AREA)
        return SIDE_BAR_WIDE_WIDTH;
    // Two ninths of the work area, but at least 250: a width of 1152 gives 256, while 1024 gives
    // 227 and is raised to 250.
    const int nShare = 2 * nWidth / 9;
    return nShare < SIDE_BAR_PLAIN_WIDTH ? SIDE_BAR_PLAIN_WIDTH : nShare;
}

void CGameFrame::OnShowPlayerInfo(int) {}

void CGameFrame::OnHelpButton() {}

void CGameFrame::RefreshPlayerDetailInfo()
{
    if (!m_pPlayerDetailBoard || !m_pPlayerDetailBoard->IsShown())
        return;
    CGameApp* pApp = CGameApp::Current();
    if (CGameConnection* pConnection = pApp ? pApp->GetConnection() : nullptr)
        pConnection->RequestUserDetail(m_nDetailUserId);
}

BOOL CGameFrame::IsPlayerDetailShownFor(int nUserID)
{
    // The id alone does not tell, because HidePlayerDetail fades the board out and leaves the id
    // as it was.
    return m_pPlayerDetailBoard && m_pPlayerDetailBoard->IsShown() && m_nDetailUserId == nUserID;
}

void CGameFrame::ShowPlayerDetailNear(const PlayerRecord& record, int x, int y)
{
    // Asked before drawing, because ShowPlayerDetailEx stores this user's id. Asked afterwards, a
    // visible board that had shown somebody else would look as if it were already in place.
    const BOOL bShown = IsPlayerDetailShownFor(record.nUserID);
    ShowPlayerDetailEx(record);
    if (!bShown)
        PlacePlayerDetailAt(record.nUserID, x, y);
}

void CGameFrame::RelayEvent80000003()
{
    if (m_pMainGame)
        m_pMainGame->OnEvent(ObjectEvent{0, EVENT_TABLE_ARRANGED, 0, 0});
}
