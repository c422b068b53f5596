#include "framework/app/GameApp.h"

#include "engine/objects/WindowObject.h"
#include "framework/scene/GameData.h"
#include "framework/scene/GameFrame.h"
#include "framework/scene/GameFrameWnd.h"
#include "framework/scene/GameView.h"
#include "platform/display/DisplayWindows.h"
#include "platform/win/Profile.h"

namespace {

// Screens this wide or narrower are small.
constexpr int SMALL_SCREEN_WIDTH = 800;

} // namespace

CGameApp::CGameApp(LPCSTR lpszGameCodeName, int nGameID, int nMajorVersion, int nMinorVersion)
    : CWinApp(nullptr), m_nMajorVersion(nMajorVersion), m_nMinorVersion(nMinorVersion), m_nGameID(nGameID),
      m_strGameCodeName(lpszGameCodeName ? lpszGameCodeName : "")
{
    m_bSmallScreen = GetSystemMetrics(SM_CXSCREEN) <= SMALL_SCREEN_WIDTH;
    m_bMatch = GetPrivateProfileIntA("Test", "IsMatch", 0, GetGameIniPath().c_str()) != 0;
    m_strSkinIniPath = GetSkinIniPath();
    ReadCommonColors();
}

CGameApp* CGameApp::Current() { return dynamic_cast<CGameApp*>(AfxGetApp()); }

CGameApp::~CGameApp()
{
    StopCommThread(); // it calls back into this object
    if (m_bRestartOnExit)
        RelaunchSelf();
    delete m_pMainFrame;
    m_pMainFrame = nullptr;
}

BOOL CGameApp::IsGameRunning() { return m_bGameRunning; }

BOOL CGameApp::IsMatch() { return m_bMatch; }

void CGameApp::SetGameRunning() { m_bGameRunning = TRUE; }

void CGameApp::ClearGameRunning() { m_bGameRunning = FALSE; }

BOOL CGameApp::EnterTable() { return IsMatch() ? EnterMatch() : EnterGame(); }

// The framework's scene leaves the frame pieces to the layers above, whose applications
// return their own scene here.
WindowObject* CGameApp::CreateGameFrame() { return nullptr; }

CNotifySink* CGameApp::GetNotify() { return nullptr; }

CGameConnection* CGameApp::GetConnection() { return nullptr; }

void* CGameApp::GetExtraObject() { return nullptr; }

BYTE* CGameApp::GetGameDataBuffer(DWORD* pnSize)
{
    *pnSize = 0;
    return nullptr;
}

TableInfo* CGameApp::GetTableInfo(DWORD* pnSize)
{
    *pnSize = 0;
    return nullptr;
}

CGameData* CGameApp::GetGameData() { return nullptr; }

void CGameApp::PlayGameSound(UINT, UINT) {}

BOOL CGameApp::IsSoundMuted() { return FALSE; }

WindowObject* CGameApp::GetGameFrame() { return m_pMainFrame ? m_pMainFrame->GetRootObject() : nullptr; }

GameObject* CGameApp::GetGameView()
{
    WindowObject* pFrame = GetGameFrame();
    return pFrame ? pFrame->FindObjectByName("MainGame") : nullptr;
}

void CGameApp::StopIdleKickTimer()
{
    if (auto* pView = dynamic_cast<CGameView*>(GetGameView()))
        pView->StopIdleKickTimer();
}

GameObject* CGameApp::GetSubSystem()
{
    WindowObject* pFrame = GetGameFrame();
    return pFrame ? pFrame->FindObjectByName("SubSystem") : nullptr;
}

BOOL CGameApp::OnChatCommand(LPCSTR) { return FALSE; }

void CGameApp::OnGameViewHook() {}

void CGameApp::FixOwnChair()
{
    if (m_nChairNO == -1)
        m_nChairNO = 0;
}

void CGameApp::OnEnterReply1(const BYTE*, int)
{
    FixOwnChair();
    if (CGameFrame* pScene = GetFrameScene())
        pScene->OnEnterReply1();
}

void CGameApp::OnEnterReply2(const BYTE*, int)
{
    SetGameRunning();
    FixOwnChair();
    if (CGameFrame* pScene = GetFrameScene())
        pScene->OnEnterReply2();
}

void CGameApp::OnEnterReply3(const BYTE*, int)
{
    SetGameRunning();
    FixOwnChair();
    if (CGameFrame* pScene = GetFrameScene())
        pScene->OnEnterReply3();
}

void CGameApp::ShowSignUpPrompt(const BYTE*, int)
{
    FixOwnChair();
    if (CGameFrame* pScene = GetFrameScene())
        pScene->ShowSignUpPrompt();
}

void CGameApp::ShowWashout(const BYTE*, int)
{
    FixOwnChair();
    if (CGameFrame* pScene = GetFrameScene())
        pScene->ShowWashout();
}

void CGameApp::ShowMatchEnded(const BYTE*, int)
{
    FixOwnChair();
    if (CGameFrame* pScene = GetFrameScene())
        pScene->ShowMatchEnded();
}

void CGameApp::ShowMatchLate(const BYTE*, int)
{
    FixOwnChair();
    if (CGameFrame* pScene = GetFrameScene())
        pScene->ShowMatchLate();
}

void CGameApp::ShowMatchStarted(const BYTE*, int)
{
    FixOwnChair();
    if (CGameFrame* pScene = GetFrameScene())
        pScene->ShowMatchStarted();
}

void CGameApp::ShowSystemCancel(const BYTE*, int)
{
    FixOwnChair();
    if (CGameFrame* pScene = GetFrameScene())
        pScene->ShowSystemCancel();
}

void CGameApp::ShowSelfCancel(const BYTE*, int)
{
    FixOwnChair();
    if (CGameFrame* pScene = GetFrameScene())
        pScene->ShowSelfCancel();
}

void CGameApp::ShowWaitSignUpCheck(const BYTE*, int)
{
    FixOwnChair();
    if (CGameFrame* pScene = GetFrameScene())
        pScene->ShowWaitSignUpCheck();
}

void CGameApp::ShowSystemRejected(const BYTE*, int)
{
    FixOwnChair();
    if (CGameFrame* pScene = GetFrameScene())
        pScene->ShowSystemRejected();
}

void CGameApp::SetReplayMode(BOOL bReplay)
{
    m_bReplayMode = bReplay;
    if (bReplay)
        m_bOfflineTest = TRUE;
}

BOOL CGameApp::CanRecordReplay() { return (GetHallFlags() & HALL_FLAG_RECORD_REPLAY) != 0; }

int CGameApp::GetTableOption() { return m_bReplayMode ? 0 : m_TableHeader.nTableOption; }

BOOL CGameApp::IsReplayMode() { return m_bReplayMode; }

BOOL CGameApp::IsHallFlag40000() { return (GetHallFlags() & HALL_FLAG_40000) != 0; }

BOOL CGameApp::CanQuitDirectly()
{
    const CGameData* pData = GetGameData();
    return !IsRoomConfigBit1() && (!pData || pData->GetForceQuitCount() < FORCE_QUIT_REQUESTS_MAX);
}

BOOL CGameApp::CanTransferSilver()
{
    return !m_bLookOn && IsSilverRoom() && (m_RoomInfo.dwConfigs & ROOM_CONFIG_TRANSFER) != 0;
}

BOOL CGameApp::MoveToHigherRoom() { return MoveToAdjacentRoom(TRUE); }

BOOL CGameApp::MoveToLowerRoom() { return MoveToAdjacentRoom(FALSE); }

BOOL CGameApp::MoveToAdjacentRoom(BOOL bUp)
{
    // No neighbour that takes the player: no record names a room that does not exist.
    const int nTarget = FindAdjacentRoom(bUp);
    return nTarget >= 0 && SendRoomMove(nTarget);
}

void CGameApp::OnSilverNoticeHook(const SilverNotice&) {}

void CGameApp::SetVersionCheck(DWORD dwWord1, DWORD dwWord2)
{
    m_dwVersionCheck[0] = dwWord1;
    m_dwVersionCheck[1] = dwWord2;
}

void CGameApp::NotifySubSystemChild(LPCSTR lpszName, DWORD dwEventId)
{
    GameObject* pSubSystem = GetSubSystem();
    WindowObject* pFrame = GetGameFrame();
    if (!pSubSystem || !pFrame)
        return;
    GameObject* pChild = pFrame->FindObjectByName(lpszName);
    if (pChild)
        pChild->OnEvent(ObjectEvent{0, dwEventId, 0, 0});
}

void CGameApp::NotifyAdvertBar() { NotifySubSystemChild("AdvertBar", EVENT_ADVERT_BAR_UPDATE); }

void CGameApp::RefreshUserList() { NotifySubSystemChild("UserListBar", EVENT_USER_LIST_REFRESH); }

void CGameApp::RefreshUserListBlock() { NotifySubSystemChild("UserListBar", EVENT_USER_LIST_BLOCK_REFRESH); }

void CGameApp::AddChatText(LPCSTR lpszMarkup)
{
    GameObject* pSubSystem = GetSubSystem();
    if (pSubSystem && lpszMarkup)
        pSubSystem->OnEvent(ObjectEvent{0, EVENT_CHAT_TEXT, ParamOf(lpszMarkup), 0});
}
