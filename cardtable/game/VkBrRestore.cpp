// A running game shown again from the table state: the cards, the boards, the clock and
// the buttons of the current step.

#include "cardtable/game/VkBrApp.h"
#include "cardtable/game/VkBrCard.h"
#include "cardtable/game/VkBrGameView.h"
#include "cardtable/game/VkBrPlayerBoard.h"
#include "cardtable/game/VkBrViewEvents.h"
#include "cardtable/protocol/CardLayerIds.h"
#include "engine/objects/Button.h"
#include "framework/app/Saturated.h"
#include "rules/GameTable.h"

namespace {

// A card record of the table info within the table's bounds: a chair of the table or none,
// an id of the decks or none, a known state and a place among the cards.
bool IsSoundCardRecord(const CardRecord& record)
{
    return record.nChairNO >= -1 && record.nChairNO < VKBR_CHAIRS && record.nCardID >= -1 &&
           record.nCardID < VKBR_CARDS && record.nState >= CARD_STATE_PILE && record.nState <= CARD_STATE_CLEARED &&
           record.nThrowIndex >= -1 && record.nThrowIndex < VKBR_CARDS && record.nThrowCount >= 0 &&
           record.nThrowCount <= VKBR_CARDS;
}

} // namespace

void CVkBrGameView::ShowTableAgain()
{
    CGameApp* pApp = GetApp();
    if (!pApp)
        return;
    if (!pApp->IsLookOn())
        PostGameRequest(CARD_NOTE_TABLE_SHOWN, 0, nullptr);
    // A round in play that the client joins has had no header of its own: without the flag its
    // hands of 20 cards or fewer would show neither their alert nor their count.
    if (GetTableInfo()->Start.dwStatus & TS_PLAYING)
        m_bGameStarted = TRUE;
    RestoreCards();
    RestoreBoards();
    RestoreClock();
    RestoreButtons();
    ShowWaitingText();
    pApp->NotifyAdvertBar();
}

void CVkBrGameView::RestoreCards()
{
    const TableInfo* pInfo = GetTableInfo();
    const BOOL bThrowing = (pInfo->Start.dwStatus & TS_WAITING_THROW) != 0;
    for (int i = 0; i < VKBR_CARDS; ++i) {
        auto* pCard = static_cast<CVkBrCard*>(m_pCards[i]);
        if (!pCard)
            continue;
        const CardRecord& record = pInfo->CardRecords[i];
        pCard->Reset();
        // A record the server got wrong leaves its card in the pile.
        if (!IsSoundCardRecord(record)) {
            pCard->Redraw();
            continue;
        }
        pCard->m_nChair = record.nChairNO;
        pCard->m_nSeat = GetSeatOfChair(record.nChairNO);
        pCard->m_nCardID = record.nCardID;
        pCard->m_nState = record.nState;
        pCard->m_nPosition = record.nThrowIndex;
        pCard->m_nGroupCount = record.nThrowCount;
        if (record.nCardID != -1)
            pCard->m_bFaceUp = TRUE;
        if (record.nCardID == pInfo->Start.nSpecialCard)
            pCard->m_bCalledCard = TRUE;
        if (record.nCardID == VKBR_TOP_CARD)
            pCard->m_bTopCard = TRUE;
        if (record.nState == CARD_STATE_THROWN) {
            pCard->m_nBadgeCount = record.nThrowIndex == 0 ? record.nThrowCount : 0;
            continue;
        }
        if (bThrowing && IsOwnHandCard(pCard))
            ReleaseOwnCard(pCard);
        pCard->Redraw();
    }
    for (int i = 0; i < VKBR_CARDS; ++i)
        if (m_pCards[i] && m_pCards[i]->m_nState == CARD_STATE_THROWN)
            m_pCards[i]->Redraw();
    for (int nChair = 0; nChair < VKBR_CHAIRS; ++nChair)
        ArrangeChairCards(nChair);
    SortOwnHand(m_nSortKind);
}

void CVkBrGameView::RestoreBoards()
{
    const TableInfo* pInfo = GetTableInfo();
    const BOOL bThrowing = (pInfo->Start.dwStatus & TS_WAITING_THROW) != 0;
    for (int nChair = 0; nChair < VKBR_CHAIRS; ++nChair) {
        const int nSeat = GetSeatOfChair(nChair);
        auto* pBoard = dynamic_cast<CVkBrPlayerBoard*>(GetBoard(nSeat));
        if (!pBoard)
            continue;
        pBoard->SetSeat(nSeat);
        pBoard->SetPlayer(nChair);
        pBoard->PlaceBoard();
        pBoard->HideCharacter();
        if (bThrowing && pInfo->nFinishPlace[nChair] != 0)
            pBoard->ShowPlace(pInfo->nFinishPlace[nChair]);
    }
    UpdateRoleIcons();
}

void CVkBrGameView::RestoreClock()
{
    const TableInfo* pInfo = GetTableInfo();
    const DWORD dwStatus = pInfo->Start.dwStatus;
    const int nChair = pInfo->Start.nCurrentChair;
    const int nElapsed = pInfo->Start.nElapsed;
    // Only a step that times a decision has a clock; an idle table starts none.
    if (!(dwStatus & (TS_WAITING_THROW | TS_WAITING_CALL_ALLY | TS_WAITING_OPEN_CHOICE)))
        return;
    StartClockTimer();
    m_CallTicker.Start();
    if (dwStatus & TS_WAITING_THROW) {
        SetTurnChair(nChair, SaturatedSub(pInfo->Start.nThrowWait, nElapsed));
        ShowInfoBoxOfRoom();
    } else if (dwStatus & TS_WAITING_CALL_ALLY) {
        MoveClockToChair(nChair, SaturatedSub(pInfo->Start.nCallWait, nElapsed));
    } else {
        MoveClockToChair(nChair, SaturatedSub(pInfo->Start.nMingAnWait, nElapsed));
    }
}

void CVkBrGameView::RestoreButtons()
{
    const TableInfo* pInfo = GetTableInfo();
    const DWORD dwStatus = pInfo->Start.dwStatus;
    const BOOL bOwnDecides = pInfo->Start.nCurrentChair == GetApp()->GetChairNO() && !IsWatching();
    if (dwStatus & TS_WAITING_THROW) {
        ShowActionButtons(TRUE);
        if (IsWatching() && m_pAskCardsButton) {
            m_pAskCardsButton->Show();
            m_pAskCardsButton->Refresh();
        }
        CheckOwnTurn();
    } else if ((dwStatus & TS_WAITING_CALL_ALLY) && bOwnDecides) {
        if (m_pChoiceButtons[1]) {
            m_pChoiceButtons[1]->Enable(FALSE);
            m_pChoiceButtons[1]->Show();
        }
        if (m_pChoiceButtons[0])
            m_pChoiceButtons[0]->Show();
        PlaceChoiceButtons();
        UpdateThrowButton();
        MarkCallableCards();
    } else if ((dwStatus & TS_WAITING_OPEN_CHOICE) && bOwnDecides) {
        const BOOL bAlone = pInfo->Start.nLandlordChair == pInfo->Start.nAllyChair;
        for (int i = 0; i < 2; ++i)
            if (Button* pButton = m_pChoiceButtons[(bAlone ? 4 : 2) + i])
                pButton->Show();
        PlaceChoiceButtons();
    }
}
