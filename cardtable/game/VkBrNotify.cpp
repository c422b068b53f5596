#include "cardtable/game/VkBrNotify.h"

#include <cstdio>

#include "cardtable/game/VkBrGameData.h"
#include "cardtable/game/VkBrGameView.h"
#include "cardtable/protocol/CardLayerIds.h"
#include "framework/app/GameApp.h"
#include "framework/notify/NotifyBody.h"
#include "framework/panels/SystemLayer.h"
#include "platform/display/DisplayWindows.h"

namespace {

constexpr int kLeaveBoxSeconds = 10;

// The words of a 211000 body the game reads; a shorter body reads zeros.
struct GameMinSize {
    DWORD dwId;
    int nMin;
};

constexpr GameMinSize kGameMinSizes[] = {
    {NOTIFY_GAME_START, static_cast<int>(sizeof(GameStartRecord))},
    {NOTIFY_GAME_DATA, static_cast<int>(sizeof(VkBrGameResult))},
    {NOTIFY_TABLE_INFO, static_cast<int>(sizeof(TableInfo))},
    {GR_BUY_THREE, static_cast<int>(sizeof(BuyThreeNotice))},
    {GR_CALL_PASS, static_cast<int>(sizeof(CallRecord))},
    {GR_OPEN_PLAY, static_cast<int>(sizeof(OpenPlayRecord))},
    {GR_TRIBUTE_NOTICE, static_cast<int>(sizeof(TributeNotice))},
    {GR_TRIBUTE, static_cast<int>(sizeof(TributeNotice))},
    {GR_VOICE_PHRASE, static_cast<int>(sizeof(VoiceRecord))},
    {GR_CHECK_CARDS, static_cast<int>(sizeof(CardCheckNotice))},
};

} // namespace

int CVkBrNotify::GetGameMinBodySize(DWORD dwNotifyId)
{
    for (const GameMinSize& entry : kGameMinSizes)
        if (entry.dwId == dwNotifyId)
            return entry.nMin;
    return -1;
}

CVkBrGameData* CVkBrNotify::GetVkBrData()
{
    CGameApp* pApp = CGameApp::Current();
    return pApp ? dynamic_cast<CVkBrGameData*>(pApp->GetGameData()) : nullptr;
}

CVkBrGameView* CVkBrNotify::GetVkBrView() { return dynamic_cast<CVkBrGameView*>(GetTableView()); }

void CVkBrNotify::DispatchNotify(DWORD dwNotifyId, const BYTE* pBody, int nLen)
{
    const int nMin = GetGameMinBodySize(dwNotifyId);
    if (nMin < 0) {
        CCardGameNotify::DispatchNotify(dwNotifyId, pBody, nLen);
        return;
    }
    if (!pBody || nLen < nMin) {
        RefuseNotify(dwNotifyId, pBody, nLen);
        return;
    }
    switch (dwNotifyId) {
    case NOTIFY_GAME_START:
        OnGameStart(BodyRecord<GameStartRecord>(pBody, nLen));
        break;
    case NOTIFY_GAME_DATA:
        OnGameData(BodyRecord<VkBrGameResult>(pBody, nLen));
        break;
    case NOTIFY_TABLE_INFO:
        OnTableInfo(BodyRecord<TableInfo>(pBody, nLen));
        break;
    default:
        DispatchGameMessage(dwNotifyId, pBody, nLen);
        break;
    }
}

void CVkBrNotify::DispatchGameMessage(DWORD dwNotifyId, const BYTE* pBody, int nLen)
{
    CVkBrGameView* pView = GetVkBrView();
    if (!pView)
        return;
    switch (dwNotifyId) {
    case GR_BUY_THREE:
        pView->OnBuyThree(BodyRecord<BuyThreeNotice>(pBody, nLen));
        break;
    case GR_CALL_PASS:
        pView->OnCallPass(BodyRecord<CallRecord>(pBody, nLen));
        break;
    case GR_OPEN_PLAY:
        pView->OnOpenPlay(BodyRecord<OpenPlayRecord>(pBody, nLen));
        break;
    case GR_TRIBUTE_NOTICE:
        pView->OnTributeNotice(BodyRecord<TributeNotice>(pBody, nLen));
        break;
    case GR_TRIBUTE:
        pView->OnTribute(BodyRecord<TributeNotice>(pBody, nLen));
        break;
    case GR_VOICE_PHRASE:
        pView->OnVoicePhrase(BodyRecord<VoiceRecord>(pBody, nLen));
        break;
    case GR_CHECK_CARDS:
        pView->OnCheckCards(BodyRecord<CardCheckNotice>(pBody, nLen));
        break;
    default:
        break;
    }
}

void CVkBrNotify::OnGameStart(const GameStartRecord& record)
{
    if (CGameApp* pApp = CGameApp::Current())
        pApp->SetGameRunning();
    if (CVkBrGameData* pData = GetVkBrData())
        pData->SetGameStart(record);
    if (CCardTableView* pView = GetTableView())
        pView->ShowGameHeader();
}

void CVkBrNotify::OnGameStartData(const BYTE* pData, int nLen)
{
    // The framework gives no promise that a whole start record follows the players.
    if (pData && nLen >= static_cast<int>(sizeof(GameStartRecord)))
        OnGameStart(BodyRecord<GameStartRecord>(pData, nLen));
}

void CVkBrNotify::OnGameData(const VkBrGameResult& result)
{
    CGameApp* pApp = CGameApp::Current();
    if (pApp)
        pApp->ClearGameRunning();
    if (CVkBrGameData* pData = GetVkBrData())
        pData->SetGameData(result);
    if (pApp)
        pApp->OnRoundResult(result.Base);
    if (CVkBrGameView* pView = GetVkBrView())
        pView->ShowRoundSummary();
}

void CVkBrNotify::OnTableInfo(const TableInfo& info)
{
    CCardTableView* pView = GetTableView();
    if (pView)
        pView->ResetCards();
    if (CVkBrGameData* pData = GetVkBrData())
        *pData->GetTableInfo() = info;
    CGameApp* pApp = CGameApp::Current();
    if (auto* pSide = pApp && pApp->IsMatch() ? dynamic_cast<CSystemLayer*>(pApp->GetSubSystem()) : nullptr)
        pSide->RefreshMatchList();
    if (pView)
        pView->RefreshBoards();
}

void CVkBrNotify::OnPlayerLeave(const BYTE* pBody, int nLen)
{
    CGameNotify::OnPlayerLeave(pBody, nLen);
    CGameApp* pApp = CGameApp::Current();
    if (!pApp)
        return;
    if (HWND hMain = pApp->GetMainWindowHandle())
        SetForegroundWindow(hMain);
    const PlayerLeftGameNotice leave = pBody ? BodyRecord<PlayerLeftGameNotice>(pBody, nLen) : PlayerLeftGameNotice{};
    const std::string name = pApp->GetChairDisplayName(leave.nChairNO);
    char text[256];
    if (leave.bForced != 0)
        std::snprintf(text, sizeof text, "%s 已经强行退出，游戏结束。(扣除%d两,%d分)", name.c_str(), -leave.nSilverDiff,
                      -leave.nScoreDiff);
    else
        std::snprintf(text, sizeof text, "%s 已经离开，游戏结束。", name.c_str());
    pApp->ShowInfoBox(text, kLeaveBoxSeconds, STYLE_ONE_ANSWER, "pqf抱歉");
}

void CVkBrNotify::OnPlayerStatus(const BYTE* pBody, int nLen)
{
    if (CVkBrGameView* pView = GetVkBrView())
        pView->ShowChatBubble(BodyRecord<PlayerStatusNotice>(pBody, nLen));
    CGameNotify::OnPlayerStatus(pBody, nLen);
}
