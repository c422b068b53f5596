// The sink's handlers of the match, event and server-notice notifications.

#include <algorithm>
#include <cstdio>
#include <string>

#include "framework/app/GameApp.h"
#include "framework/notify/GameNotify.h"
#include "framework/notify/NotifyBody.h"
#include "framework/protocol/MatchRecords.h"
#include "framework/scene/GameFrame.h"
#include "framework/scene/GameView.h"

namespace {

constexpr COLORREF NOTICE_COLOR = 0xffffff;
constexpr int NOTICE_FONT_HEIGHT = 16;

EngineParam Length(int nLen) { return static_cast<EngineParam>(nLen); }

void ShowNotice(CGameApp* pApp, const std::string& text, LPCSTR lpszIfEmpty)
{
    if (CGameFrame* pScene = pApp->GetFrameScene())
        pScene->ShowNoticeBoard(text.empty() && lpszIfEmpty ? lpszIfEmpty : text.c_str(), NOTICE_COLOR,
                                NOTICE_FONT_HEIGHT);
}

} // namespace

void ToViewThenSubSystem(CGameApp* pApp, DWORD dwEventId, const BYTE* pBody, int nLen)
{
    SendBodyEvent(pApp->GetGameView(), dwEventId, ParamOf(pBody), Length(nLen));
    SendBodyEvent(pApp->GetSubSystem(), dwEventId, ParamOf(pBody), Length(nLen));
}

void CGameNotify::OnEliminationRound(const BYTE* pBody, int nLen)
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp->SetTableHeader(pBody, nLen)) {
        RefuseNotify(211150, pBody, nLen);
        return;
    }
    if (CGameFrame* pScene = pApp->GetFrameScene())
        pScene->ShowEliminationRound();
    pApp->SetGameRunning();
}

void CGameNotify::OnMatchTable(const BYTE* pBody, int nLen)
{
    CGameApp* pApp = CGameApp::Current();
    const int64_t nCount = BodyWord(pBody, offsetof(MatchRankHead, nEntryCount));
    const int n = static_cast<int>(std::clamp<int64_t>(nCount, 0, MATCH_RANK_MAX));
    if (nCount < 0 ||
        sizeof(MatchRankHead) + static_cast<uint64_t>(n) * sizeof(MatchRankEntry) > static_cast<uint64_t>(nLen)) {
        RefuseNotify(211170, pBody, nLen);
        return;
    }
    MatchRankHead& head = pApp->GetMatchRankHead();
    head = BodyRecord<MatchRankHead>(pBody, nLen);
    head.nEntryCount = n;
    MatchRankEntry* pEntries = pApp->GetMatchRankEntries();
    for (int i = 0; i < n; ++i) {
        pEntries[i] =
            BodyRecord<MatchRankEntry>(pBody + sizeof head + i * sizeof(MatchRankEntry), sizeof(MatchRankEntry));
        if (SeatRecord* pSeat = pApp->FindSeatInfo(pEntries[i].nUserID)) {
            pSeat->nPointsA = pEntries[i].nPointsA;
            pSeat->nPointsB = pEntries[i].nPointsB;
            pSeat->nRankKey = pEntries[i].nRankKey;
        }
    }
    pApp->SortMatchRanking();
}

void CGameNotify::OnMatchRanking(const BYTE* pBody, int nLen)
{
    CGameApp* pApp = CGameApp::Current();
    pApp->SetRoomKind(MATCH_ROOM_KIND_RANKING);
    SendBodyEvent(pApp->GetSubSystem(), EVENT_SIDE_MATCH_CLOCK_STOP, 0, 0);
    if (CGameFrame* pScene = pApp->GetFrameScene())
        pScene->OnMatchRanking(pBody, nLen);
}

void CGameNotify::OnMatchResult(const BYTE* pBody, int nLen)
{
    if (CGameFrame* pScene = CGameApp::Current()->GetFrameScene())
        pScene->OnMatchResult(pBody, nLen);
}

void CGameNotify::OnMatchBegin(const BYTE* pBody, int nLen)
{
    CGameApp* pApp = CGameApp::Current();
    pApp->SetRoomKind(MATCH_ROOM_KIND_PLAYING);
    if (CGameFrame* pScene = pApp->GetFrameScene())
        pScene->OnMatchBegin(pBody, nLen);
}

void CGameNotify::OnMatchSystemCancel(const BYTE*, int)
{
    if (CGameFrame* pScene = CGameApp::Current()->GetFrameScene())
        pScene->ShowSystemCancel();
}

void CGameNotify::OnMatchNotify211202(const BYTE*, int) {}

void CGameNotify::OnSignUpSucceeded(const BYTE*, int)
{
    if (CGameFrame* pScene = CGameApp::Current()->GetFrameScene())
        pScene->OnSignUpSucceeded();
}

void CGameNotify::OnGiveUpSucceeded(const BYTE*, int)
{
    if (CGameFrame* pScene = CGameApp::Current()->GetFrameScene())
        pScene->OnGiveUpSucceeded();
}

void CGameNotify::OnSignUpFailed(const BYTE* pBody, int nLen)
{
    ShowNotice(CGameApp::Current(), BodyText(pBody, nLen, offsetof(MatchFailedNotice, szText)), "报名失败,请重试!");
}

void CGameNotify::OnGiveUpFailed(const BYTE* pBody, int nLen)
{
    ShowNotice(CGameApp::Current(), BodyText(pBody, nLen, offsetof(MatchFailedNotice, szText)), "退赛失败,请重试!");
}

void CGameNotify::OnMatchNoticeText(const BYTE* pBody, int nLen)
{
    ShowNotice(CGameApp::Current(), BodyText(pBody, nLen, offsetof(MatchNoticeText, szText)), nullptr);
}

void CGameNotify::OnOutQuotaFull(const BYTE* pBody, int nLen)
{
    char szLine[256];
    std::snprintf(szLine, sizeof szLine,
                  " <z=lx系统通知><c=255,s=240> 出局人数已满，本局结束后将等待其他桌结束确定前%d名晋级者。\r\n",
                  BodyRecord<MatchValueNotice>(pBody, nLen).nValue);
    CGameApp::Current()->AddChatText(szLine);
}

void CGameNotify::OnPromotion(const BYTE* pBody, int nLen)
{
    if (CGameFrame* pScene = CGameApp::Current()->GetFrameScene())
        pScene->ShowPromotionNotice(pBody, nLen);
}

void CGameNotify::OnGameTimeout() { CGameApp::Current()->AddChatText(" <z=lx系统通知>#r 游戏超时，本局结束!\r\n"); }

void CGameNotify::OnPinnedDetail(const BYTE* pBody, int nLen)
{
    if (CGameFrame* pScene = CGameApp::Current()->GetFrameScene())
        pScene->ShowPinnedPlayerDetail(pBody, nLen);
}

void CGameNotify::OnSignUpCount(const BYTE* pBody, int nLen)
{
    CGameApp* pApp = CGameApp::Current();
    const EngineParam nCount = BodyRecord<MatchValueNotice>(pBody, nLen).nValue;
    SendBodyEvent(pApp->GetGameView(), EVENT_SIDE_SIGN_UP_COUNT, nCount, 0);
    SendBodyEvent(pApp->GetSubSystem(), EVENT_SIDE_SIGN_UP_COUNT, nCount, 0);
}

void CGameNotify::OnMatchOver(const BYTE* pBody, int nLen)
{
    CGameApp* pApp = CGameApp::Current();
    pApp->CloseConnection();
    const std::string text = BodyText(pBody, nLen, offsetof(MatchOverNotice, szText));
    const size_t nBar = text.find('|');
    const std::string message = nBar == std::string::npos ? std::string() : text.substr(0, nBar);
    const std::string link = nBar == std::string::npos ? text : text.substr(nBar + 1);
    pApp->ShowLinkBox(message.c_str(), link.c_str(), 1, 60, 1, nullptr, "查看成绩", "退出");
}

void CGameNotify::OnLotteryState(const BYTE* pBody, int nLen)
{
    ToViewThenSubSystem(CGameApp::Current(), EVENT_SIDE_LOTTERY_STATE, pBody, nLen);
}

void CGameNotify::OnLotteryCount(const BYTE* pBody, int nLen)
{
    ToViewThenSubSystem(CGameApp::Current(), EVENT_SIDE_LOTTERY_COUNT, pBody, nLen);
}

void CGameNotify::OnLotteryResult(const BYTE* pBody, int nLen)
{
    ToViewThenSubSystem(CGameApp::Current(), EVENT_SIDE_LOTTERY_RESULT, pBody, nLen);
}

void CGameNotify::OnLotteryBroadcast(const BYTE* pBody, int nLen)
{
    ToViewThenSubSystem(CGameApp::Current(), EVENT_SIDE_LOTTERY_BROADCAST, pBody, nLen);
}

void CGameNotify::OnServerNotice(const BYTE* pBody, int nLen)
{
    ToViewThenSubSystem(CGameApp::Current(), EVENT_SIDE_SERVER_NOTICE, pBody, nLen);
}

void CGameNotify::OnTaskAwardFailed(const BYTE* pBody, int nLen)
{
    ToViewThenSubSystem(CGameApp::Current(), EVENT_SIDE_TASK_AWARD, pBody, nLen);
}
