#include "framework/scene/GameView.h"

#include <cstring>
#include <string>

#include "framework/app/GameApp.h"
#include "framework/connection/GameConnection.h"
#include "framework/replay/MatchReplayRecorder.h"
#include "framework/replay/ReplayRecorder.h"

void CGameView::ViewHook1() {}
void CGameView::ViewHook2() {}
void CGameView::ViewHook3() {}
void CGameView::ViewHook4() {}

void CGameView::StopIdleKickTimer()
{
    if (m_idleKickAction) {
        StopAction(m_idleKickAction);
        m_idleKickAction = 0;
    }
}

void CGameView::OnViewNotice(const void*) {}
void CGameView::OnCharacterChanged(const void*) {}
void CGameView::OnLotteryState(const void*) {}
void CGameView::OnLotteryCount(const void*) {}
void CGameView::OnLotteryResult(const void*) {}
void CGameView::OnLotteryBroadcast(const void*) {}
void CGameView::OnServerNotice(const void*) {}
void CGameView::OnTaskAwardFailed(const void*) {}

namespace {

constexpr DWORD EVENT_IDLE_KICK = 80000103;
// The notice's text starts at byte 32 of its body.
constexpr size_t VIEW_NOTICE_TEXT_AT = 32;
// Word 14 of the first enter-game reply: the idle-kick seconds.
constexpr size_t IDLE_KICK_WORD_AT = 14 * sizeof(int32_t);
constexpr DWORD IDLE_KICK_BITS = 0x40 | 0x80;
constexpr DWORD AUTO_START_BIT = 0x2;
constexpr double REPLAY_PANEL_DEPTH = 10000.0;
constexpr DWORD REPLAY_PANEL_STEP_CAP = 5000;

bool RoomHas(DWORD dwBits)
{
    CGameApp* pApp = CGameApp::Current();
    return pApp && (pApp->GetRoomConfigs() & dwBits) == dwBits;
}

} // namespace

DWORD CGameView::OnEvent(const ObjectEvent& event)
{
    const void* pData = ParamPtr<const void>(event.param1);
    switch (event.dwEventId) {
    case EVENT_VIEW_NOTICE:
        if (pData && event.param2 > VIEW_NOTICE_TEXT_AT && static_cast<const char*>(pData)[VIEW_NOTICE_TEXT_AT] != 0)
            OnViewNotice(pData);
        break;
    case EVENT_CHARACTER_CHANGED:
        OnCharacterChanged(pData);
        break;
    case EVENT_SIDE_LOTTERY_STATE:
        OnLotteryState(pData);
        break;
    case EVENT_SIDE_LOTTERY_STATE + 1:
        OnLotteryCount(pData);
        break;
    case EVENT_SIDE_LOTTERY_STATE + 2:
        OnLotteryResult(pData);
        break;
    case EVENT_SIDE_LOTTERY_STATE + 3:
        OnLotteryBroadcast(pData);
        break;
    case EVENT_SIDE_LOTTERY_STATE + 4:
        OnServerNotice(pData);
        break;
    case EVENT_SIDE_TASK_AWARD:
        OnTaskAwardFailed(pData);
        break;
    case EVENT_IDLE_KICK:
        m_idleKickAction = 0;
        if (CGameApp* pApp = CGameApp::Current())
            pApp->ShowInfoBox("由于您长时间没有开始游戏，系统请您离开游戏", 10, STYLE_ONE_ANSWER, "pqf抱歉");
        break;
    default:
        break;
    }
    return 1;
}

void CGameView::CreateRecorder()
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp || (!pApp->CanRecordReplay() && !pApp->IsReplayMode()))
        return;
    if (pApp->IsMatch())
        m_pRecorder = new CMatchReplayRecorder;
    else
        m_pRecorder = new CReplayRecorder;
    AddToScene(m_pRecorder);
    m_pRecorder->BringToTop();
    m_pRecorder->SetDepth(REPLAY_PANEL_DEPTH);
    m_pRecorder->SetStepCap(REPLAY_PANEL_STEP_CAP);
    if (pApp->IsReplayMode())
        m_pRecorder->Show();
    m_pRecorder->Refresh();
}

void CGameView::LoadIdleKickSeconds()
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp || !RoomHas(IDLE_KICK_BITS))
        return;
    DWORD nSize = 0;
    const BYTE* pBuffer = pApp->GetGameDataBuffer(&nSize);
    if (!pBuffer || nSize < IDLE_KICK_WORD_AT + sizeof(int32_t))
        return;
    std::memcpy(&m_nIdleKickSeconds, pBuffer + IDLE_KICK_WORD_AT, sizeof m_nIdleKickSeconds);
}

void CGameView::StartIdleKickTimer()
{
    StopIdleKickTimer();
    if (!RoomHas(IDLE_KICK_BITS) || m_idleKickAction != 0 || m_nIdleKickSeconds <= 0)
        return;
    const ObjectEvent kick{GetId(), EVENT_IDLE_KICK, 0, 0};
    m_idleKickAction = Wait(static_cast<DWORD>(m_nIdleKickSeconds) * 1000, &kick);
}

void CGameView::SendRequest201302()
{
    CGameApp* pApp = CGameApp::Current();
    CGameConnection* pConnection = pApp ? pApp->GetConnection() : nullptr;
    if (!pConnection || !RoomHas(AUTO_START_BIT))
        return;
    std::string strError;
    pConnection->RequestAutoStart(strError);
}

void CGameView::QueryAllowance(int32_t nKind)
{
    CGameApp* pApp = CGameApp::Current();
    CGameConnection* pConnection = pApp ? pApp->GetConnection() : nullptr;
    if (!pConnection)
        return;
    pApp->ShowWaitText("正在获取低保配置，请稍等......", TRUE);
    std::string strError;
    AllowanceRecord record{};
    const BOOL bOk = pConnection->QueryAllowance(strError, nKind, &record);
    pApp->ShowWaitText("", FALSE);
    pApp->OnAllowanceQueried(bOk, strError.c_str(), nKind, 0);
}

void CGameView::ClaimAllowance(int32_t nKind, int32_t nValue) { ClaimAllowanceWith(nKind, nValue, FALSE); }

void CGameView::ClaimAllowanceEx(int32_t nKind, int32_t nValue) { ClaimAllowanceWith(nKind, nValue, TRUE); }

void CGameView::ClaimSilverReward(int32_t nRewardId)
{
    CGameApp* pApp = CGameApp::Current();
    CGameConnection* pConnection = pApp ? pApp->GetConnection() : nullptr;
    if (!pConnection)
        return;
    pApp->ShowWaitText("正在领取银子奖励，请稍等......", TRUE);
    std::string strError;
    const BOOL bOk = pConnection->ClaimSilverReward(strError, nRewardId);
    pApp->ShowWaitText("", FALSE);
    if (!bOk)
        pApp->ShowMessageBox(strError.c_str(), nullptr, nullptr, 10, STYLE_ONE_ANSWER, "pqf抱歉");
}

void CGameView::ClaimAllowanceWith(int32_t nKind, int32_t nValue, BOOL bEx)
{
    CGameApp* pApp = CGameApp::Current();
    CGameConnection* pConnection = pApp ? pApp->GetConnection() : nullptr;
    if (!pConnection)
        return;
    pApp->ShowWaitText("正在领取低保，请稍等......", TRUE);
    std::string strError;
    int32_t nAmount = 0;
    const BOOL bOk = bEx ? pConnection->ClaimAllowanceEx(strError, nKind, nValue, &nAmount)
                         : pConnection->ClaimAllowance(strError, nKind, nValue, &nAmount);
    pApp->ShowWaitText("", FALSE);
    pApp->OnAllowanceClaimed(bOk, strError.c_str(), nKind, nValue, nAmount);
}
