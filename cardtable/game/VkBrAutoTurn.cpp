// The hint, the automatic turn that plays when the clock ran out or in trustee mode, and the
// clock's one-second tick.

#include <algorithm>
#include <cstdio>

#include "cardtable/cardgame/CardPlayerBoard.h"
#include "cardtable/game/VkBrCard.h"
#include "cardtable/game/VkBrGameView.h"
#include "cardtable/game/VkBrViewEvents.h"
#include "cardtable/protocol/CardLayerIds.h"
#include "engine/objects/Button.h"
#include "engine/objects/NumberText.h"
#include "framework/app/GameApp.h"
#include "framework/scene/GameData.h"
#include "framework/scene/GameGlobals.h"
#include "platform/win/DebugOutput.h"
#include "rules/CardFunc.h"
#include "rules/CardHelpers.h"
#include "rules/VkBrTable.h"

namespace {

constexpr int OVERTIME_CYCLE = 10;
constexpr int OVERTIME_TOGGLE_TICK = 3;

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

void CVkBrGameView::OnClockTick()
{
    m_nMissedTicks = 0;
    if (!m_pClock || !m_pClock->IsShown())
        return;
    CGameApp* pApp = GetApp();
    const int nValue = m_pClock->GetValue();
    if (nValue > 0) {
        m_nOvertime = 0;
        m_pClock->AddValue(-1);
        if (m_bAutoPlay && !pApp->IsLookOn())
            OnAutoThrowTick();
        return;
    }
    if (nValue < 0)
        return;
    ++m_nOvertime;
    const BOOL bToggleTick = m_nOvertime % OVERTIME_CYCLE == OVERTIME_TOGGLE_TICK;
    if (bToggleTick && GetGameData()->GetCurrentChair() == pApp->GetChairNO())
        OnAutoPlayClicked();
    else
        PlayAutomaticTurn();
    if (bToggleTick && !pApp->IsLookOn()) {
        OutputDebugStringA("SYSMSG_GAME_CLOCK_STOP");
        SendGameRequest(CARD_NOTE_27, 0, nullptr, 0);
    }
}
