// The hint, the automatic turn that plays when the clock ran out or in trustee mode, and the
// trustee mode switched on and off.

#include <algorithm>

#include "cardtable/cardgame/CardPlayerBoard.h"
#include "cardtable/game/VkBrApp.h"
#include "cardtable/game/VkBrGameView.h"
#include "cardtable/game/VkBrViewEvents.h"
#include "engine/objects/Button.h"
#include "framework/scene/GameFrame.h"
#include "framework/scene/GameGlobals.h"
#include "rules/VkBrTable.h"

namespace {

BOOL IsShownButton(GameObject* pButton) { return pButton && pButton->IsShown(); }

} // namespace

void CVkBrGameView::ClearHint()
{
    m_HintUnite = CardUnite{};
    FillMinusOne(m_nLastHintCards, UNITE_CARD_MAX);
}

BOOL CVkBrGameView::FindBeatingHint(int32_t* pFound)
{
    int32_t hand[UNITE_CARD_MAX];
    FillMinusOne(hand, UNITE_CARD_MAX);
    GetOwnHandCards(hand);
    FillMinusOne(pFound, UNITE_CARD_MAX);
    const TableInfo* pInfo = GetTableInfo();
    return MatchUniteInCards(hand, UNITE_CARD_MAX, pFound, UNITE_CARD_MAX, pInfo->LastUnite, &m_HintUnite, 1);
}

void CVkBrGameView::SelectHint(const int32_t* pIds)
{
    SelectCards(pIds, UNITE_CARD_MAX);
    UpdateThrowButton();
    PlaySound("Snd_HitCard", 1, nullptr);
}

void CVkBrGameView::OnHintClicked()
{
    if (GetTableInfo()->nLastThrowChair == -1)
        return;
    int32_t selected[UNITE_CARD_MAX];
    const int nSelected = CollectSelectedCards(selected, UNITE_CARD_MAX);
    const int nHint =
        static_cast<int>(std::count_if(std::begin(m_nLastHintCards), std::end(m_nLastHintCards), IsValidCardID));
    if (nHint > 0) {
        int nMatched = 0;
        for (int i = 0; i < nSelected; ++i)
            nMatched += static_cast<int>(std::count(m_nLastHintCards, m_nLastHintCards + nHint, selected[i]));
        if (nMatched == 0) {
            ClearHint();
        } else if (nMatched < nHint || nSelected > nHint) {
            UnselectAll();
            SelectCards(m_nLastHintCards, UNITE_CARD_MAX);
            PlaySound("Snd_HitCard", 1, nullptr);
            return;
        }
    }
    UnselectAll();
    const BOOL bHadHint = m_HintUnite.dwType != 0;
    int32_t found[UNITE_CARD_MAX];
    BOOL bFound = FindBeatingHint(found);
    if (!bFound && bHadHint) {
        // Past the last hint the search starts once more from the beginning.
        ClearHint();
        bFound = FindBeatingHint(found);
    }
    if (!bFound) {
        OnPassClicked();
        return;
    }
    std::copy(std::begin(found), std::end(found), m_nLastHintCards);
    SelectHint(m_nLastHintCards);
}

void CVkBrGameView::SelectBeatingHint()
{
    if (GetTableInfo()->nLastThrowChair == -1)
        return;
    UnselectAll();
    int32_t found[UNITE_CARD_MAX];
    if (FindBeatingHint(found))
        SelectHint(found);
}

BOOL CVkBrGameView::MatchUniteInCards(const int32_t* pCards, int, int32_t* pResult, int nResultLength, CardUnite unite,
                                      CardUnite* pResultUnite, DWORD dwFlags)
{
    const int nSkip = m_HintUnite.dwType == UT_SINGLE ? m_HintUnite.nValue : 0;
    CVkBrTable* pRules = GetRules();
    pRules->SetSpecialCard(GetTableInfo()->Start.nSpecialCard);
    int32_t counters[VALUE_COUNTERS] = {};
    int32_t cards[UNITE_CARD_MAX];
    std::copy(pCards, pCards + UNITE_CARD_MAX, cards);
    pRules->CountCardsByValue(cards, UNITE_CARD_MAX, counters, VALUE_COUNTERS);
    *pResultUnite = unite;
    if (!(dwFlags & 1) || (unite.dwType != 0 && unite.dwType != UT_SINGLE))
        return FALSE;
    if (!pRules->MatchUnite(cards, UNITE_CARD_MAX, counters, VALUE_COUNTERS, pResultUnite, nSkip))
        return FALSE;
    const int nCount = std::clamp(pResultUnite->nCardCount, 0, std::min(nResultLength, UNITE_CARD_MAX));
    std::copy(pResultUnite->nCardIDs, pResultUnite->nCardIDs + nCount, pResult);
    return TRUE;
}

void CVkBrGameView::PlayAutomaticTurn()
{
    CGameApp* pApp = GetApp();
    const int nOwn = pApp->GetChairNO();
    if (pApp->IsLookOn() || GetGameData()->GetCurrentChair() != nOwn)
        return;
    if (IsShownButton(m_pChoiceButtons[1])) {
        SendYield(0);
        return;
    }
    if (IsShownButton(m_pChoiceButtons[3]) || IsShownButton(m_pChoiceButtons[5])) {
        SendOpenPlay(PLAY_DARK);
        return;
    }
    if (!IsShownButton(m_pThrowButton))
        return;
    for (int i = 0; i < GetCardTotal(); ++i)
        if (CCardSprite* pCard = m_pCards[i]; IsOwnHandCard(pCard)) {
            pCard->m_bSelected = TRUE;
            pCard->Redraw();
        }
    UpdateThrowButton();
    if (m_pThrowButton->IsInputEnabled()) {
        OnThrowClicked();
        return;
    }
    const TableInfo* pInfo = GetTableInfo();
    UnselectAll();
    if (pInfo->nLastThrowChair == -1) {
        SelectSmallestGroup();
        UpdateThrowButton();
        OnThrowClicked();
    } else if (m_bAutoPlay && !IsPartnerChair(pInfo->nLastThrowChair)) {
        SelectBeatingHint();
        int32_t ids[UNITE_CARD_MAX];
        if (GetSelectedCards(ids) > 0 && m_pThrowButton->IsInputEnabled())
            OnThrowClicked();
        else
            OnPassClicked();
    } else {
        OnPassClicked();
    }
    ++m_nAutomaticTurns;
    if (m_nAutomaticTurns >= 1 && !m_bAutoPlay)
        OnAutoPlayClicked();
}

void CVkBrGameView::OnAutoThrowTick()
{
    CGameApp* pApp = GetApp();
    if (pApp->IsLookOn() || GetGameData()->GetCurrentChair() != pApp->GetChairNO())
        return;
    if (++m_nAutoTickCount < m_nAutoTickLimit)
        return;
    m_nAutoTickCount = 0;
    PlayAutomaticTurn();
}

DWORD CVkBrGameView::OnButtonEvent(const ObjectEvent& event)
{
    const DWORD id = event.dwEventId;
    if ((id == TABLE_EVENT_THROW || id == TABLE_EVENT_PASS || id == TABLE_EVENT_HINT) && m_bAutoPlay)
        OnAutoPlayClicked();
    return CCardTableView::OnButtonEvent(event);
}

void CVkBrGameView::OnAutoPlayClicked()
{
    const int nOwn = GetApp()->GetChairNO();
    if (m_bAutoPlay)
        OnAutoPlayEnded(nOwn);
    else
        OnAutoPlayStarted(nOwn);
}

void CVkBrGameView::OnAutoPlayStarted(int nChair)
{
    CGameApp* pApp = GetApp();
    if (nChair == pApp->GetChairNO() && !pApp->IsLookOn())
        SetAutoPlay(TRUE);
    if (CCardPlayerBoard* pBoard = GetBoardOfChair(nChair))
        pBoard->ShowAutoPlay(TRUE);
}

void CVkBrGameView::OnAutoPlayEnded(int nChair)
{
    CGameApp* pApp = GetApp();
    if (nChair == pApp->GetChairNO() && !pApp->IsLookOn()) {
        m_dwAutoPlayOffTime = Now();
        SetAutoPlay(FALSE);
    }
    if (CCardPlayerBoard* pBoard = GetBoardOfChair(nChair))
        pBoard->ShowAutoPlay(FALSE);
}

void CVkBrGameView::SetAutoPlay(BOOL bAutoPlay)
{
    m_bAutoPlay = bAutoPlay;
    CGameApp* pApp = GetApp();
    if (pApp && !pApp->IsReplayMode())
        if (auto* pFrame = dynamic_cast<CGameFrame*>(GetGameFrame()))
            pFrame->ShowAutoPlay(bAutoPlay);
    if (m_pAutoPlayButton) {
        const ImageRef image = GetImageRef(bAutoPlay ? "取消托管" : "托管", 0);
        m_pAutoPlayButton->SetImage(&image, FALSE);
        m_pAutoPlayButton->Refresh();
    }
}
