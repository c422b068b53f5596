// The deal: the game's start with its header line, the table reset for a new game, the
// cards dealt one by one or all at once, and the table made ready for the throwing once the
// deal's exchanges are shown.

#include <algorithm>

#include "cardtable/cardgame/CardPlayerBoard.h"
#include "cardtable/game/ChineseNumerals.h"
#include "cardtable/game/VkBrApp.h"
#include "cardtable/game/VkBrCard.h"
#include "cardtable/game/VkBrGameView.h"
#include "cardtable/game/VkBrViewEvents.h"
#include "engine/objects/Button.h"
#include "engine/objects/PictureObject.h"
#include "engine/util/FormatText.h"
#include "net/hall/PlayerAlerts.h"
#include "rules/VkBrTable.h"

namespace {

constexpr DWORD DEAL_STEP_MS = 12;
constexpr DWORD BUY_THREE_DELAY_MS = 600;

} // namespace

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
            AddChat(FormatText(" <c=%d><size=16>淘汰赛第%s轮\r\n", 255, NumberToChineseText(nRound).c_str()));
        else if (pApp->IsSilverRoom())
            AddChat(FormatText("\r\n<size=12>【第%d局】基础银：<c=255>%d<>两\r\n", pData->GetBoutNO(),
                               pData->GetBaseDeposit()));
        else
            AddChat(FormatText("\r\n<size=12>【第%d局】基础分：<c=255>%d<>分\r\n", pData->GetBoutNO(),
                               pData->GetBaseScore()));
    }
    ResetCards();
    HideArrangeWait();
    StartDealing();
    RefreshRanking();
}

void CVkBrGameView::ResetCards()
{
    m_bDealing = FALSE;
    m_nBoardCount = VKBR_CHAIRS;
    m_nDragAnchor = -1;
    m_nDealCount = 0;
    m_nDealIndex = 0;
    m_nDealChair = -1;
    m_nSelectedCount = 0;
    m_nPickToggle = 0;
    m_dwAutoPlayOffTime = 0;
    m_HintUnite = CardUnite{};
    m_HintUnite2 = CardUnite{};
    FillMinusOne(m_nLastHintCards, UNITE_CARD_MAX);
    ResetAllSprites();
    for (int nChair = 0; nChair < m_nBoardCount; ++nChair) {
        const int nSeat = GetSeatOfChair(nChair);
        CCardPlayerBoard* pBoard = GetBoard(nSeat);
        if (!pBoard)
            continue;
        pBoard->SetSeat(nSeat);
        pBoard->PlaceBoard();
        pBoard->ResetRound();
    }
    m_bCalledCardThrown = FALSE;
    m_bOpenPlay = FALSE;
    ResetThrowState();
    StopAction(m_clockTimer);
    m_clockTimer = 0;
}

void CVkBrGameView::ResetAllSprites()
{
    for (int i = 0; i < GetCardTotal(); ++i)
        if (CCardSprite* pCard = m_pCards[i]) {
            pCard->Reset();
            pCard->m_nPosition = i;
            pCard->Redraw();
        }
}

void CVkBrGameView::ResetThrowState()
{
    TableInfo* pInfo = GetTableInfo();
    if (!pInfo)
        return;
    for (int nChair = 0; nChair < std::min(m_nBoardCount, VKBR_CHAIRS); ++nChair)
        pInfo->chairTimes[nChair].nHandCount = 0;
    pInfo->nLastThrowChair = -1;
    pInfo->nLevelRank = 1;
}

void CVkBrGameView::StartDealing()
{
    ShowInfoBoxOfRoom();
    m_nDealCount = 0;
    m_nDealIndex = 0;
    // A first chair from outside the table deals from chair 0, so that every card has a chair.
    const int nFirst = GetTableInfo()->Start.nFirstChair;
    m_nDealChair = GetNextChair(IsValidChair(nFirst) ? nFirst : 0);
    m_bDealing = TRUE;
    const ObjectEvent step{GetId(), TABLE_EVENT_DEAL_STEP, 0, 0};
    RepeatEvent(DEAL_STEP_MS, VKBR_CARDS, &step);
}

void CVkBrGameView::DealOneCard()
{
    CGameApp* pApp = GetApp();
    const TableInfo* pInfo = GetTableInfo();
    m_nDealChair = GetPrevChair(m_nDealChair);
    if (CCardSprite* pCard = m_pCards[m_nDealIndex]) {
        pCard->m_nChair = m_nDealChair;
        pCard->m_nSeat = GetSeatOfChair(m_nDealChair);
        pCard->m_nState = CARD_STATE_HAND;
        pCard->m_nPosition = m_nDealCount;
        pCard->m_bFaceUp = FALSE;
        if (m_nDealChair == pApp->GetChairNO() && !pApp->IsLookOn() && m_nDealCount < UNITE_CARD_MAX) {
            pCard->m_bFaceUp = TRUE;
            // An id the server got wrong deals the card closed, never a card outside the decks.
            const int32_t nCardID = pInfo->Start.nDealtCards[m_nDealCount];
            pCard->m_nCardID = IsValidCardID(nCardID) ? nCardID : -1;
            ++m_nDealCount;
            if (pCard->m_nCardID == VKBR_TOP_CARD)
                static_cast<CVkBrCard*>(pCard)->m_bTopCard = TRUE;
        }
        pCard->Redraw();
    }
    ++m_nDealIndex;
    UpdateHandCount(m_nDealChair);
}

void CVkBrGameView::DealNextCard()
{
    if (!m_bDealing || m_nDealIndex >= VKBR_CARDS)
        return;
    if (m_nDealCount % 2 == 0) {
        RestartSound("Snd_DealCard", &m_dwDealSound);
    }
    DealOneCard();
    if (m_nDealIndex < VKBR_CARDS)
        return;
    m_bDealing = FALSE;
    SortOwnHand(m_nSortKind);
    if (!IsWatching()) {
        const ObjectEvent buy{GetId(), VKBR_EVENT_BUY_THREE, 0, 0};
        Wait(BUY_THREE_DELAY_MS, &buy);
    }
}

void CVkBrGameView::DealAllAtOnce()
{
    if (!m_bDealing)
        return;
    m_bDealing = FALSE;
    while (m_nDealIndex < VKBR_CARDS)
        DealOneCard();
    for (int nChair = 0; nChair < VKBR_CHAIRS; ++nChair)
        ArrangeChairCards(nChair);
    SortOwnHand(m_nSortKind);
}

void CVkBrGameView::RestoreTable()
{
    for (CCardSprite* pExtra : m_pExtraCards)
        if (pExtra) {
            pExtra->m_nState = CARD_STATE_CLEARED;
            pExtra->Redraw();
            pExtra->Hide();
        }
    ShowActionButtons(TRUE);
    const BOOL bWatching = IsWatching();
    for (int i = 0; i < GetCardTotal(); ++i) {
        CCardSprite* pCard = m_pCards[i];
        if (!pCard)
            continue;
        if (pCard->m_nState == CARD_STATE_THROWN)
            pCard->m_nState = CARD_STATE_HAND;
        if (IsOwnHandCard(pCard) && !bWatching) {
            ReleaseOwnCard(pCard);
            pCard->Redraw();
        }
    }
    for (int i = 0; i < GetCardTotal(); ++i) {
        CCardSprite* pCard = m_pCards[i];
        if (!pCard)
            continue;
        pCard->m_nSeat = GetSeatOfChair(pCard->m_nChair);
        if (pCard->m_nCardID != -1)
            pCard->m_bFaceUp = TRUE;
        pCard->Redraw();
    }
    for (int nChair = 0; nChair < VKBR_CHAIRS; ++nChair)
        if (CCardPlayerBoard* pBoard = GetBoardOfChair(nChair))
            pBoard->HideCharacter();
    if (!bWatching)
        RequestCardCheck();
    const ObjectEvent begin{GetId(), VKBR_EVENT_BEGIN_THROWING, 0, 0};
    Wait(0, &begin);
}

void CVkBrGameView::ReleaseOwnCard(CCardSprite* pCard)
{
    auto* pVkBrCard = static_cast<CVkBrCard*>(pCard);
    pVkBrCard->m_bGreyMark = FALSE;
    pVkBrCard->m_bFlying = FALSE;
    pVkBrCard->m_bSelected = FALSE;
    pVkBrCard->EnableInput(FALSE);
    pVkBrCard->EnableInput(TRUE);
}
