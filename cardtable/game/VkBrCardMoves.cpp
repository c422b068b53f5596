// The game view's card moves shared by the phases: a card's glide into another hand with
// its glide time, and the cards on the table going back into the hands.

#include <algorithm>
#include <cmath>

#include "cardtable/game/VkBrCard.h"
#include "cardtable/game/VkBrGameView.h"
#include "framework/app/GameApp.h"

namespace {

// A glide heads for the card's place in its new hand as the table is laid out at each step
// (only card sprites glide), so that a side column folded or opened meanwhile does not leave
// it at the place of the old layout.
void HandPlaceNow(GameObject* pObject, int32_t* x, int32_t* y)
{
    POINT target{};
    static_cast<CCardSprite*>(pObject)->GetHandPosition(&target);
    *x = target.x;
    *y = target.y;
}

} // namespace

void CVkBrGameView::GlideCard(CCardSprite* pCard, int nCardID, int nToChair, int k, int n, double speed)
{
    pCard->m_nCardID = nCardID;
    pCard->m_bFaceUp = TRUE;
    pCard->m_nState = CARD_STATE_THROWN;
    pCard->m_nPosition = k;
    pCard->m_nGroupCount = n;
    if (auto* pVkBrCard = dynamic_cast<CVkBrCard*>(pCard))
        pVkBrCard->m_nBadgeCount = 0;
    pCard->Redraw();
    pCard->m_nChair = nToChair;
    pCard->m_nSeat = GetSeatOfChair(nToChair);
    pCard->m_bFlying = TRUE;
    const int32_t x = static_cast<int32_t>(pCard->GetX());
    const int32_t y = static_cast<int32_t>(pCard->GetY());
    POINT target{};
    pCard->GetHandPosition(&target);
    // The engine moves by whole pixels a step: a glide shorter than the speed moves at one
    // pixel a step instead of never arriving.
    const double duration = std::max(1.0, GetFlightTime(x, y, target.x, target.y, speed));
    const ObjectEvent landed{pCard->GetId(), CARD_EVENT_DEALT, 0, 0};
    SlideFollowing(pCard, HandPlaceNow, duration, 0.0, duration, &landed);
}

void CVkBrGameView::ReturnCardsToHand()
{
    CGameApp* pApp = GetApp();
    const int nOwnChair = pApp ? pApp->GetChairNO() : -1;
    for (CCardSprite* pCard : m_pCards) {
        if (!pCard)
            continue;
        if (pCard->m_nState == CARD_STATE_THROWN)
            pCard->m_nState = CARD_STATE_HAND;
        if (pCard->m_nChair == nOwnChair && pCard->m_nState == CARD_STATE_HAND) {
            pCard->m_bSelected = FALSE;
            pCard->m_bFlying = FALSE;
            pCard->Redraw();
        }
    }
}

ChairNames CVkBrGameView::GetChairNames()
{
    ChairNames names;
    if (CGameApp* pApp = GetApp())
        for (int c = 0; c < VKBR_CHAIRS; ++c)
            names.names[c] = pApp->GetChairUserName(c);
    return names;
}

void CVkBrGameView::AddChatLines(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        AddChat(line);
}

double CVkBrGameView::GetFlightTime(int32_t x1, int32_t y1, int32_t x2, int32_t y2, double dSpeed)
{
    const int32_t dx = x1 - x2;
    const int32_t dy = y1 - y2;
    return std::sqrt(static_cast<double>(dx * dx + dy * dy)) / dSpeed;
}
