// The pass: the pass and give-way requests, a pass or yield shown with its mark and sound,
// and the automatic pass when the table cannot be beaten.

#include <algorithm>

#include "cardtable/cardgame/CardPlayerBoard.h"
#include "cardtable/game/VkBrApp.h"
#include "cardtable/game/VkBrGameView.h"
#include "cardtable/game/VkBrViewEvents.h"
#include "rules/CardFunc.h"

namespace {

constexpr int GIVE_WAY_WORD = 10;
constexpr int PASS_KIND_YIELD = 1;

} // namespace

void CVkBrGameView::OnPassClicked()
{
    m_AutoPass.Stop();
    CCardTableView::OnPassClicked();
}

void CVkBrGameView::GiveWay()
{
    if (IsWatching() || !IsButtonLive(m_pGiveWayButton))
        return;
    HidePlayButtons();
    UnselectAll();
    CardsPass body = BuildPassBody();
    reinterpret_cast<int32_t*>(&body)[GIVE_WAY_WORD] = 1;
    SendPass(body);
}

BOOL CVkBrGameView::IsLastThrowFromOpponent()
{
    const TableInfo* pInfo = GetTableInfo();
    const int nOwn = GetApp()->GetChairNO();
    if (!pInfo || pInfo->nLastThrowChair == -1 || !IsValidChair(nOwn) || pInfo->nYielded[nOwn] != 0)
        return FALSE;
    return IsValidChair(pInfo->nLastThrowChair) && !IsPartnerChair(pInfo->nLastThrowChair);
}

void CVkBrGameView::OnPlayerPassed(const CardsPass& record)
{
    const int nChair = record.nChairNO;
    if (!IsValidChair(nChair))
        return;
    TableInfo* pInfo = GetTableInfo();
    HidePlayButtons();
    // The own turn went by without the selected cards (the server passed for the chair): they
    // go back down into the hand.
    if (nChair == GetApp()->GetChairNO())
        UnselectAll();
    if (record.bYield == PASS_KIND_YIELD) {
        pInfo->nYielded[nChair] = 1;
        ShowPassMark(nChair, VKBR_MARK_YIELD, 0);
        PlayYieldSound();
    } else {
        ShowPassMark(nChair, VKBR_MARK_PASS, 0);
        PlayPassSound(0);
    }
    if (record.bNewTrick != 0) {
        pInfo->nLastThrowChair = -1;
        ClearThrow(-1);
    }
    SetTurnChair(record.nNextChair, record.nNextSeconds);
    CheckOwnTurn();
    ScheduleAutoPass(record.nNextChair);
}

void CVkBrGameView::PlayYieldSound()
{
    auto* pApp = CVkBrApp::Current();
    if (pApp && !pApp->IsRejectPassSound())
        PlaySound("Snd_Rang", 1, nullptr);
}

void CVkBrGameView::PlayPassSound(int)
{
    auto* pApp = CVkBrApp::Current();
    if (pApp && !pApp->IsRejectPassSound())
        PlaySound("Snd_Pass", 1, nullptr);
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
    m_AutoPass.Schedule();
}
