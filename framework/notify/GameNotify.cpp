#include "framework/notify/GameNotify.h"

#include <algorithm>
#include <cstring>

#include "framework/app/GameApp.h"
#include "framework/connection/GameConnection.h"
#include "framework/notify/NotifyBody.h"
#include "framework/protocol/MatchRecords.h"
#include "framework/protocol/RoomRecords.h"
#include "framework/protocol/TableNotices.h"
#include "net/Log.h"
#include "platform/afx/Wnd.h"
#include "platform/win/Clock.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"

namespace {

struct MinSize {
    DWORD dwId;
    int nMin;
};

// Each id's smallest body: every field its handler reads and every field the operations it
// hands the body to read. A text at the end needs no byte of its own: it runs to the end.
constexpr MinSize kMinSizes[] = {
    {201200, 20}, {201210, 48}, {201212, 84},  {201213, 24},  {210530, 0},   {211000, 0},  {211010, 36}, {211011, 136},
    {211020, 4},  {211025, 4},  {211028, 64},  {211030, 4},   {211110, 4},   {211120, 0},  {211130, 4},  {211132, 4},
    {211134, 16}, {211136, 12}, {211137, 92},  {211138, 8},   {211150, 244}, {211170, 24}, {211190, 40}, {211191, 224},
    {211199, 0},  {211200, 36}, {211201, 0},   {211202, 0},   {211203, 0},   {211204, 0},  {211205, 16}, {211206, 16},
    {211210, 12}, {211220, 28}, {211230, 0},   {211241, 160}, {211242, 12},  {211243, 24}, {211400, 32}, {211410, 32},
    {211430, 12}, {211440, 12}, {211510, 64},  {211600, 24},  {211601, 20},  {211700, 68}, {211800, 12}, {211900, 68},
    {211910, 0},  {211920, 32}, {211930, 116}, {211931, 156}, {214100, 40},  {214101, 24}, {214102, 48}, {214103, 52},
    {214110, 36}, {60031, 16},
};
static_assert(std::size(kMinSizes) == 58);

} // namespace

int CGameNotify::GetMinBodySize(DWORD dwNotifyId, int nChairCount)
{
    if (dwNotifyId == 211910)
        return std::clamp(nChairCount, 0, PLAYER_CHAIR_MAX) * PLAYER_NAMES_ENTRY_SIZE;
    for (const MinSize& entry : kMinSizes)
        if (entry.dwId == dwNotifyId)
            return entry.nMin;
    return -1;
}

CGameApp* CGameNotify::GetApp() { return CGameApp::Current(); }

void CGameNotify::RefuseNotify(DWORD dwNotifyId, const BYTE* pBody, int nLen)
{
    LogPrintf("notification %u refused: body of %d bytes", static_cast<unsigned>(dwNotifyId), nLen);
    CGameApp* pApp = GetApp();
    CGameConnection* pConnection = pApp ? pApp->GetConnection() : nullptr;
    if (pConnection)
        pConnection->ReportNotifyFailure(dwNotifyId, pBody, static_cast<DWORD>(std::max(nLen, 0)), m_last);
}

void CGameNotify::DispatchNotify(DWORD dwNotifyId, const BYTE* pBody, int nLen)
{
    CGameApp* pApp = GetApp();
    const int nMin = GetMinBodySize(dwNotifyId, pApp ? pApp->GetChairCount() : PLAYER_CHAIR_MAX);
    if (nMin < 0 || !pApp)
        return;
    if (nLen < nMin || (nMin > 0 && !pBody) || nLen < 0) {
        RefuseNotify(dwNotifyId, pBody, nLen);
        return;
    }
    if (!pBody)
        nLen = 0;
    switch (dwNotifyId) {
    case 201200:
        OnCallPlayer(pBody, nLen);
        break;
    case 211400:
        OnAdvertPage(pBody, nLen);
        break;
    case 201210:
        OnChatMessage(pBody, nLen);
        break;
    case 211030:
        OnUserScores(pBody, nLen);
        break;
    case 211000:
        OnPlayerLeave(pBody, nLen);
        break;
    case 201212:
        OnLeaveRequest(pBody, nLen);
        break;
    case 201213:
        OnLeaveAnswer(pBody, nLen);
        break;
    case 211025:
        OnForwardToHall(pBody, nLen);
        break;
    case 211020:
        OnLookOnLeave(pBody, nLen);
        break;
    case 211120:
        OnTableEndNoSeat(pBody, nLen);
        break;
    case 211110:
        OnTableEndNoSilver(pBody, nLen);
        break;
    case 211130:
        OnTableEndNoScore(pBody, nLen);
        break;
    case 211132:
        OnTableEndScoreLimit(pBody, nLen);
        break;
    case 211134:
        OnTableEndUserBouts(pBody, nLen);
        break;
    case 211136:
        OnTableEndTableBouts(pBody, nLen);
        break;
    case 211137:
        OnTableEndClosedHours(pBody, nLen);
        break;
    case 211138:
        OnTableEndText(pBody, nLen);
        break;
    case 211200:
        OnPlayerStatus(pBody, nLen);
        break;
    case 211410:
        OnMatchOver(pBody, nLen);
        break;
    case 211800:
        OnIdleRounds(pBody, nLen);
        break;
    case 211900:
        OnAmuletSkill(pBody, nLen);
        break;
    case 211910:
        OnPlayerNames(pBody, nLen);
        break;
    case 211920:
        OnViewNotice(pBody, nLen);
        break;
    case 211011:
        OnPlayerEnter(pBody, nLen);
        break;
    case 211010:
        OnPlayerExit(pBody, nLen);
        break;
    case 211028:
        OnRandomTable(pBody, nLen);
        break;
    case 211150:
        OnEliminationRound(pBody, nLen);
        break;
    case 211170:
        OnMatchTable(pBody, nLen);
        break;
    case 210530:
        OnServerMessage(pBody, nLen);
        break;
    case 211199:
        OnMatchBegin(pBody, nLen);
        break;
    case 211220:
        OnPromotion(pBody, nLen);
        break;
    case 211241:
        OnPinnedDetail(pBody, nLen);
        break;
    case 211190:
        OnMatchRanking(pBody, nLen);
        break;
    case 211191:
        OnMatchResult(pBody, nLen);
        break;
    case 211210:
        OnOutQuotaFull(pBody, nLen);
        break;
    case 211230:
        OnGameTimeout();
        break;
    case 211201:
        OnMatchSystemCancel(pBody, nLen);
        break;
    case 211202:
        OnMatchNotify211202(pBody, nLen);
        break;
    case 211203:
        OnSignUpSucceeded(pBody, nLen);
        break;
    case 211204:
        OnGiveUpSucceeded(pBody, nLen);
        break;
    case 211205:
        OnSignUpFailed(pBody, nLen);
        break;
    case 211206:
        OnGiveUpFailed(pBody, nLen);
        break;
    case 211242:
        OnSignUpCount(pBody, nLen);
        break;
    case 211243:
        OnMatchNoticeText(pBody, nLen);
        break;
    case 211510:
        OnRoundResult(pBody, nLen);
        break;
    case 211600:
        OnSilverChanged(pBody, nLen);
        break;
    case 211601:
        OnScoreChanged(pBody, nLen);
        break;
    case 211930:
        OnRechargeNotice(pBody, nLen);
        break;
    case 211931:
        OnRechargeNoticeEx(pBody, nLen);
        break;
    case 211700:
        OnTableChanged(pBody, nLen);
        break;
    case 211430:
        OnCharacterChanged(pBody, nLen);
        break;
    case 211440:
        OnWatchPermission(pBody, nLen);
        break;
    case 214100:
        OnLotteryState(pBody, nLen);
        break;
    case 214101:
        OnLotteryCount(pBody, nLen);
        break;
    case 214102:
        OnLotteryResult(pBody, nLen);
        break;
    case 214103:
        OnLotteryBroadcast(pBody, nLen);
        break;
    case 60031:
        OnServerNotice(pBody, nLen);
        break;
    case 214110:
        OnTaskAwardFailed(pBody, nLen);
        break;
    default:
        break;
    }
}

void CGameNotify::NoteDispatched(DWORD dwNotifyId, const BYTE*, int nLen)
{
    m_last.dwNotifyId = dwNotifyId;
    m_last.dwZero = 0;
    m_last.dwLength = static_cast<DWORD>(std::max(nLen, 0));
    m_last.dwTick = GetTickCount();
}

void CGameNotify::ShowServerMessage(HWND hOwner, WPARAM wParam)
{
    char* pszText = reinterpret_cast<char*>(wParam);
    if (!pszText)
        return;
    MessageBoxA(hOwner, pszText, "", MB_OK);
    delete[] pszText;
}

void CGameNotify::OnServerMessage(const BYTE* pBody, int nLen)
{
    CGameApp* pApp = GetApp();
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
