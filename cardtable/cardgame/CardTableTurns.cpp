// The turn moved by the server without cards changing, and the pass hint.

#include "cardtable/cardgame/CardGameApp.h"
#include "cardtable/cardgame/CardPlayerBoard.h"
#include "cardtable/cardgame/CardSprite.h"
#include "cardtable/cardgame/CardTableView.h"
#include "cardtable/cardgame/TableViewEvents.h"
#include "engine/objects/NumberText.h"
#include "engine/objects/PictureObject.h"
#include "framework/scene/GameData.h"

// Moves the turn clock on server notices, and shows or takes away the marks that go with a turn.
// Both turn handlers end in SetTurnChair with the throw wait as the time; OnTurnAfterChair gives
// it the chair before the one named, so chair 0 of 4 puts the clock on chair 3. Clearing a throw
// changes card states first and then takes the marks off the boards.
void CCardTableView::OnTurnAfterChair(int nChair)
{
    auto* pApp = dynamic_cast<CCardGameApp*>(GetApp());
    if (!pApp)
        return;
    // A chair outside the table has no next chair: the clock goes off the view.
    const BOOL bValid = nChair >= 0 && nChair < pApp->GetChairCount();
    SetTurnChair(bValid ? GetPrevChair(nChair) : -1, pApp->GetThrowWait());
}

void CCardTableView::OnThrowingStarted()
{
    auto* pApp = dynamic_cast<CCardGameApp*>(GetApp());
    if (!pApp || !pApp->GetGameData())
        return;
    SetTurnChair(pApp->GetGameData()->GetCurrentChair(), pApp->GetThrowWait());
    CheckOwnTurn();
}

void CCardTableView::ShowNoBiggerCards()
{
    PictureObject* pHint = m_pPassHint;
    if (!pHint)
        return;
    // Actions left from an earlier call are stopped first, so an old hide cannot cut the new
    // showing short.
    StopObjectActions(pHint->GetId());
    pHint->Show();
    pHint->Refresh();
    BeginGroup();
    AnimateFrames(pHint, 0, 1, 0, 0, nullptr);
    NextGroup();
    ShowOrHide(pHint, FALSE, nullptr);
    EndGroup();
}

void CCardTableView::StopClock()
{
    StopAction(m_clockTimer);
    // Zero marks that no timer is held.
    m_clockTimer = 0;
    if (m_pClock) {
        m_pClock->Hide();
        m_pClock->Refresh();
    }
    // Stopping the clock also ends automatic play, on the flag and on the own board.
    SetAutoPlay(FALSE);
    if (CCardPlayerBoard* pBoard = GetBoard(0))
        pBoard->ShowAutoPlay(FALSE);
}

void CCardTableView::ClearThrow(int nChair)
{
    // GetCardTotal is virtual while m_pCards has CARD_SPRITE_COUNT slots, so an override must not
    // answer more.
    for (int i = 0; i < GetCardTotal(); ++i) {
        CCardSprite* pCard = m_pCards[i];
        if (pCard && pCard->m_nState == CARD_STATE_THROWN && (nChair == -1 || pCard->m_nChair == nChair)) {
            pCard->m_nState = CARD_STATE_CLEARED;
            pCard->Redraw();
        }
    }
    HideThrowMarks(nChair);
}

void CCardTableView::HideThrowMarks(int nChair)
{
    for (int i = 0; i < m_nBoardCount; ++i) {
        if (nChair != -1 && i != nChair)
            continue;
        if (CCardPlayerBoard* pBoard = GetBoardOfChair(i)) {
            pBoard->HideTip();
            pBoard->HideReady();
        }
    }
}
