// The own turn: the play buttons offered and placed when the turn comes to the own chair,
// and the side test of the partner.

#include "cardtable/game/CardSizeProperties.h"
#include "cardtable/game/ShownControls.h"
#include "cardtable/game/VkBrApp.h"
#include "cardtable/game/VkBrGameView.h"
#include "engine/objects/Button.h"
#include "net/hall/PlayerAlerts.h"

namespace {

constexpr int TURN_BUTTON_GAP = 50;

} // namespace

void CVkBrGameView::CheckOwnTurn()
{
    if (!IsOwnTurn())
        return;
    FlashMainWindow();
    OfferPlayButtons(TRUE);
}

void CVkBrGameView::OfferTurnAgain()
{
    // Without the leading "3"s thrown at once: a server that refused them would be asked again
    // and again.
    if (IsOwnTurn())
        OfferPlayButtons(FALSE);
}

BOOL CVkBrGameView::IsOwnTurn()
{
    CGameApp* pApp = GetApp();
    return !pApp->IsLookOn() && GetTableInfo()->Start.nCurrentChair == pApp->GetChairNO();
}

void CVkBrGameView::OfferPlayButtons(BOOL bThrowThrees)
{
    const TableInfo* pInfo = GetTableInfo();
    Enable(m_pThrowButton, FALSE);
    SetShown(m_pThrowButton, TRUE);
    const BOOL bLeads = pInfo->nLastThrowChair == -1;
    for (Button* pButton : {m_pPassButton, m_pHintButton, m_pGiveWayButton})
        SetShown(pButton, !bLeads);
    const BOOL bThrees = bThrowThrees && bLeads && SelectAllThrees();
    UpdateThrowButton();
    if (bLeads) {
        ClearThrow(-1);
        for (Button* pButton : {m_pPassButton, m_pHintButton, m_pGiveWayButton})
            Enable(pButton, FALSE);
        if (bThrees && m_pThrowButton && m_pThrowButton->IsInputEnabled()) {
            OnThrowClicked();
            LayoutTurnButtons();
            return;
        }
    } else {
        Enable(m_pPassButton, TRUE);
        Enable(m_pHintButton, TRUE);
        Enable(m_pGiveWayButton, IsLastThrowFromOpponent());
    }
    LayoutTurnButtons();
}

void CVkBrGameView::LayoutTurnButtons()
{
    if (!m_pPassButton || !m_pThrowButton || !m_pHintButton || !m_pGiveWayButton)
        return;
    int nLeft = 0, nTop = 0, nWidth = 0, nHeight = 0;
    GetLayout(&nLeft, &nTop, &nWidth, &nHeight);
    const int a = GetIntProperty(PROP_LARGE_HEIGHT);
    const int b = GetIntProperty(PROP_BOARD_HEIGHT);
    const int e = IsOwnHandLarge() ? a / 3 : 0;
    const int cx = nLeft + nWidth / 2;
    const int y = nTop + nHeight - e - b - a - TURN_BUTTON_GAP;
    if (m_pPassButton->IsShown()) {
        const struct {
            Button* pButton;
            int dx;
        } places[] = {{m_pPassButton, -120}, {m_pGiveWayButton, -40}, {m_pHintButton, 40}, {m_pThrowButton, 120}};
        for (const auto& place : places) {
            place.pButton->MoveTo(cx + place.dx, y);
            place.pButton->Refresh();
        }
        return;
    }
    m_pThrowButton->MoveTo(cx, y);
    m_pThrowButton->Refresh();
}

void CVkBrGameView::HidePlayButtons()
{
    for (Button* pButton : {m_pThrowButton, m_pPassButton, m_pHintButton, m_pGiveWayButton})
        if (pButton) {
            pButton->Hide();
            pButton->Refresh();
        }
}

void CVkBrGameView::ShowActionButtons(BOOL bShow)
{
    if (IsWatching())
        return;
    // Refreshed, as the turn's buttons are: a shown button that is not refreshed stays off the
    // screen until something else redraws its corner.
    for (Button* pButton : {m_pSortButtons[0], m_pSortButtons[1], m_pAutoPlayButton, m_pVoiceButton})
        if (pButton) {
            SetShown(pButton, bShow && pButton != m_pVoiceButton);
            pButton->Refresh();
        }
}

BOOL CVkBrGameView::IsPartnerChair(int nChair)
{
    const TableInfo* pInfo = GetTableInfo();
    const int nOwn = GetApp()->GetChairNO();
    if (!IsValidChair(nChair) || !IsValidChair(nOwn))
        return FALSE;
    return IsSameSide(pInfo->Start.nChairRole[nOwn], pInfo->Start.nChairRole[nChair]);
}

BOOL CVkBrGameView::IsSameSide(int nRole1, int nRole2)
{
    const auto landlordSide = [](int r) { return r == ROLE_LANDLORD || r == ROLE_ALLY; };
    const auto otherSide = [](int r) { return r == ROLE_OTHER || r == ROLE_HIDDEN; };
    return (landlordSide(nRole1) && landlordSide(nRole2)) || (otherSide(nRole1) && otherSide(nRole2));
}
