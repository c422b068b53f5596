// A throw laid on the table (with the ally revealed by the called card), the automatic pass
// when the table cannot be beaten, the hand alert beside a short hand and a card's glide time.

#include <algorithm>
#include <cmath>

#include "cardtable/cardgame/CardPlayerBoard.h"
#include "cardtable/game/VkBrCard.h"
#include "cardtable/game/VkBrGameView.h"
#include "cardtable/game/VkBrPlayerBoard.h"
#include "cardtable/game/VkBrViewEvents.h"
#include "framework/app/GameApp.h"
#include "framework/scene/GameData.h"
#include "framework/scene/GameGlobals.h"
#include "rules/CardFunc.h"
#include "rules/VkBrTable.h"

namespace {

constexpr DWORD AUTO_PASS_DELAY_MS = 1000;

} // namespace

void CVkBrGameView::MarkThrownCards(const CardsThrow& record)
{
    const int nChair = record.nChairNO;
    TableInfo* pInfo = GetTableInfo();
    const int nCount = std::clamp(record.Unite.nCardCount, 0, UNITE_CARD_MAX);
    CCardSprite* found[UNITE_CARD_MAX] = {};
    int nFound = 0;
    for (int i = 0; i < nCount; ++i) {
        const int nCard = record.Unite.nCardIDs[i];
        if (nCard == -1)
            continue;
        auto* pCard = static_cast<CVkBrCard*>(FindHandCard(nChair, nCard));
        if (!pCard)
            continue;
        pCard->m_nCardID = nCard;
        pCard->m_nChair = nChair;
        pCard->m_nSeat = GetSeatOfChair(nChair);
        pCard->m_nGroupCount = nCount;
        pCard->m_nPosition = nCount - i - 1;
        pCard->m_nState = CARD_STATE_THROWN;
        pCard->m_bFlying = FALSE;
        pCard->m_nBadgeCount = pCard->m_nPosition == 0 ? nCount : 0;
        if (nCard == pInfo->Start.nSpecialCard)
            RevealAlly(pCard);
        if (nCard == VKBR_TOP_CARD)
            pCard->m_bTopCard = TRUE;
        found[nFound++] = pCard;
    }
    for (int i = 0; i < nFound; ++i)
        found[i]->Redraw();
}

void CVkBrGameView::RevealAlly(CCardSprite* pCard)
{
    TableInfo* pInfo = GetTableInfo();
    RestartSound("Snd_LaoPao", &m_dwLaoPaoSound);
    m_bCalledCardThrown = TRUE;
    static_cast<CVkBrCard*>(pCard)->m_bCalledCard = TRUE;
    for (int nChair = 0; nChair < VKBR_CHAIRS; ++nChair)
        pInfo->Start.nChairRole[nChair] = nChair == pInfo->Start.nLandlordChair ? ROLE_LANDLORD
                                          : nChair == pInfo->Start.nAllyChair   ? ROLE_ALLY
                                                                                : ROLE_OTHER;
    UpdateRoleIcons();
}

BOOL CVkBrGameView::IsTableUnbeatable()
{
    const TableInfo* pInfo = GetTableInfo();
    const CardUnite& last = pInfo->LastUnite;
    int nBigJokers = 0;
    for (int i = 0; i < std::clamp(last.nCardCount, 0, UNITE_CARD_MAX); ++i) {
        const int nCard = last.nCardIDs[i];
        if (IsValidCardID(nCard) && nCard == pInfo->Start.nSpecialCard)
            return TRUE;
        if (GetCardOrder(nCard, 1, 0) == ORDER_BIG_JOKER)
            ++nBigJokers;
    }
    const BOOL bOwnIsAlly = GetApp()->GetChairNO() == pInfo->Start.nAllyChair;
    return nBigJokers >= 2 || (nBigJokers >= 1 && m_bCalledCardThrown) ||
           (nBigJokers >= 1 && m_bOpenPlay && !bOwnIsAlly);
}

void CVkBrGameView::ScheduleAutoPass(int nChair)
{
    if (nChair != GetApp()->GetChairNO() || GetTableInfo()->nLastThrowChair == -1 || !IsTableUnbeatable())
        return;
    const ObjectEvent pass{GetId(), VKBR_EVENT_AUTO_PASS, 0, 0};
    m_autoPassAction = Wait(AUTO_PASS_DELAY_MS, &pass);
}

void CVkBrGameView::ShowHandAlert(int nChair)
{
    const int nSeat = GetSeatOfChair(nChair);
    auto* pBoard = dynamic_cast<CVkBrPlayerBoard*>(GetBoard(nSeat));
    if (!pBoard)
        return;
    CCardSprite* pEnd = nullptr;
    for (int i = 0; i < GetCardTotal() && !pEnd; ++i) {
        CCardSprite* pCard = m_pCards[i];
        if (pCard && pCard->m_nChair == nChair && pCard->m_nState == CARD_STATE_HAND && pCard->m_nPosition == 0)
            pEnd = pCard;
    }
    if (!pEnd)
        return;
    const double x = pEnd->GetX();
    const double y = pEnd->GetY();
    const double l = pEnd->GetLeft();
    const double r = pEnd->GetRight();
    const double w = pEnd->GetWidth();
    const int bw = pBoard->GetBoardWidth();
    const int bh = pBoard->GetBoardHeight();
    int px = 0;
    int py = 0;
    switch (nSeat) {
    case 0:
        px = static_cast<int>(x - (r - l) * 0.5 - 25.0);
        py = static_cast<int>(y);
        break;
    case 1:
    case 4:
        px = static_cast<int>(x + bw / 2);
        py = static_cast<int>(y + w * 0.5 + bh / 2 + 5.0) + bh;
        break;
    case 2:
    case 3:
        px = static_cast<int>(r + (r - l) * 0.5 + 20.0);
        py = static_cast<int>(y);
        break;
    default:
        break;
    }
    pBoard->ShowAlert(px - 10, py);
}

double CVkBrGameView::GetFlightTime(int32_t x1, int32_t y1, int32_t x2, int32_t y2, double dSpeed)
{
    const int32_t dx = x1 - x2;
    const int32_t dy = y1 - y2;
    return std::sqrt(static_cast<double>(dx * dx + dy * dy)) / dSpeed;
}
