#include "framework/notify/GameNotify.h"

#include <algorithm>
#include <cstring>

#include "framework/app/GameApp.h"
#include "framework/connection/GameConnection.h"
#include "framework/notify/NotifyBody.h"
#include "framework/protocol/MatchRecords.h"
#include "framework/protocol/NotifyIds.h"
#include "framework/protocol/RoomRecords.h"
#include "framework/protocol/SeatNotices.h"
#include "framework/protocol/TableNotices.h"
#include "net/Log.h"
#include "platform/afx/Wnd.h"
#include "platform/win/Clock.h"
#include "platform/win/ThreadRole.h"
#include "platform/win/Window.h"

// In the order of the sink's slots. 211910's minimum depends on the chairs (GetMinBodySize).
const CGameNotify::NotifyEntry CGameNotify::kNotifyTable[] = {
    {NOTIFY_CALL_PLAYER, 20, &CGameNotify::OnCallPlayer},
    {NOTIFY_ADVERT_PAGE, 32, &CGameNotify::OnAdvertPage},
    {NOTIFY_CHAT, 48, &CGameNotify::OnChatMessage},
    {NOTIFY_USER_SCORES, 4, &CGameNotify::OnUserScores},
    {NOTIFY_PLAYER_LEFT_GAME, 0, &CGameNotify::OnPlayerLeave},
    {NOTIFY_LEAVE_REQUEST, 84, &CGameNotify::OnLeaveRequest},
    {NOTIFY_LEAVE_ANSWER, 24, &CGameNotify::OnLeaveAnswer},
    {NOTIFY_FORWARD_TO_HALL, 4, &CGameNotify::OnForwardToHall},
    {NOTIFY_WATCHER_LEAVE, 4, &CGameNotify::OnLookOnLeave},
    {NOTIFY_TABLE_END_NO_SEAT, 0, &CGameNotify::OnTableEndNoSeat},
    {NOTIFY_TABLE_END_NO_SILVER, 4, &CGameNotify::OnTableEndNoSilver},
    {NOTIFY_TABLE_END_NO_SCORE, 4, &CGameNotify::OnTableEndNoScore},
    {NOTIFY_TABLE_END_SCORE_LIMIT, 4, &CGameNotify::OnTableEndScoreLimit},
    {NOTIFY_TABLE_END_USER_BOUTS, 16, &CGameNotify::OnTableEndUserBouts},
    {NOTIFY_TABLE_END_TABLE_BOUTS, 12, &CGameNotify::OnTableEndTableBouts},
    {NOTIFY_TABLE_END_CLOSED_HOURS, 92, &CGameNotify::OnTableEndClosedHours},
    {NOTIFY_TABLE_END_TEXT, 8, &CGameNotify::OnTableEndText},
    {NOTIFY_PLAYER_STATUS, 36, &CGameNotify::OnPlayerStatus},
    {NOTIFY_MATCH_OVER, 32, &CGameNotify::OnMatchOver},
    {NOTIFY_IDLE_ROUNDS, 12, &CGameNotify::OnIdleRounds},
    {NOTIFY_AMULET_SKILL, 68, &CGameNotify::OnAmuletSkill},
    {NOTIFY_PLAYER_NAMES, 0, &CGameNotify::OnPlayerNames},
    {NOTIFY_VIEW_NOTICE, 32, &CGameNotify::OnViewNotice},
    {NOTIFY_PLAYER_ENTER, 136, &CGameNotify::OnPlayerEnter},
    {NOTIFY_PLAYER_EXIT, 36, &CGameNotify::OnPlayerExit},
    {NOTIFY_RANDOM_TABLE, 64, &CGameNotify::OnRandomTable},
    {NOTIFY_ELIMINATION_ROUND, 244, &CGameNotify::OnEliminationRound},
    {NOTIFY_MATCH_TABLE, 24, &CGameNotify::OnMatchTable},
    {NOTIFY_SERVER_MESSAGE, 0, &CGameNotify::OnServerMessage},
    {NOTIFY_MATCH_BEGIN, 0, &CGameNotify::OnMatchBegin},
    {NOTIFY_PROMOTION, 28, &CGameNotify::OnPromotion},
    {NOTIFY_PINNED_DETAIL, 160, &CGameNotify::OnPinnedDetail},
    {NOTIFY_MATCH_RANKING, 40, &CGameNotify::OnMatchRanking},
    {NOTIFY_MATCH_RESULT, 224, &CGameNotify::OnMatchResult},
    {NOTIFY_OUT_QUOTA_FULL, 12, &CGameNotify::OnOutQuotaFull},
    {NOTIFY_GAME_TIMEOUT, 0, &CGameNotify::OnGameTimeoutBody},
    {NOTIFY_MATCH_CANCEL, 0, &CGameNotify::OnMatchSystemCancel},
    {NOTIFY_MATCH_211202, 0, &CGameNotify::OnMatchNotify211202},
    {NOTIFY_SIGN_UP_DONE, 0, &CGameNotify::OnSignUpSucceeded},
    {NOTIFY_GIVE_UP_DONE, 0, &CGameNotify::OnGiveUpSucceeded},
    {NOTIFY_SIGN_UP_FAILED, 16, &CGameNotify::OnSignUpFailed},
    {NOTIFY_GIVE_UP_FAILED, 16, &CGameNotify::OnGiveUpFailed},
    {NOTIFY_SIGN_UP_COUNT, 12, &CGameNotify::OnSignUpCount},
    {NOTIFY_MATCH_NOTICE, 24, &CGameNotify::OnMatchNoticeText},
    {NOTIFY_ROUND_RESULT, 64, &CGameNotify::OnRoundResult},
    {NOTIFY_SILVER_CHANGED, 24, &CGameNotify::OnSilverChanged},
    {NOTIFY_SCORE_CHANGED, 20, &CGameNotify::OnScoreChanged},
    {NOTIFY_RECHARGE, 116, &CGameNotify::OnRechargeNotice},
    {NOTIFY_RECHARGE_EX, 156, &CGameNotify::OnRechargeNoticeEx},
    {NOTIFY_TABLE_CHANGED, 68, &CGameNotify::OnTableChanged},
    {NOTIFY_CHARACTER_CHANGED, 12, &CGameNotify::OnCharacterChanged},
    {NOTIFY_WATCH_PERMISSION, 12, &CGameNotify::OnWatchPermission},
    {NOTIFY_LOTTERY_STATE, 40, &CGameNotify::OnLotteryState},
    {NOTIFY_LOTTERY_COUNT, 24, &CGameNotify::OnLotteryCount},
    {NOTIFY_LOTTERY_RESULT, 48, &CGameNotify::OnLotteryResult},
    {NOTIFY_LOTTERY_BROADCAST, 52, &CGameNotify::OnLotteryBroadcast},
    {NOTIFY_SERVER_NOTICE, 16, &CGameNotify::OnServerNotice},
    {NOTIFY_TASK_AWARD_FAILED, 36, &CGameNotify::OnTaskAwardFailed},
};

std::span<const CGameNotify::NotifyEntry> CGameNotify::GetNotifyTable() { return kNotifyTable; }

int CGameNotify::GetMinBodySize(DWORD dwNotifyId, int nChairCount)
{
    if (dwNotifyId == NOTIFY_PLAYER_NAMES)
        return std::clamp(nChairCount, 0, PLAYER_CHAIR_MAX) * PLAYER_NAMES_ENTRY_SIZE;
    const NotifyEntry* pEntry = FindNotify(dwNotifyId);
    return pEntry ? pEntry->nMinSize : -1;
}

const CGameNotify::NotifyEntry* CGameNotify::FindNotify(DWORD dwNotifyId)
{
    for (const NotifyEntry& entry : kNotifyTable)
        if (entry.dwId == dwNotifyId)
            return &entry;
    return nullptr;
}

void CGameNotify::RefuseNotify(DWORD dwNotifyId, const BYTE* pBody, int nLen)
{
    LogPrintf("notification %u refused: body of %d bytes", static_cast<unsigned>(dwNotifyId), nLen);
    CGameApp* pApp = CGameApp::Current();
    CGameConnection* pConnection = pApp ? pApp->GetConnection() : nullptr;
    if (pConnection)
        pConnection->ReportNotifyFailure(dwNotifyId, pBody, static_cast<DWORD>(std::max(nLen, 0)), m_last);
}

void CGameNotify::DispatchNotify(DWORD dwNotifyId, const BYTE* pBody, int nLen)
{
    CHECK_THREAD_ROLE(Ui);
    CGameApp* pApp = CGameApp::Current();
    const int nMin = GetMinBodySize(dwNotifyId, pApp ? pApp->GetChairCount() : PLAYER_CHAIR_MAX);
    if (nMin < 0 || !pApp)
        return;
    if (nLen < nMin || (nMin > 0 && !pBody) || nLen < 0) {
        RefuseNotify(dwNotifyId, pBody, nLen);
        return;
    }
    if (!pBody)
        nLen = 0;
    (this->*FindNotify(dwNotifyId)->pHandler)(pBody, nLen);
}

void CGameNotify::NoteDispatched(DWORD dwNotifyId, const BYTE*, int nLen)
{
    m_last.dwNotifyId = dwNotifyId;
    m_last.dwZero = 0;
    m_last.dwLength = static_cast<DWORD>(std::max(nLen, 0));
    m_last.dwTick = GetTickCount();
}

void CGameNotify::OnServerMessage(const BYTE* pBody, int nLen)
{
    CGameApp* pApp = CGameApp::Current();
    const HWND hMain = pApp ? pApp->GetMainWindowHandle() : nullptr;
    if (!hMain)
        return;
    // Shown once the dispatch has returned and the engine lock is free: a modal box inside
    // the dispatch would run a nested loop under the lock.
    const std::string text = BodyText(pBody, nLen, 0);
    char* pszCopy = new char[text.size() + 1];
    std::memcpy(pszCopy, text.c_str(), text.size() + 1);
    if (!PostMessageA(hMain, WM_SERVER_MESSAGE, reinterpret_cast<WPARAM>(pszCopy), 0))
        delete[] pszCopy;
}
