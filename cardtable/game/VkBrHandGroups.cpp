// Around the own hand: drag selection, the smallest group, the sort buttons and the rank
// badges after a sort, every chair's card count beside its hand, and the card sizes the
// layout reads.

#include "cardtable/cardgame/CardPlayerBoard.h"
#include "cardtable/game/CardSizeProperties.h"
#include "cardtable/game/VkBrCard.h"
#include "cardtable/game/VkBrCardImages.h"
#include "cardtable/game/VkBrGameView.h"
#include "engine/objects/Button.h"
#include "rules/VkBrTable.h"

namespace {

constexpr int SORT_SIZE_UP = 1;
constexpr int SORT_SIZE_DOWN = 4;
constexpr int SORT_COUNT_A = 5;
constexpr int SORT_COUNT_B = 6;
// Order values the rules count by: 2 for the 3s up to 23 for the called card.
constexpr int32_t ORDER_COUNTERS = 24;
constexpr int32_t ORDER_LOWEST = 2;
constexpr int32_t ORDER_CALLED = 23;
constexpr int32_t RANK_MAX = 15;
int32_t CalledCard(CVkBrGameView& view)
{
    const TableInfo* pTable = view.GetTableInfo();
    return pTable ? pTable->Start.nSpecialCard : -1;
}
bool InHandOf(const CCardSprite* pSprite, int nChair)
{
    return pSprite && pSprite->m_nChair == nChair && pSprite->m_nState == CARD_STATE_HAND;
}

} // namespace

void CVkBrGameView::SortOwnHand(int nMode)
{
    CCardTableView::SortOwnHand(nMode);
    // The leftmost card of every rank shows how many cards of that rank the hand holds;
    // the called card is not counted. Thrown cards keep their own badges.
    const int32_t nCalled = CalledCard(*this);
    int32_t nCounts[RANK_MAX + 1] = {};
    CVkBrCard* pHolders[RANK_MAX + 1] = {};
    for (CCardSprite* pSprite : m_pCards) {
        auto* pCard = dynamic_cast<CVkBrCard*>(pSprite);
        if (!pCard || pCard->m_nState == CARD_STATE_THROWN)
            continue;
        pCard->m_nBadgeCount = 0;
        pCard->Redraw();
        if (!IsOwnHandCard(pCard) || pCard->m_nCardID == -1 || pCard->m_nCardID == nCalled)
            continue;
        const int32_t r = GetCardRank(pCard->m_nCardID, 0);
        if (r < 1 || r > RANK_MAX)
            continue;
        ++nCounts[r];
        if (!pHolders[r] || pCard->m_nPosition < pHolders[r]->m_nPosition)
            pHolders[r] = pCard;
    }
    for (int32_t r = 1; r <= RANK_MAX; ++r)
        if (pHolders[r]) {
            pHolders[r]->m_nBadgeCount = nCounts[r];
            pHolders[r]->Redraw();
        }
}

void CVkBrGameView::OnDragSelect()
{
    int nSelected = 0;
    int nUnselected = 0;
    for (CCardSprite* pSprite : m_pCards)
        if (IsOwnHandCard(pSprite) && pSprite->m_bDragMark)
            ++(pSprite->m_bSelected ? nSelected : nUnselected);
    // A drag over selected cards only takes them back; any other drag selects them all.
    const bool bUnselect = nSelected > 0 && nUnselected == 0;
    for (CCardSprite* pSprite : m_pCards) {
        if (!IsOwnHandCard(pSprite) || !pSprite->m_bDragMark)
            continue;
        if (bUnselect)
            pSprite->Unselect();
        else
            pSprite->SelectByDrag();
    }
    PlaySound("Snd_HitCard", 1, nullptr);
    UpdateThrowButton();
}

void CVkBrGameView::SelectSmallestGroup()
{
    int32_t ids[UNITE_CARD_MAX];
    FillMinusOne(ids, UNITE_CARD_MAX);
    GetOwnHandCards(ids);
    CVkBrTable& rules = GetVkBrTable();
    rules.SetSpecialCard(CalledCard(*this));
    int32_t nCounts[ORDER_COUNTERS] = {};
    rules.CountCardsByValue(ids, UNITE_CARD_MAX, nCounts, ORDER_COUNTERS);
    // The 3s and up first; the 2s (the level cards' lowest value) only when nothing else.
    for (int32_t v = ORDER_LOWEST + 1; v <= ORDER_CALLED; ++v)
        if (nCounts[v] > 0) {
            SelectCardsOfOrder(v);
            return;
        }
    if (nCounts[ORDER_LOWEST] > 0)
        SelectCardsOfOrder(ORDER_LOWEST);
}

int CVkBrGameView::SelectCardsOfOrder(int nOrder)
{
    const int32_t nCalled = CalledCard(*this);
    const TableInfo* pTable = GetTableInfo();
    const int32_t nLevel = pTable ? pTable->nLevelRank : 1;
    int nSelected = 0;
    for (CCardSprite* pSprite : m_pCards) {
        if (!IsOwnHandCard(pSprite) || pSprite->m_nCardID < 0)
            continue;
        const bool bCalled = pSprite->m_nCardID == nCalled;
        const bool bMatch =
            nOrder == ORDER_CALLED ? bCalled : !bCalled && GetCardOrder(pSprite->m_nCardID, nLevel, 0) == nOrder;
        if (!bMatch)
            continue;
        pSprite->m_bSelected = TRUE;
        pSprite->Redraw();
        ++nSelected;
    }
    return nSelected;
}

void CVkBrGameView::UpdateHandCount(int nChair)
{
    const bool bOwnSeat = GetSeatOfChair(nChair) == 0;
    const int nCount = CountCards(nChair, CARD_STATE_HAND);
    int nPosition = 0;
    for (CCardSprite* pSprite : m_pCards) {
        if (!InHandOf(pSprite, nChair))
            continue;
        if (!bOwnSeat)
            pSprite->m_nPosition = nPosition++;
        pSprite->m_nGroupCount = nCount;
        pSprite->Redraw();
    }
    PlaceCardCount(nChair, nCount);
}

void CVkBrGameView::PlaceCardCount(int nChair, int nCount)
{
    CCardSprite* pAnchor = nullptr;
    for (CCardSprite* pSprite : m_pCards)
        if (InHandOf(pSprite, nChair) && pSprite->m_nPosition == 0) {
            pAnchor = pSprite;
            break;
        }
    CCardPlayerBoard* pBoard = GetBoardOfChair(nChair);
    if (!pAnchor || !pBoard)
        return;
    const double X = pAnchor->GetX();
    const double Y = pAnchor->GetY();
    const double Wc = pAnchor->GetWidth();
    const double L = pAnchor->GetLeft();
    const double R = pAnchor->GetRight();
    const int w = pBoard->GetBoardWidth();
    const int h = pBoard->GetBoardHeight();
    double x = X;
    double y = Y;
    switch (GetSeatOfChair(nChair)) {
    case 0:
        x = X - Wc / 2;
        break;
    case 1:
    case 4: // the cards lie across: their width runs downwards
        x = X + w / 2;
        y = Y + Wc / 2 + h / 2 + 5 + h;
        break;
    case 2:
    case 3:
        x = R + (R - L) / 2 + 20;
        break;
    default:
        return;
    }
    pBoard->MoveCardCount(static_cast<int>(x), static_cast<int>(y));
    pBoard->SetCardCount(nCount);
}

void CVkBrGameView::SetCardSizeProperties(int nWidth, int)
{
    // The backs by the view's width alone: up to 800, up to 1200, wider.
    const int32_t nMode = nWidth <= 800 ? 2 : nWidth <= 1200 ? 3 : 4;
    const ImageRef large = GetImageRef(CardImageName(CARD_BACK, HandCardSize(nMode)).c_str(), 0);
    const ImageRef small = GetImageRef(CardImageName(CARD_BACK, SideCardSize(nMode)).c_str(), 0);
    const ImageRef board = GetImageRef("PlayerBoardSmall", 0);
    SetIntProperty(PROP_LARGE_WIDTH, large.width);
    SetIntProperty(PROP_LARGE_HEIGHT, large.height);
    SetIntProperty(PROP_SMALL_WIDTH, small.width);
    SetIntProperty(PROP_SMALL_HEIGHT, small.height);
    SetIntProperty(PROP_BOARD_HEIGHT, board.height);
    SetIntProperty(PROPERTY_OWN_CHAT, 0x408000);
    SetIntProperty(PROPERTY_OTHER_NAME, 0xF67130);
    SetIntProperty(PROPERTY_RECEIVED_CHAT, 0x404040);
}

void CVkBrGameView::ResortHand(int nKind)
{
    m_nPickToggle = 0;
    m_nSortKind = nKind;
    for (int i = 0; i < GetCardTotal(); ++i)
        if (CCardSprite* pCard = m_pCards[i])
            pCard->m_bSelected = FALSE;
    SortOwnHand(m_nSortKind);
    PlaySound("snd_sort", 1, nullptr);
}

void CVkBrGameView::SortBySize()
{
    const BOOL bUp = m_nSortKind == SORT_SIZE_UP;
    if (m_pSortButtons[0]) {
        const ImageRef image = GetImageRef(bUp ? "btn_SortSmall" : "btn_SortBig", 0);
        m_pSortButtons[0]->SetImage(&image, FALSE);
        m_pSortButtons[0]->Refresh();
    }
    ResortHand(bUp ? SORT_SIZE_DOWN : SORT_SIZE_UP);
}

void CVkBrGameView::SortByCount() { ResortHand(m_nSortKind == SORT_COUNT_B ? SORT_COUNT_A : SORT_COUNT_B); }
