// The game view's card handling: the mouse on the cards with the ally call and the smart
// selection, the sprite lookups, a hand written from a list and a hand arranged again.

#include <algorithm>

#include "cardtable/game/VkBrApp.h"
#include "cardtable/game/VkBrCard.h"
#include "cardtable/game/VkBrGameView.h"
#include "cardtable/game/VkBrViewEvents.h"
#include "cardtable/protocol/GameRecords.h"
#include "engine/objects/Button.h"
#include "engine/objects/WidgetSupport.h"
#include "rules/CardFunc.h"
#include "rules/CardHelpers.h"
#include "rules/GameTable.h"

namespace {

constexpr int RANK_TWO = 1;
constexpr int ALERT_HAND_SIZE = 20;
BOOL IsJokerOrTwo(int nRank) { return nRank == RANK_SMALL_JOKER || nRank == RANK_BIG_JOKER || nRank == RANK_TWO; }

} // namespace

DWORD CVkBrGameView::OnCardEvent(const ObjectEvent& event)
{
    auto* pCard = reinterpret_cast<CCardSprite*>(event.param1);
    const DWORD dwStatus = GetTableInfo()->Start.dwStatus;
    switch (event.dwEventId) {
    case CARD_EVENT_LDOWN:
        return OnCardPressed(pCard);
    case CARD_EVENT_RDOWN:
        if (dwStatus & TS_WAITING_CALL_ALLY) {
            if (m_pChoiceButtons[1] && m_pChoiceButtons[1]->IsInputEnabled())
                SendFindAlly();
        } else if (dwStatus & TS_WAITING_THROW) {
            if (m_bAutoPlay)
                OnAutoPlayClicked();
            OnThrowClicked();
        }
        return 1;
    case CARD_EVENT_DRAG:
        return DragOverHand(pCard, EventInputState(*this, event), TRUE);
    case TABLE_EVENT_RIGHT_ANYWHERE:
        CCardTableView::OnCardEvent(event);
        ClearHint();
        return 1;
    case CARD_EVENT_ENTER:
        if (!IsOwnHandCard(pCard) || pCard->m_nSeat != 0 || pCard->m_bHoverMark)
            return 0;
        SetCursorHandle(m_hHandCursor);
        MarkHoveredCard(pCard);
        return 1;
    default:
        return CCardTableView::OnCardEvent(event);
    }
}

DWORD CVkBrGameView::OnCardPressed(CCardSprite* pCard)
{
    if (m_bAutoPlay)
        OnAutoPlayClicked();
    if (!pCard)
        return 0;
    auto* pPressed = static_cast<CVkBrCard*>(pCard);
    const BOOL bOwn = IsOwnHandCard(pCard) && !IsWatching();
    if ((GetTableInfo()->Start.dwStatus & TS_WAITING_CALL_ALLY) && !pPressed->m_bGreyMark && bOwn) {
        const BOOL bSelect = !pPressed->m_bSelected;
        const int nSuit = GetCardSuit(pPressed->m_nCardID, 0);
        const int nNumber = GetCardNumber(pPressed->m_nCardID, 0);
        for (int i = 0; i < GetCardTotal(); ++i) {
            auto* pOther = static_cast<CVkBrCard*>(m_pCards[i]);
            if (!IsOwnHandCard(pOther))
                continue;
            pOther->m_bSelected = FALSE;
            pOther->Redraw();
        }
        for (int i = 0; i < GetCardTotal(); ++i) {
            auto* pOther = static_cast<CVkBrCard*>(m_pCards[i]);
            if (IsOwnHandCard(pOther) && !pOther->m_bGreyMark && GetCardSuit(pOther->m_nCardID, 0) == nSuit &&
                GetCardNumber(pOther->m_nCardID, 0) == nNumber) {
                pOther->m_bSelected = bSelect;
                pOther->Redraw();
            }
        }
        return 1;
    }
    if (!IsOwnHandCard(pCard) || IsWatching())
        return 0;
    if (pCard->m_nSeat != 0) {
        m_nDragAnchor = -1;
        return 1;
    }
    m_nDragAnchor = pCard->m_nPosition;
    pCard->m_bDragMark = TRUE;
    auto* pApp = CVkBrApp::Current();
    if (!pCard->m_bSelected && pApp && pApp->IsCardSelect())
        SmartSelectSameRank(pCard->m_nCardID, pCard->m_nPosition);
    return 1;
}

void CVkBrGameView::SmartSelectSameRank(int nCardID, int nPosition)
{
    const TableInfo* pInfo = GetTableInfo();
    const int nCalled = pInfo->Start.nSpecialCard;
    const int nRank = GetCardRank(nCardID, 0);
    if (nCardID == -1 || IsJokerOrTwo(nRank) || nCardID == nCalled)
        return;
    for (int i = 0; i < GetCardTotal(); ++i) {
        CCardSprite* pOther = m_pCards[i];
        if (!IsOwnHandCard(pOther) || !pOther->m_bSelected || pOther->m_nCardID == nCalled)
            continue;
        const int nOtherRank = GetCardRank(pOther->m_nCardID, 0);
        if (nOtherRank != nRank && !IsJokerOrTwo(nOtherRank)) {
            pOther->m_bSelected = FALSE;
            pOther->Redraw();
        }
    }
    const auto isCandidate = [&](CCardSprite* pOther) {
        return IsOwnHandCard(pOther) && pOther->m_nSeat == 0 && pOther->m_nCardID != nCalled &&
               GetCardRank(pOther->m_nCardID, 0) == nRank;
    };
    if (pInfo->nLastThrowChair == -1) {
        for (int i = 0; i < GetCardTotal(); ++i)
            if (isCandidate(m_pCards[i]))
                m_pCards[i]->m_bDragMark = TRUE;
        return;
    }
    const CardUnite& last = pInfo->LastUnite;
    int n = 0;
    for (int i = 0; i < std::clamp(last.nCardCount, 0, UNITE_CARD_MAX); ++i) {
        const int nLastRank = GetCardRank(last.nCardIDs[i], 0);
        if (IsValidCardID(last.nCardIDs[i]) && nLastRank != RANK_SMALL_JOKER && nLastRank != RANK_BIG_JOKER)
            ++n;
    }
    int nNeed = n - 1;
    const struct {
        int nLow, nHigh;
    } passes[] = {{nPosition - n + 1, nPosition}, {nPosition, nPosition + n - 1}, {INT32_MIN, INT32_MAX}};
    for (const auto& pass : passes)
        for (int i = 0; i < GetCardTotal() && nNeed > 0; ++i) {
            CCardSprite* pOther = m_pCards[i];
            if (!isCandidate(pOther) || pOther->m_nCardID == nCardID)
                continue;
            if (pOther->m_nPosition < pass.nLow || pOther->m_nPosition > pass.nHigh)
                continue;
            pOther->m_bDragMark = TRUE;
            --nNeed;
        }
}

CCardSprite* CVkBrGameView::FindHandCard(int nChair, int nCardID)
{
    CCardSprite* pAny = nullptr;
    for (int i = 0; i < GetCardTotal(); ++i) {
        CCardSprite* pCard = m_pCards[i];
        if (!pCard || pCard->m_nChair != nChair || pCard->m_nState != CARD_STATE_HAND)
            continue;
        if (pCard->m_nCardID == nCardID)
            return pCard;
        if (!pAny)
            pAny = pCard;
    }
    return pAny;
}

CCardSprite* CVkBrGameView::FindCardSprite(int nCardID)
{
    for (int i = 0; i < GetCardTotal(); ++i)
        if (m_pCards[i] && m_pCards[i]->m_nCardID == nCardID)
            return m_pCards[i];
    return nullptr;
}

void CVkBrGameView::SetHandCards(int nChair, const int32_t* pList, int nLength)
{
    int32_t pIds[UNITE_CARD_MAX];
    FillMinusOne(pIds, UNITE_CARD_MAX);
    nLength = std::clamp(nLength, 0, UNITE_CARD_MAX);
    std::copy(pList, pList + nLength, pIds);
    const int n = SortCardIds(pIds, nLength);
    if (n == 0 || n != CountCards(nChair, CARD_STATE_HAND))
        return;
    const int nCalled = GetTableInfo()->Start.nSpecialCard;
    int k = 0;
    for (int i = 0; i < GetCardTotal(); ++i) {
        auto* pCard = static_cast<CVkBrCard*>(m_pCards[i]);
        if (!pCard || pCard->m_nChair != nChair)
            continue;
        if (pCard->m_nState == CARD_STATE_HAND) {
            pCard->ClearMarks();
            // The hand is shown, not played: a card still picked would stand out of its row.
            pCard->m_bSelected = FALSE;
            pCard->m_bFaceUp = TRUE;
            pCard->m_nGroupCount = n;
            pCard->m_nPosition = k;
            pCard->m_nCardID = pIds[k];
            if (pCard->m_nCardID == VKBR_TOP_CARD)
                pCard->m_bTopCard = TRUE;
            else if (pCard->m_nCardID == nCalled)
                pCard->m_bCalledCard = TRUE;
            pCard->m_bOpenHand = TRUE;
            pCard->Redraw();
            ++k;
        } else if (pCard->m_nState == CARD_STATE_THROWN) {
            pCard->m_bOpenHand = TRUE;
            pCard->Redraw();
        }
    }
}

void CVkBrGameView::ArrangeChairCards(int nChair)
{
    const int n = CountCards(nChair, CARD_STATE_HAND);
    const BOOL bOwn = nChair == GetApp()->GetChairNO();
    int k = 0;
    for (int i = 0; i < GetCardTotal(); ++i) {
        CCardSprite* pCard = m_pCards[i];
        if (!pCard || pCard->m_nChair != nChair || pCard->m_nState != CARD_STATE_HAND)
            continue;
        if (!bOwn)
            pCard->m_nPosition = k++;
        pCard->m_nGroupCount = n;
        pCard->Redraw();
    }
    if (bOwn)
        SortOwnHand(1);
    else
        SortChairCards(nChair);
    if (n > ALERT_HAND_SIZE) {
        PlaceCardCount(nChair, n);
        return;
    }
    // Between rounds the alerts stay hidden, also when a new layout arranges the hands again.
    if (!m_bDealing && m_bGameStarted)
        ShowHandAlert(nChair);
    PlaceCardCount(nChair, 0);
}
