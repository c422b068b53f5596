// Seats and chairs of the table view, and the queries of the boards and the own hand.

#include "cardtable/cardgame/CardTableView.h"

#include "cardtable/cardgame/CardGameApp.h"
#include "cardtable/cardgame/CardPlayerBoard.h"
#include "cardtable/cardgame/CardSprite.h"
#include "engine/objects/Button.h"
#include "framework/app/GameApp.h"
#include "rules/CardFunc.h"

#include <utility>
#include <vector>

namespace {

// The own character figure's offsets from the own board.
constexpr int START_FIGURE_DX = 125;
// Maps chairs to seats and answers questions about the table's cards. A seat is the number of
// steps from the own chair, so the own chair is seat 0 and the mapping shifts whenever GetChairNO
// changes. The card queries walk m_pCards, skip null slots and filter on chair and state. The list
// queries gather ids with a parallel array of sort keys and finish in SortByKeyDescending.
constexpr int START_FIGURE_DY = 135;

} // namespace

int CCardTableView::GetSeatOfChair(int nChair)
{
    CGameApp* pApp = GetApp();
    const int nCount = pApp ? pApp->GetChairCount() : 0;
    if (nCount < 1)
        return -1;
    // Chairs are stepped wide: a chair word from outside may be any int.
    int64_t nCurrent = pApp->GetChairNO();
    int nStep = 0;
    // Steps round the table until the chair turns up. With 4 chairs and own chair 2, chair 1 is
    // reached by 3, 0, 1 and gives seat 3; chair 5 is not met within 4 steps and gives -1.
    while (nCurrent != nChair) {
        nCurrent = (nCurrent + 1) % nCount;
        if (++nStep >= nCount)
            return -1;
    }
    return nStep;
}

int CCardTableView::GetChairAtSeat(int nSeat)
{
    CGameApp* pApp = GetApp();
    const int nCount = pApp ? pApp->GetChairCount() : 0;
    if (nCount < 1 || nSeat < 0 || nSeat >= nCount)
        return -1;
    // The inverse of GetSeatOfChair: own chair 2 and seat 3 of 4 give 5 % 4 = 1.
    return static_cast<int>((int64_t{pApp->GetChairNO()} + nSeat) % nCount);
}

int CCardTableView::GetNextChair(int nChair)
{
    CGameApp* pApp = GetApp();
    const int nCount = pApp ? pApp->GetChairCount() : 0;
    return nCount > 0 ? static_cast<int>((int64_t{nChair} + 1) % nCount) : -1;
}

int CCardTableView::GetPrevChair(int nChair)
{
    CGameApp* pApp = GetApp();
    const int nCount = pApp ? pApp->GetChairCount() : 0;
    // Adding nCount before the subtraction keeps chair 0 from going negative: with 4 chairs it
    // gives 3 % 4 = 3.
    return nCount > 0 ? static_cast<int>((int64_t{nChair} + nCount - 1) % nCount) : -1;
}

BOOL CCardTableView::IsSeatCharacterShown(int nSeat)
{
    CGameApp* pApp = GetApp();
    const int nCount = pApp ? pApp->GetChairCount() : 0;
    if (nSeat < 0 || nSeat >= nCount)
        return FALSE;
    CCardPlayerBoard* pBoard = GetBoard(nSeat);
    return pBoard && pBoard->IsCharacterShown() ? TRUE : FALSE;
}

void CCardTableView::PlaceStartButton()
{
    if (!m_pStartButton)
        return;
    int nLeft, nTop, nWidth, nHeight;
    GetLayout(&nLeft, &nTop, &nWidth, &nHeight);
    int x = nLeft + nWidth / 2;
    int y = nTop + (3 * nHeight) / 4;
    // In an 800 by 600 view at the origin the button goes to (400, 450). With the character shown
    // and a board 100 high it goes to (525, 365), beside the figure.
    if (IsSeatCharacterShown(0)) {
        x = nLeft + nWidth / 2 + START_FIGURE_DX;
        y = nTop + nHeight - GetImageRef("PlayerBoardSmall", 0).height - START_FIGURE_DY;
    }
    m_pStartButton->MoveTo(x, y);
    m_pStartButton->Refresh();
}

CCardSprite* CCardTableView::FindCardSprite(int nCardID)
{
    for (CCardSprite* pCard : m_pCards) {
        if (pCard && pCard->m_nCardID == nCardID)
            return pCard;
    }
    return nullptr;
}

CCardSprite* CCardTableView::FindHandCard(int nChair, int nCardID)
{
    CCardSprite* pFirst = nullptr;
    for (CCardSprite* pCard : m_pCards) {
        if (!pCard || pCard->m_nChair != nChair || pCard->m_nState != CARD_STATE_HAND)
            continue;
        if (pCard->m_nCardID == nCardID)
            return pCard;
        // Remembered as the fallback, so a caller gets some in-hand sprite of the chair even when
        // none carries the id. The result's m_nCardID may therefore differ from nCardID.
        if (!pFirst)
            pFirst = pCard;
    }
    return pFirst;
}

int CCardTableView::CountCards(int nChair, int nState)
{
    int nCount = 0;
    for (CCardSprite* pCard : m_pCards) {
        if (pCard && (nChair == -1 || pCard->m_nChair == nChair) && pCard->m_nState == nState)
            ++nCount;
    }
    return nCount;
}

bool CCardTableView::IsOwnHandCard(const CCardSprite* pCard)
{
    CGameApp* pApp = GetApp();
    return pCard && pApp && pCard->m_nChair == pApp->GetChairNO() && pCard->m_nState == CARD_STATE_HAND;
}

int CCardTableView::CollectOwnCards(int32_t* pIds, bool bSelectedOnly)
{
    int32_t nKeys[HAND_LIST_MAX];
    int n = 0;
    for (CCardSprite* pCard : m_pCards) {
        // Bounds both nKeys and the caller's array, which needs room for HAND_LIST_MAX ids.
        if (n >= HAND_LIST_MAX)
            break;
        if (!IsOwnHandCard(pCard) || (bSelectedOnly && !pCard->m_bSelected))
            continue;
        pIds[n] = pCard->m_nCardID;
        nKeys[n] = pCard->m_nPosition;
        ++n;
    }
    SortByKeyDescending(pIds, nKeys, n);
    return n;
}

int CCardTableView::GetOwnHandCards(int32_t* pIds) { return CollectOwnCards(pIds, false); }

int CCardTableView::GetSelectedCards(int32_t* pIds) { return CollectOwnCards(pIds, true); }

int CCardTableView::GetOwnRankCounts(int32_t* pCounters, int nSize)
{
    for (int i = 0; i < nSize; ++i)
        pCounters[i] = 0;
    int nCounted = 0;
    for (CCardSprite* pCard : m_pCards) {
        if (!IsOwnHandCard(pCard))
            continue;
        const int nRank = GetCardRank(pCard->m_nCardID, 0);
        // Ranks outside 1 to nSize - 1 are left out of the counters and of the returned total, so
        // counter 0 stays zero.
        if (nRank > 0 && nRank < nSize) {
            ++pCounters[nRank];
            ++nCounted;
        }
    }
    return nCounted;
}

int CCardTableView::SortCardIds(int32_t* pIds, int nCount)
{
    auto* pApp = dynamic_cast<CCardGameApp*>(GetApp());
    // Without a card-layer application the order is taken at level 1.
    const int nLevel = pApp ? pApp->GetLevelRank() : 1;
    std::vector<int32_t> keys;
    int m = 0;
    for (int i = 0; i < nCount; ++i) {
        // An id from the server that names no card of the decks is left out like an empty slot.
        if (!IsValidCardID(pIds[i]))
            continue;
        // Compacting in place is sound because m never runs ahead of i.
        pIds[m++] = pIds[i];
        // The card order decides and the id breaks ties: order 12 with id 30 gives 12030, ahead of
        // 12005 for id 5. This holds while ids stay below 1000.
        keys.push_back(GetCardOrder(pIds[i], nLevel, 0) * 1000 + pIds[i]);
    }
    // The valid ids come first; -1 entries fill the rest.
    for (int i = m; i < nCount; ++i)
        pIds[i] = -1;
    SortByKeyDescending(pIds, keys.data(), m);
    return m;
}

void CCardTableView::SortByKeyDescending(int32_t* pIds, int32_t* pKeys, int nCount)
{
    for (int i = 0; i + 1 < nCount; ++i) {
        for (int j = i + 1; j < nCount; ++j) {
            // Ids and keys are swapped together so that index i keeps naming the same card in both
            // arrays.
            if (pKeys[i] < pKeys[j]) {
                std::swap(pIds[i], pIds[j]);
                std::swap(pKeys[i], pKeys[j]);
            }
        }
    }
}
