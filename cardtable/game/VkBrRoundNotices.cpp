// The four moments of a game that write into the chat: the header at the start, each throw
// (with the trustee warnings), each pass, and the summary at the end.

#include <cstdio>
#include <string>

#include "cardtable/cardgame/CardPlayerBoard.h"
#include "cardtable/game/ChineseNumerals.h"
#include "cardtable/game/VkBrApp.h"
#include "cardtable/game/VkBrGameData.h"
#include "cardtable/game/VkBrGameView.h"
#include "cardtable/game/VkBrPlayerBoard.h"
#include "cardtable/game/VkBrViewEvents.h"
#include "engine/objects/Button.h"
#include "engine/objects/EventQueue.h"
#include "engine/objects/NumberText.h"
#include "engine/objects/PictureObject.h"
#include "framework/app/GameApp.h"
#include "framework/app/MarkupText.h"
#include "framework/panels/AdvertBar.h"
#include "framework/scene/GameData.h"
#include "framework/scene/GameGlobals.h"
#include "net/hall/HallHelpers.h"
#include "rules/CardHelpers.h"
#include "rules/VkBrTable.h"

namespace {

constexpr COLORREF COLOUR_RED = 255;
constexpr COLORREF COLOUR_BLUE = 16711680;
constexpr COLORREF COLOUR_OTHER_PLAYER = 2302755;
constexpr int SUMMARY_NAME_FIELD = 20;
constexpr int END_KIND_UNSHOWN = 3;
constexpr int READY_SECONDS = 30;
constexpr DWORD READY_AFTER_UNSHOWN_MS = 2000;
constexpr DWORD READY_AFTER_RESULT_MS = 12000;
constexpr int PASS_KIND_YIELD = 1;

template <typename... Args> std::string Format(const char* pszFormat, Args... args)
{
    char text[512];
    std::snprintf(text, sizeof text, pszFormat, args...);
    return text;
}

} // namespace

void CVkBrGameView::AddChat(const std::string& text)
{
    if (CGameApp* pApp = GetApp())
        pApp->AddChatText(text.c_str());
}

void CVkBrGameView::ShowGameHeader()
{
    CGameApp* pApp = GetApp();
    if (!pApp->IsLookOn())
        FlashMainWindow();
    m_bGameStarted = TRUE;
    for (int nChair = 0; nChair < VKBR_CHAIRS; ++nChair)
        if (CCardPlayerBoard* pBoard = GetBoardOfChair(nChair))
            pBoard->HideCharacter();
    HideResultBoxes();
    // The last round's hand alerts (a watcher keeps them between rounds) do not stay on.
    HideAllAlerts();
    m_nAutomaticTurns = 0;
    for (GameObject* pObject : {static_cast<GameObject*>(m_pSlogan), static_cast<GameObject*>(m_pStartButton)})
        if (pObject) {
            pObject->Hide();
            pObject->Refresh();
        }
    if (!pApp->IsReplayMode()) {
        CGameData* pData = GetGameData();
        const int nRound = pApp->GetTableHeader().nEliminationRound;
        if (pApp->IsMatch() && nRound > 0)
            AddChat(Format(" <c=%d><size=16>淘汰赛第%s轮\r\n", 255, NumberToChineseText(nRound).c_str()));
        else if (pApp->IsSilverRoom())
            AddChat(Format("\r\n<size=12>【第%d局】基础银：<c=255>%d<>两\r\n", pData->GetBoutNO(),
                           pData->GetBaseDeposit()));
        else
            AddChat(
                Format("\r\n<size=12>【第%d局】基础分：<c=255>%d<>分\r\n", pData->GetBoutNO(), pData->GetBaseScore()));
    }
    ResetCards();
    HideArrangeWait();
    StartDealing();
    RefreshRanking();
}

void CVkBrGameView::RefreshRanking()
{
    if (GetApp()->GetAdvertAddress().empty())
        return;
    if (auto* pBar = dynamic_cast<CAdvertBar*>(FindObjectByName(ADVERT_BAR_NAME)))
        pBar->ClickPageLink("刷新排名");
}

void CVkBrGameView::WarnTrusteeThrows(const CardsThrow& record)
{
    const int n = record.nAutoCount;
    const int nLimit = record.nAutoThrow;
    if (n > 0 && n < nLimit)
        AddChat(Format(
            "<size=16><c=%d>【警告】您已经托管出牌<><size=16><c=%d>%d<><size=16><c=%d>次，再托管出牌<><size=16><c="
            "%d>%d<><size=16><c=%d>次将独自承担输局扣分。<><>\r\n",
            COLOUR_RED, COLOUR_BLUE, n, COLOUR_RED, COLOUR_BLUE, nLimit - n, COLOUR_RED));
    else if (n >= nLimit && n != 0)
        AddChat(Format(
            "<size=16><c=%d>【警告】您已经托管出牌<><size=16><c=%d>%d<><size=16><c=%d>次，将独自承担输局扣分。<>\r\n",
            COLOUR_RED, COLOUR_BLUE, nLimit, COLOUR_RED));
}

void CVkBrGameView::OnCardsThrown(const CardsThrow& record)
{
    const int nChair = record.nChairNO;
    // A throw from outside the table fits none of the chairs' tables.
    if (!IsValidChair(nChair))
        return;
    CGameApp* pApp = GetApp();
    TableInfo* pInfo = GetTableInfo();
    if (nChair == pApp->GetChairNO())
        WarnTrusteeThrows(record);
    for (int i = 0; i < VKBR_CHAIRS; ++i) {
        pInfo->nYielded[i] = 0;
        ClearBoardMarks(i);
    }
    ClearHint();
    pInfo->nLastThrowChair = record.nNextChair == nChair ? -1 : nChair;
    pInfo->LastUnite = record.Unite;
    HidePlayButtons();
    SetTurnChair(record.nNextChair, record.nNextSeconds);
    PlayThrowSound(record);
    MarkThrownCards(record);
    if (record.nPlace != 0) {
        RestartSound("Snd_ZouKe", &m_dwPlaceSound);
        for (int i = 0; i < VKBR_CHAIRS; ++i)
            ArrangeChairCards(i);
        if (auto* pBoard = dynamic_cast<CVkBrPlayerBoard*>(GetBoardOfChair(nChair))) {
            pBoard->ShowPlace(record.nPlace);
            pBoard->HideAlert();
        }
        const BOOL bAlone = nChair == pInfo->Start.nAllyChair && nChair == pInfo->Start.nLandlordChair;
        if (pInfo->Start.nChairRole[nChair] == ROLE_HIDDEN && !bAlone) {
            pInfo->Start.nChairRole[nChair] = ROLE_OTHER;
            UpdateRoleIcons();
        }
    }
    // A throw the server made for the own chair leaves no card of the hand raised.
    if (nChair == pApp->GetChairNO())
        UnselectAll();
    ArrangeChairCards(nChair);
    if (nChair == pApp->GetChairNO())
        SortOwnHand(m_nSortKind);
    CheckOwnTurn();
    ScheduleAutoPass(record.nNextChair);
}

void CVkBrGameView::OnPlayerPassed(const CardsPass& record)
{
    const int nChair = record.nChairNO;
    if (!IsValidChair(nChair))
        return;
    TableInfo* pInfo = GetTableInfo();
    HidePlayButtons();
    // The own turn went by without the selected cards (the server passed for the chair): they
    // go back down into the hand.
    if (nChair == GetApp()->GetChairNO())
        UnselectAll();
    if (record.bYield == PASS_KIND_YIELD) {
        pInfo->nYielded[nChair] = 1;
        ShowPassMark(nChair, VKBR_MARK_YIELD, 0);
        PlayYieldSound();
    } else {
        ShowPassMark(nChair, VKBR_MARK_PASS, 0);
        PlayPassSound(0);
    }
    if (record.bNewTrick != 0) {
        pInfo->nLastThrowChair = -1;
        ClearThrow(-1);
    }
    SetTurnChair(record.nNextChair, record.nNextSeconds);
    CheckOwnTurn();
    ScheduleAutoPass(record.nNextChair);
}

void CVkBrGameView::WriteSummaryLine(int nChair, int nScore)
{
    CGameApp* pApp = GetApp();
    const COLORREF colour = nChair == pApp->GetChairNO() ? COLOUR_RED : COLOUR_OTHER_PLAYER;
    const std::string name = pApp->GetChairUserName(nChair);
    AddChat(Format(" <c=%d>[%s]", colour, EscapeMarkup(name).c_str()));
    // The fill counts the name's own bytes, so that the scores line up as the name shows.
    const int nLength = static_cast<int>(name.size());
    if (nLength + 2 <= SUMMARY_NAME_FIELD)
        for (int i = 0; i < SUMMARY_NAME_FIELD - 1 - nLength; ++i)
            AddChat(" ");
    AddChat(Format(nScore >= 0 ? "<c=%d>+%d分\r\n" : "<c=%d>%d分\r\n", colour, nScore));
}

void CVkBrGameView::ShowRoundSummary()
{
    auto* pApp = CVkBrApp::Current();
    if (!pApp)
        return;
    pApp->nSortType = m_nSortKind;
    const BOOL bPlayer = !pApp->IsLookOn();
    if (bPlayer)
        FlashMainWindow();
    StopCallTicker();
    StopClock();
    HidePlayButtons();
    ShowActionButtons(FALSE);
    if (!bPlayer && m_pAskCardsButton) {
        m_pAskCardsButton->Hide();
        m_pAskCardsButton->Refresh();
    }
    const VkBrGameResult& result = *pApp->GetVkBrGameData().GetGameDataBlock();
    const TableInfo* pInfo = GetTableInfo();
    AddChat("\r\n");
    AddChat(Format(" <c=%d><size=14>===本局结束===\r\n", 0));
    const BOOL bUnshown = result.nEndKind == END_KIND_UNSHOWN;
    for (int nChair = 0; nChair < VKBR_CHAIRS; ++nChair) {
        auto* pBoard = dynamic_cast<CVkBrPlayerBoard*>(GetBoardOfChair(nChair));
        if (!bUnshown) {
            int32_t ids[UNITE_CARD_MAX];
            std::copy(std::begin(result.nChairCards[nChair]), std::end(result.nChairCards[nChair]), ids);
            SetHandCards(nChair, ids, UNITE_CARD_MAX);
            ArrangeChairCards(nChair);
            if (pBoard) {
                const int nRole = nChair == pInfo->Start.nLandlordChair ? ROLE_LANDLORD
                                  : nChair == pInfo->Start.nAllyChair   ? ROLE_ALLY
                                                                        : ROLE_OTHER;
                pBoard->SetRole(1, nRole);
            }
        }
        RefreshBoard(nChair, 0);
        if (pBoard)
            pBoard->HideStatus();
        WriteSummaryLine(nChair, result.Base.nScoreDiffs[nChair]);
    }
    AddChat("\r\n");
    HideAllAlerts();
    if (bUnshown) {
        for (GameObject* pObject : {static_cast<GameObject*>(m_pChoiceButtons[1]),
                                    static_cast<GameObject*>(m_pChoiceButtons[0]), static_cast<GameObject*>(m_pClock)})
            if (pObject)
                pObject->Hide();
        StopCallTicker();
        StopClock();
        if (result.nEndFlag != 0) {
            ClearTable();
            ResetCards();
            if (bPlayer && m_pStartButton)
                m_pStartButton->Show();
        } else {
            StartReadyClock(READY_AFTER_UNSHOWN_MS);
            const ObjectEvent cont{GetId(), TABLE_EVENT_CONTINUE, 0, 0};
            Wait(0, &cont);
        }
    } else if (result.nEndFlag == 0 && bPlayer) {
        StartReadyClock(READY_AFTER_RESULT_MS);
        ShowPlayerResultBox();
        CentreAndShow(m_pPlayerResultBox);
    } else {
        ShowResultBox();
        CentreAndShow(m_pResultBox);
    }
    RefreshRanking();
    if (bPlayer && pApp->IsMatch() && !pApp->IsReplayMode())
        if (EventQueue* pQueue = GetGameFrameEventQueue()) {
            pQueue->SetBusy();
            const ObjectEvent reset{GetId(), TABLE_EVENT_IDLE_RESET, 0, 0};
            Wait(static_cast<DWORD>(1000 * result.nNextStepWait), &reset);
        }
}

void CVkBrGameView::CentreAndShow(GameObject* pBox)
{
    if (!pBox)
        return;
    RECT rect{};
    GetRect(&rect);
    pBox->MoveTo((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    pBox->Show();
    pBox->Refresh();
}

void CVkBrGameView::StartReadyClock(DWORD dwDelay)
{
    m_bGameStarted = FALSE;
    m_nReadySeconds = READY_SECONDS;
    const ObjectEvent tick{GetId(), VKBR_EVENT_READY_TICK, 0, 0};
    Wait(dwDelay, &tick);
}
