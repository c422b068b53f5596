// The sink's handlers of the table, player and room notifications.

#include <algorithm>
#include <string>

#include "engine/util/FormatText.h"
#include "framework/app/GameApp.h"
#include "framework/app/MarkupText.h"
#include "framework/notify/GameNotify.h"
#include "framework/notify/NotifyBody.h"
#include "framework/protocol/RequestBodies.h"
#include "framework/protocol/SeatNotices.h"
#include "framework/protocol/TableNotices.h"
#include "framework/scene/GameData.h"
#include "framework/scene/GameFrame.h"
#include "framework/scene/GameFrameWnd.h"
#include "framework/scene/GameView.h"
#include "platform/win/Window.h"
#include "rules/TableRecords.h"

namespace {

constexpr DWORD EVENT_WATCH_PERMISSION = 80000065;
constexpr int TABLE_END_SECONDS = 5;
constexpr int TABLE_BOUTS_SECONDS = 30;
constexpr int TABLE_CLOSED_SECONDS = 60;
constexpr DWORD TABLE_END_STYLE = 1;
constexpr int CLOSED_PERIODS_MAX = 8;
constexpr int USER_SCORES_MAX = PLAYER_CHAIR_MAX + TABLE_WATCHER_MAX;

EngineParam Param(const BYTE* pBody) { return ParamOf(pBody); }
EngineParam Length(int nLen) { return static_cast<EngineParam>(nLen); }

} // namespace

void CGameNotify::OnCallPlayer(const BYTE* pBody, int nLen)
{
    CGameApp* pApp = CGameApp::Current();
    const auto call = BodyRecord<CallPlayerBody>(pBody, nLen);
    const int nCaller = call.head.nUserId;
    const int nCalled = call.nCalledUserId;
    const std::string line = FormatText(" %s呼叫 <c=%d>%s\n", EscapeMarkup(pApp->GetUserDisplayName(nCaller)).c_str(),
                                        32768, EscapeMarkup(pApp->GetUserDisplayName(nCalled)).c_str());
    pApp->AddChatText(line.c_str());
    WindowObject* pScene = pApp->GetGameFrame();
    if (pScene && nCalled == pApp->GetUserID())
        pScene->PlaySound("SndAhoo", 1, nullptr);
}

void CGameNotify::OnChatMessage(const BYTE* pBody, int nLen)
{
    SendBodyEvent(CGameApp::Current()->GetSubSystem(), EVENT_SIDE_CHAT_RECEIVED, Param(pBody), Length(nLen));
}

void CGameNotify::OnLeaveRequest(const BYTE* pBody, int nLen)
{
    if (CGameFrame* pScene = CGameApp::Current()->GetFrameScene())
        pScene->ShowLeaveRequest(pBody, nLen);
}

void CGameNotify::OnLeaveAnswer(const BYTE* pBody, int nLen)
{
    CGameApp* pApp = CGameApp::Current();
    const auto answer = BodyRecord<LeaveAnswerNotice>(pBody, nLen);
    const std::string line =
        FormatText(" <c=%d>%s%s%s的退出请求 \r\n", 2906200, EscapeMarkup(pApp->GetUserName(answer.nUserID)).c_str(),
                   answer.bAgree ? "答应" : "拒绝", EscapeMarkup(pApp->GetUserName(answer.nAskerUserID)).c_str());
    pApp->AddChatText(line.c_str());
    CGameData* pData = pApp->GetGameData();
    if (!answer.bAgree && pData)
        pData->ClearExitRequestTick();
}

void CGameNotify::OnPlayerLeave(const BYTE*, int)
{
    CGameApp* pApp = CGameApp::Current();
    if (CGameFrameWnd* pFrame = pApp->GetMainFrame())
        pFrame->StopCloseAfterLeave();
    pApp->ShowWaitText(nullptr, FALSE);
    pApp->CloseConnection();
}

void CGameNotify::OnPlayerExit(const BYTE* pBody, int nLen)
{
    CGameApp* pApp = CGameApp::Current();
    if (pApp->IsGameRunning() && !(pApp->GetRoomConfigs() & ROOM_CONFIG_ENTER_WHILE_PLAYING))
        return;
    const auto notice = BodyRecord<PlayerExitNotice>(pBody, nLen);
    const int nChair = notice.nChairNO;
    PlayerRecord* pFound = pApp->FindUser(notice.nUserID);
    PlayerRecord* pPlayer = pApp->GetPlayer(nChair);
    if (!pFound || !pPlayer || pFound->nTableNO != notice.nTableNO || pFound->nChairNO != nChair || pFound->nLookOn)
        return;
    if (nChair == pApp->GetChairNO()) {
        if (pApp->IsLookOn()) {
            const std::string text =
                FormatText("%s 已经离开，旁观结束。", CanvasText(pApp->GetChairDisplayName(nChair)).c_str());
            pApp->ShowMessageBox(text.c_str(), nullptr, nullptr, 10, STYLE_ONE_ANSWER, "pqf抱歉");
        } else if (notice.bConsent != 0) {
            pApp->ShowMessageBox("其他玩家同意您退出游戏！", nullptr, nullptr, 10, STYLE_ONE_ANSWER, "pqf胜利");
        }
    }
    if (pPlayer->nUserID != 0)
        if (CGameFrame* pScene = pApp->GetFrameScene())
            pScene->OnPlayerLeave(pPlayer);
    *pPlayer = PlayerRecord{};
    pApp->SetTableChairs(std::max(pApp->GetTableChairs() - 1, 0));
    *pFound = PlayerRecord{};
}

void CGameNotify::OnPlayerEnter(const BYTE* pBody, int nLen)
{
    CGameApp* pApp = CGameApp::Current();
    if (pApp->IsGameRunning() && !(pApp->GetRoomConfigs() & ROOM_CONFIG_ENTER_WHILE_PLAYING))
        return;
    const auto info = BodyRecord<PlayerInfo>(pBody, nLen);
    PlayerRecord* pPlayer = pApp->GetPlayer(info.nChairNO);
    if (info.nUserID <= 0 || !pPlayer)
        return;
    if (!pApp->HasChairPlayer(info.nChairNO))
        pApp->SetTableChairs(std::min(pApp->GetTableChairs() + 1, pApp->GetChairCount()));
    *pPlayer = PlayerRecord{};
    pApp->ApplyPlayerInfo(*pPlayer, info);
    if (CGameFrame* pScene = pApp->GetFrameScene())
        pScene->OnPlayerEnter(pPlayer);
}

void CGameNotify::OnLookOnLeave(const BYTE* pBody, int nLen)
{
    CGameApp* pApp = CGameApp::Current();
    PlayerRecord* pRecord = pApp->FindUser(BodyRecord<WatcherLeaveNotice>(pBody, nLen).nUserID);
    CGameFrame* pScene = pApp->GetFrameScene();
    if (pRecord && pScene)
        pScene->OnLookOnLeave(pRecord);
}

void CGameNotify::OnForwardToHall(const BYTE* pBody, int)
{
    CGameApp* pApp = CGameApp::Current();
    const HWND hHall = pApp->GetHallWindow();
    if (hHall)
        PostMessageA(hHall, HALL_MSG_FORWARD, reinterpret_cast<WPARAM>(pApp->GetMainWindowForHall()),
                     static_cast<LPARAM>(BodyWord(pBody, 0)));
}

void CGameNotify::OnRandomTable(const BYTE* pBody, int nLen)
{
    CGameApp* pApp = CGameApp::Current();
    const int64_t nCount = BodyWord(pBody, offsetof(TablePlayersHead, nCount));
    const int64_t nStart = sizeof(TablePlayersHead) + nCount * static_cast<int64_t>(sizeof(PlayerInfo));
    if (nCount < 0 || nStart > nLen || !pApp->ApplyTablePlayers(pBody, nLen)) {
        RefuseNotify(211028, pBody, nLen);
        return;
    }
    if (CGameFrame* pScene = pApp->GetFrameScene())
        pScene->OnRandomTable();
    OnGameStartData(pBody + nStart, nLen - static_cast<int>(nStart));
}

void CGameNotify::OnGameStartData(const BYTE*, int) {}

void CGameNotify::OnUserScores(const BYTE* pBody, int nLen)
{
    CGameApp* pApp = CGameApp::Current();
    const int64_t nCount = BodyRecord<UserScoresHead>(pBody, nLen).nCount;
    const int n = static_cast<int>(std::clamp<int64_t>(nCount, 0, USER_SCORES_MAX));
    if (nCount < 0 ||
        sizeof(UserScoresHead) + static_cast<int64_t>(n) * sizeof(UserScoreEntry) > static_cast<uint64_t>(nLen)) {
        RefuseNotify(211030, pBody, nLen);
        return;
    }
    for (int i = 0; i < n; ++i) {
        const auto entry = BodyRecord<UserScoreEntry>(pBody + sizeof(UserScoresHead) + i * sizeof(UserScoreEntry),
                                                      sizeof(UserScoreEntry));
        if (PlayerRecord* pRecord = pApp->FindUser(entry.nUserID)) {
            pRecord->nScore = entry.nScore;
            pRecord->nSilver = entry.nSilver;
            pRecord->nLevel = entry.nLevel;
            std::memcpy(pRecord->szLevelName, entry.szLevelName, sizeof pRecord->szLevelName);
        }
    }
}

void CGameNotify::ShowTableEndBox(const BYTE* pBody, LPCSTR lpszFormat, int nSeconds)
{
    CGameApp* pApp = CGameApp::Current();
    const std::string name = CanvasText(pApp->GetUserName(BodyWord(pBody, 0)));
    pApp->ShowInfoBox(FormatText(lpszFormat, name.c_str()).c_str(), nSeconds, TABLE_END_STYLE, nullptr);
}

void CGameNotify::OnTableEndNoSilver(const BYTE* pBody, int)
{
    ShowTableEndBox(pBody, "%s的银子不够了，这一桌游戏结束。", TABLE_END_SECONDS);
}

void CGameNotify::OnTableEndNoSeat(const BYTE*, int)
{
    CGameApp::Current()->ShowInfoBox("有玩家未入座，游戏结束。", TABLE_END_SECONDS, TABLE_END_STYLE, nullptr);
}

void CGameNotify::OnTableEndNoScore(const BYTE* pBody, int)
{
    ShowTableEndBox(pBody, "%s的积分不够了，这一桌游戏结束。", TABLE_END_SECONDS);
}

void CGameNotify::OnTableEndScoreLimit(const BYTE* pBody, int)
{
    ShowTableEndBox(pBody, "%s的积分超出限制，这一桌游戏结束。", TABLE_END_SECONDS);
}

void CGameNotify::OnTableEndUserBouts(const BYTE* pBody, int)
{
    CGameApp* pApp = CGameApp::Current();
    const std::string name = CanvasText(pApp->GetUserName(BodyWord(pBody, 0)));
    const std::string text =
        FormatText("%s的总局数超出限制(%d局)，这一桌游戏结束。", name.c_str(), BodyWord(pBody, 12));
    pApp->ShowInfoBox(text.c_str(), TABLE_BOUTS_SECONDS, TABLE_END_STYLE, nullptr);
}

void CGameNotify::OnTableEndTableBouts(const BYTE* pBody, int)
{
    const std::string text = FormatText("这一桌的局数超出限制(%d局)，游戏结束。", BodyWord(pBody, 8));
    CGameApp::Current()->ShowInfoBox(text.c_str(), TABLE_BOUTS_SECONDS, TABLE_END_STYLE, nullptr);
}

void CGameNotify::OnTableEndClosedHours(const BYTE* pBody, int)
{
    std::string text = "已超出限定时间，不能继续游戏。";
    const int n = std::clamp(BodyWord(pBody, 8), 0, CLOSED_PERIODS_MAX);
    if (n > 0) {
        text += "下列时间段开放：\r\n\r\n";
        for (int i = 0; i < n; ++i) {
            const int nStart = BodyWord(pBody, 28 + 4 * i);
            const int nEnd = BodyWord(pBody, 60 + 4 * i);
            text += FormatText("%d点%02d分 ~ %d点%02d分\r\n", nStart / 100, nStart % 100, nEnd / 100, nEnd % 100);
        }
    }
    CGameApp::Current()->ShowInfoBox(text.c_str(), TABLE_CLOSED_SECONDS, TABLE_END_STYLE, nullptr);
}

void CGameNotify::OnTableEndText(const BYTE* pBody, int nLen)
{
    CGameApp::Current()->ShowInfoBox(BodyText(pBody, nLen, 8).c_str(), TABLE_CLOSED_SECONDS, TABLE_END_STYLE, nullptr);
}

void CGameNotify::OnPlayerStatus(const BYTE* pBody, int nLen)
{
    SendBodyEvent(CGameApp::Current()->GetSubSystem(), EVENT_SIDE_TABLE_MESSAGE, Param(pBody), Length(nLen));
}

void CGameNotify::OnAdvertPage(const BYTE* pBody, int nLen)
{
    CGameApp* pApp = CGameApp::Current();
    const std::string address = BodyText(pBody, nLen, 32);
    if (address.size() >= ADVERT_ADDRESS_SIZE) {
        RefuseNotify(211400, pBody, nLen);
        return;
    }
    pApp->SetAdvertAddress(address);
    GameObject* pSubSystem = pApp->GetSubSystem();
    if (!pSubSystem)
        return;
    // The layer frees the copy (delete[]).
    char* pszCopy = new char[address.size() + 2]();
    std::memcpy(pszCopy, address.data(), address.size());
    SendBodyEvent(pSubSystem, EVENT_SIDE_ADVERT_PAGE, ParamOf(pszCopy), Length(static_cast<int>(address.size())));
}

void CGameNotify::OnCharacterChanged(const BYTE* pBody, int nLen)
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp->SetPlayerCharacter(BodyRecord<CharacterNotice>(pBody, nLen)))
        return;
    ToViewThenSubSystem(pApp, EVENT_CHARACTER_CHANGED, pBody, nLen);
}

void CGameNotify::OnWatchPermission(const BYTE* pBody, int nLen)
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp->SetPlayerFlag1(BodyRecord<PlayerFlagNotice>(pBody, nLen)))
        return;
    ToViewThenSubSystem(pApp, EVENT_WATCH_PERMISSION, pBody, nLen);
}

void CGameNotify::OnRoundResult(const BYTE* pBody, int nLen)
{
    CGameApp::Current()->OnPlayerResult(BodyRecord<LeaveRecord>(pBody, nLen));
}

void CGameNotify::OnSilverChanged(const BYTE* pBody, int nLen)
{
    CGameApp::Current()->SetChairSilver(BodyRecord<ChairValueNotice>(pBody, nLen));
}

void CGameNotify::OnScoreChanged(const BYTE* pBody, int nLen)
{
    CGameApp::Current()->SetChairScore(BodyRecord<ChairValueNotice>(pBody, nLen));
}

void CGameNotify::OnTableChanged(const BYTE* pBody, int nLen)
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp->ApplyTableSeats(pBody, nLen)) {
        RefuseNotify(211700, pBody, nLen);
        return;
    }
    if (CGameFrame* pScene = pApp->GetFrameScene())
        pScene->OnTableChanged();
}

void CGameNotify::OnIdleRounds(const BYTE* pBody, int)
{
    CGameApp* pApp = CGameApp::Current();
    if (pApp->IsLookOn() || BodyWord(pBody, 0) != pApp->GetUserID() || BodyWord(pBody, 4) != pApp->GetChairNO())
        return;
    const std::string text = FormatText("您已经连续%d局未参与本桌游戏了，请您换张桌子！", BodyWord(pBody, 8));
    pApp->ShowInfoBox(text.c_str(), TABLE_END_SECONDS, TABLE_END_STYLE, nullptr);
}

void CGameNotify::OnAmuletSkill(const BYTE* pBody, int nLen)
{
    CGameApp* pApp = CGameApp::Current();
    SendBodyEvent(pApp->GetSubSystem(), EVENT_SIDE_AMULET, Param(pBody), Length(nLen));
    SendBodyEvent(pApp->GetGameView(), EVENT_SIDE_AMULET, Param(pBody), Length(nLen));
}

void CGameNotify::OnPlayerNames(const BYTE* pBody, int nLen)
{
    CGameApp::Current()->SetPlayerNames(BodyRecord<PlayerNamesNotice>(pBody, nLen));
}

void CGameNotify::OnViewNotice(const BYTE* pBody, int nLen)
{
    SendBodyEvent(CGameApp::Current()->GetGameView(), EVENT_VIEW_NOTICE, Param(pBody), Length(nLen));
}

void CGameNotify::OnRechargeNotice(const BYTE* pBody, int nLen)
{
    CGameApp::Current()->OnScoreNotice(BodyRecord<ScoreNotice>(pBody, nLen));
}

void CGameNotify::OnRechargeNoticeEx(const BYTE* pBody, int nLen)
{
    CGameApp::Current()->OnSilverNotice2(BodyRecord<SilverNotice>(pBody, nLen));
}
