// The throw: the throw button enabled by what the selection may play, the throw request, the
// way into the throwing, and a throw laid on the table (its sound, its trustee warning, the
// ally revealed by the called card, a finished chair's place and the hand alert beside a
// short hand).

#include <algorithm>
#include <string>

#include "cardtable/game/ShownControls.h"
#include "cardtable/game/VkBrApp.h"
#include "cardtable/game/VkBrCard.h"
#include "cardtable/game/VkBrGameView.h"
#include "cardtable/game/VkBrPlayerBoard.h"
#include "cardtable/game/VkBrViewEvents.h"
#include "cardtable/protocol/GameRecords.h"
#include "engine/objects/Button.h"
#include "engine/objects/NumberText.h"
#include "engine/util/FormatText.h"
#include "rules/GameTable.h"
#include "rules/VkBrTable.h"

namespace {

constexpr int ORDER_LOW_LIMIT = 10;
constexpr int ORDER_HIGH_LIMIT = 20;
constexpr COLORREF COLOUR_BLUE = 16711680;

} // namespace

void CVkBrGameView::BeginThrowPhase()
{
    CGameData* pData = GetGameData();
    pData->SetTableStatus(TS_PLAYING | TS_WAITING_THROW);
    RestartSound("Snd_BeginThrow", &m_dwBeginSound);
    HideWaitingText();
    ShowInfoBoxOfRoom();
    const TableInfo* pInfo = GetTableInfo();
    SetTurnChair(pInfo->Start.nCurrentChair, pInfo->Start.nThrowWait);
    if (m_pClock)
        m_pClock->Show();
    CheckOwnTurn();
    m_nAutoTickCount = 0;
    if (IsWatching() && m_pAskCardsButton) {
        m_pAskCardsButton->Show();
        m_pAskCardsButton->Refresh();
    }
}

void CVkBrGameView::UpdateThrowButton()
{
    if (IsWatching())
        return;
    int32_t list[UNITE_CARD_MAX];
    const int nCount = CollectSelectedCards(list, UNITE_CARD_MAX);
    const DWORD dwStatus = GetTableInfo()->Start.dwStatus;
    if (dwStatus & TS_WAITING_THROW)
        CheckSelectedThrow(list, UNITE_CARD_MAX, nCount);
    else if (dwStatus & TS_WAITING_CALL_ALLY)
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

BOOL CVkBrGameView::SelectAllThrees()
{
    for (int i = 0; i < GetCardTotal(); ++i)
        if (IsOwnHandCard(m_pCards[i]) && GetCardRank(m_pCards[i]->m_nCardID, 0) != VKBR_RANK_THREE)
            return FALSE;
    for (int i = 0; i < GetCardTotal(); ++i)
        if (CCardSprite* pCard = m_pCards[i]; IsOwnHandCard(pCard)) {
            pCard->m_bSelected = TRUE;
            pCard->Redraw();
        }
    return TRUE;
}

int CVkBrGameView::ThrowSelectedCards(const int32_t* pIds, int nCount)
{
    m_AutoPass.Stop();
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
    CCardGameConnection* pConnection = GetCardConnection();
    if (!pConnection)
        return CODE_REQUEST_FAILED;
    std::string strError;
    return pConnection->RequestThrow(strError, record);
}

void CVkBrGameView::OnCardsThrown(const CardsThrow& record)
{
    const int nChair = record.nChairNO;
    // A throw from outside the table fits none of the chairs' tables.
    if (!IsValidChair(nChair))
        return;
    CGameApp* pApp = GetApp();
    TableInfo* pInfo = GetTableInfo();
    if (nChair == pApp->GetChairNO())
        WarnTrusteeThrows(record);
    for (int i = 0; i < VKBR_CHAIRS; ++i) {
        pInfo->nYielded[i] = 0;
        ClearBoardMarks(i);
    }
    ClearHint();
    pInfo->nLastThrowChair = record.nNextChair == nChair ? -1 : nChair;
    pInfo->LastUnite = record.Unite;
    HidePlayButtons();
    SetTurnChair(record.nNextChair, record.nNextSeconds);
    PlayThrowSound(record);
    MarkThrownCards(record);
    if (record.nPlace != 0) {
        RestartSound("Snd_ZouKe", &m_dwPlaceSound);
        for (int i = 0; i < VKBR_CHAIRS; ++i)
            ArrangeChairCards(i);
        if (auto* pBoard = dynamic_cast<CVkBrPlayerBoard*>(GetBoardOfChair(nChair))) {
            pBoard->ShowPlace(record.nPlace);
            pBoard->HideAlert();
        }
        const BOOL bAlone = nChair == pInfo->Start.nAllyChair && nChair == pInfo->Start.nLandlordChair;
        if (pInfo->Start.nChairRole[nChair] == ROLE_HIDDEN && !bAlone) {
            pInfo->Start.nChairRole[nChair] = ROLE_OTHER;
            UpdateRoleIcons();
        }
    }
    // A throw the server made for the own chair leaves no card of the hand raised.
    if (nChair == pApp->GetChairNO())
        UnselectAll();
    ArrangeChairCards(nChair);
    if (nChair == pApp->GetChairNO())
        SortOwnHand(m_nSortKind);
    CheckOwnTurn();
    ScheduleAutoPass(record.nNextChair);
}

void CVkBrGameView::WarnTrusteeThrows(const CardsThrow& record)
{
    const int n = record.nAutoCount;
    const int nLimit = record.nAutoThrow;
    if (n > 0 && n < nLimit)
        AddChat(FormatText(
            "<size=16><c=%d>【警告】您已经托管出牌<><size=16><c=%d>%d<><size=16><c=%d>次，再托管出牌<><size=16><c="
            "%d>%d<><size=16><c=%d>次将独自承担输局扣分。<><>\r\n",
            COLOUR_RED, COLOUR_BLUE, n, COLOUR_RED, COLOUR_BLUE, nLimit - n, COLOUR_RED));
    else if (n >= nLimit && n != 0)
        AddChat(FormatText(
            "<size=16><c=%d>【警告】您已经托管出牌<><size=16><c=%d>%d<><size=16><c=%d>次，将独自承担输局扣分。<>\r\n",
            COLOUR_RED, COLOUR_BLUE, nLimit, COLOUR_RED));
}

void CVkBrGameView::PlayThrowSound(const CardsThrow& record)
{
    BOOL bHigh = FALSE;
    BOOL bLow = FALSE;
    for (int i = 0; i < std::clamp(record.Unite.nCardCount, 0, UNITE_CARD_MAX); ++i) {
        const int nCard = record.Unite.nCardIDs[i];
        if (!IsValidCardID(nCard))
            continue;
        const int nOrder = GetCardOrder(nCard, 1, 0);
        bHigh = bHigh || nOrder > ORDER_HIGH_LIMIT;
        bLow = bLow || nOrder < ORDER_LOW_LIMIT;
    }
    RestartSound(!bHigh && bLow ? "Snd_Throw" : "Snd_Throw2", &m_dwThrowSound);
}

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
