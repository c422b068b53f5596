// Seats and chairs of the table view, and the queries of the boards and the own hand.

#include "cardtable/cardgame/CardTableView.h"

#include "cardtable/cardgame/CardPlayerBoard.h"
#include "engine/objects/Button.h"
#include "framework/app/GameApp.h"

namespace {

// The own character figure's offsets from the own board.
constexpr int START_FIGURE_DX = 125;
constexpr int START_FIGURE_DY = 135;

} // namespace

int CCardTableView::GetSeatOfChair(int nChair)
{
    CGameApp* pApp = GetApp();
    const int nCount = pApp ? pApp->GetChairCount() : 0;
    if (nCount < 1)
        return -1;
    int nCurrent = pApp->GetChairNO();
    int nStep = 0;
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
    return (pApp->GetChairNO() + nSeat) % nCount;
}

int CCardTableView::GetNextChair(int nChair)
{
    CGameApp* pApp = GetApp();
    const int nCount = pApp ? pApp->GetChairCount() : 0;
    return nCount > 0 ? (nChair + 1) % nCount : -1;
}

int CCardTableView::GetPrevChair(int nChair)
{
    CGameApp* pApp = GetApp();
    const int nCount = pApp ? pApp->GetChairCount() : 0;
    return nCount > 0 ? (nChair + nCount - 1) % nCount : -1;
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
    if (IsSeatCharacterShown(0)) {
        x = nLeft + nWidth / 2 + START_FIGURE_DX;
        y = nTop + nHeight - GetImageRef("PlayerBoardSmall", 0).height - START_FIGURE_DY;
    }
    m_pStartButton->MoveTo(x, y);
    m_pStartButton->Refresh();
}

CCardSprite* CCardTableView::FindCardSprite(int) { return nullptr; }

CCardSprite* CCardTableView::FindHandCard(int, int) { return nullptr; }

int CCardTableView::CountCards(int, int) { return 0; }

int CCardTableView::GetOwnHandCards(int32_t*) { return 0; }

int CCardTableView::GetSelectedCards(int32_t*) { return 0; }

int CCardTableView::GetOwnRankCounts(int32_t* pCounters, int nSize)
{
    for (int i = 0; i < nSize; ++i)
        pCounters[i] = 0;
    return 0;
}

int CCardTableView::SortCardIds(int32_t*, int) { return 0; }
