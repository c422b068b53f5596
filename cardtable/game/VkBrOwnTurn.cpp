// The own turn: the play buttons offered, placed and enabled by what the selection may
// play, the throw request, the pass marks and the old throws taken off the table.

#include <algorithm>

#include "cardtable/cardgame/CardGameConnection.h"
#include "cardtable/cardgame/CardPlayerBoard.h"
#include "cardtable/game/CardSizeProperties.h"
#include "cardtable/game/VkBrApp.h"
#include "cardtable/game/VkBrCard.h"
#include "cardtable/game/VkBrGameView.h"
#include "cardtable/game/VkBrPlayerBoard.h"
#include "cardtable/game/VkBrViewEvents.h"
#include "engine/objects/Button.h"
#include "framework/app/GameApp.h"
#include "framework/scene/GameData.h"
#include "framework/scene/GameGlobals.h"
#include "net/hall/HallHelpers.h"
#include "rules/CardFunc.h"
#include "rules/CardHelpers.h"
#include "rules/VkBrTable.h"

namespace {

constexpr int TURN_BUTTON_GAP = 50;

void SetShown(GameObject* pObject, BOOL bShow)
{
    if (!pObject)
        return;
    if (bShow)
        pObject->Show();
    else
        pObject->Hide();
}

void Enable(Control* pControl, BOOL bEnable)
{
    if (pControl)
        pControl->Enable(bEnable);
}

} // namespace

void CVkBrGameView::CheckOwnTurn()
{
    CGameApp* pApp = GetApp();
    const TableInfo* pInfo = GetTableInfo();
    if (pApp->IsLookOn() || pInfo->Start.nCurrentChair != pApp->GetChairNO())
        return;
    FlashMainWindow();
    Enable(m_pThrowButton, FALSE);
    SetShown(m_pThrowButton, TRUE);
    const BOOL bLeads = pInfo->nLastThrowChair == -1;
    for (Button* pButton : {m_pPassButton, m_pHintButton, m_pGiveWayButton})
        SetShown(pButton, !bLeads);
    const BOOL bThrees = bLeads && SelectAllThrees();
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

void CVkBrGameView::UpdateThrowButton()
{
    if (IsWatching())
        return;
    int32_t list[UNITE_CARD_MAX];
    const int nCount = CollectSelectedCards(list, UNITE_CARD_MAX);
    const DWORD dwStatus = GetTableInfo()->Start.dwStatus;
    if (dwStatus & TABLE_STATUS_WAIT_THROW)
        CheckSelectedThrow(list, UNITE_CARD_MAX, nCount);
    else if (dwStatus & TABLE_STATUS_ALLY_CALL)
        UpdateFindAllyButton(list, UNITE_CARD_MAX, nCount);
}

int CVkBrGameView::CollectSelectedCards(int32_t* pList, int nSize)
{
    if (!pList)
        return 0;
    FillMinusOne(pList, nSize);
    int nCount = 0;
    for (int i = 0; i < GetCardTotal() && nCount < nSize; ++i) {
        CCardSprite* pCard = m_pCards[i];
        if (IsOwnHandCard(pCard) && pCard->m_bSelected)
            pList[nCount++] = pCard->m_nCardID;
    }
    return nCount;
}

void CVkBrGameView::CheckSelectedThrow(const int32_t* pList, int nSize, int nCount)
{
    m_nSelectedCount = nCount;
    Enable(m_pThrowButton, FALSE);
    CVkBrTable* pRules = GetRules();
    const int nThrees = static_cast<int>(std::count_if(
        pList, pList + nSize, [](int32_t id) { return IsValidCardID(id) && GetCardRank(id, 0) == VKBR_RANK_THREE; }));
    // The "3"s go out only all together, as the whole remaining hand.
    if (nThrees > 0 && nThrees != CountCards(GetApp()->GetChairNO(), CARD_STATE_HAND))
        return;
    UniteDetails details{};
    if (!pRules->GetUniteDetails(pList, UNITE_CARD_MAX, &details, 1))
        return;
    const TableInfo* pInfo = GetTableInfo();
    if (pInfo->nLastThrowChair == -1) {
        pRules->PickStrongestUnite(&details);
        Enable(m_pThrowButton, TRUE);
        return;
    }
    // The selection may be played when one of its readings beats the last throw.
    const CardUnite last = pInfo->LastUnite;
    const int nReadings = std::clamp(details.nUniteCount, 0, UNITE_DETAILS_MAX);
    Enable(m_pThrowButton, std::any_of(details.uniteCards, details.uniteCards + nReadings,
                                       [&](const CardUnite& next) { return pRules->CompareCards(&last, &next); }));
}

void CVkBrGameView::UpdateFindAllyButton(const int32_t*, int, int nCount)
{
    Enable(m_pChoiceButtons[1], nCount == 3 || nCount == 4);
}

int CVkBrGameView::ThrowSelectedCards(const int32_t* pIds, int nCount)
{
    StopAutoPass();
    int32_t list[UNITE_CARD_MAX];
    FillMinusOne(list, UNITE_CARD_MAX);
    if (pIds)
        std::copy(pIds, pIds + std::clamp(nCount, 0, UNITE_CARD_MAX), list);
    UniteDetails details{};
    CVkBrTable* pRules = GetRules();
    if (!pRules->GetUniteDetails(list, UNITE_CARD_MAX, &details, 1))
        return CODE_REQUEST_FAILED;
    const TableInfo* pInfo = GetTableInfo();
    if (pInfo->nLastThrowChair == -1) {
        pRules->PickStrongestUnite(&details);
    } else {
        CardUnite last = pInfo->LastUnite;
        pRules->PickUniteToBeat(&last, &details);
    }
    CGameApp* pApp = GetApp();
    CardsThrow record{};
    record.nUserID = pApp->GetUserID();
    record.nRoomID = pApp->GetRoomID();
    record.nTableNO = pApp->GetTableNO();
    record.nChairNO = pApp->GetChairNO();
    record.nNextChair = GetPrevChair(record.nChairNO);
    record.nAutoThrow = m_bAutoPlay ? 1 : 0;
    record.Unite = details.uniteCards[0];
    auto* pConnection = dynamic_cast<CCardGameConnection*>(pApp->GetConnection());
    if (!pConnection)
        return CODE_REQUEST_FAILED;
    std::string strError;
    return pConnection->RequestThrow(strError, record);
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

void CVkBrGameView::ShowPassMark(int nChair, int nKind, int)
{
    CCardPlayerBoard* pBoard = GetBoardOfChair(nChair);
    if (!pBoard)
        return;
    if (nKind == VKBR_MARK_PASS)
        pBoard->ShowTip("提示文字_不出");
    else if (nKind == VKBR_MARK_YIELD)
        pBoard->ShowTip("提示文字_让牌");
}

void CVkBrGameView::ClearBoardMarks(int nChair) { HideThrowMarks(nChair); }
