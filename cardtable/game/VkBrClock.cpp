// The turn clock beside a deciding chair, the ready clock after a game, the clock's
// one-second tick and a running game shown again from the table state.

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "cardtable/cardgame/CardPlayerBoard.h"
#include "cardtable/game/CardSizeProperties.h"
#include "cardtable/game/VkBrCard.h"
#include "cardtable/game/VkBrGameView.h"
#include "cardtable/game/VkBrPlayerBoard.h"
#include "cardtable/game/VkBrViewEvents.h"
#include "engine/objects/Button.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/NumberText.h"
#include "framework/app/GameApp.h"
#include "framework/app/Saturated.h"
#include "framework/scene/GameData.h"
#include "framework/scene/GameFrame.h"
#include "framework/scene/GameGlobals.h"
#include "rules/VkBrTable.h"

namespace {

constexpr DWORD CLOCK_TICK_MS = 1000;
constexpr int READY_CANVAS_WIDTH = 340;
constexpr int READY_CANVAS_HEIGHT = 30;
constexpr DWORD READY_CANVAS_KEY = 0xFF00FF;
constexpr int READY_FRAMES = 4;

// A card record of the table info within the table's bounds: a chair of the table or none,
// an id of the decks or none, a known state and a place among the cards.
bool IsSoundCardRecord(const CardRecord& record)
{
    return record.nChairNO >= -1 && record.nChairNO < VKBR_CHAIRS && record.nCardID >= -1 &&
           record.nCardID < VKBR_CARDS && record.nState >= CARD_STATE_PILE && record.nState <= CARD_STATE_CLEARED &&
           record.nThrowIndex >= -1 && record.nThrowIndex < VKBR_CARDS && record.nThrowCount >= 0 &&
           record.nThrowCount <= VKBR_CARDS;
}

} // namespace

BOOL CVkBrGameView::IsValidChair(int nChair) { return nChair >= 0 && nChair < VKBR_CHAIRS; }

POINT CVkBrGameView::GetClockPosition(int nChair)
{
    const POINT off{static_cast<LONG>(VKBR_CLOCK_OFF_VIEW), static_cast<LONG>(VKBR_CLOCK_OFF_VIEW)};
    if (!IsValidChair(nChair))
        return off;
    RECT rect{};
    GetMainGameRect(&rect);
    const int W = rect.right - rect.left;
    const int H = rect.bottom - rect.top;
    const int T = rect.top;
    const int p19 = GetIntProperty(PROP_LARGE_HEIGHT);
    const int p16 = GetIntProperty(PROP_BOARD_HEIGHT);
    switch (GetSeatOfChair(nChair)) {
    case 0: {
        const int L = IsOwnHandLarge() ? p19 / 3 : 0;
        return {W / 2 - (IsWatching() ? 0 : 120), H + T - L - p19 - p16 - 50};
    }
    case 1:
        return {p19 + p16 + 33, H / 2 + 26};
    case 2:
        return {W / 2 - W / 6, p19 + p16 + 43};
    case 3:
        return {W / 2 + W / 6, p19 + p16 + 43};
    case 4:
        return {W - p19 - p16 - 33, H / 2 + 26};
    default:
        return off;
    }
}

void CVkBrGameView::MoveClockToChair(int nChair, int nSeconds)
{
    if (!m_pClock)
        return;
    if (nSeconds >= 0)
        m_pClock->SetValue(nSeconds);
    const DWORD dwStatus = GetTableInfo()->Start.dwStatus;
    const BOOL bOwnChoice = (dwStatus & TABLE_STATUS_OPEN_CHOICE) && !IsWatching() && nChair == GetApp()->GetChairNO();
    POINT pt{static_cast<LONG>(VKBR_CLOCK_OFF_VIEW), static_cast<LONG>(VKBR_CLOCK_OFF_VIEW)};
    if ((dwStatus & TABLE_STATUS_ALLY_CALL) || bOwnChoice)
        pt = GetClockPosition(nChair);
    m_pClock->MoveTo(pt.x, pt.y);
    m_pClock->Refresh();
    GetGameData()->SetCurrentChair(nChair);
    if (!IsValidChair(nChair))
        return;
    if (ChairTimes* pTimes = GetChairInfo(nChair))
        pTimes->nTurnSeconds = nSeconds;
    LightTurnBoard(nChair);
}

void CVkBrGameView::OnReadyTick()
{
    if (m_bGameStarted) {
        HideReadyClock();
        return;
    }
    if (m_nReadySeconds > 0) {
        DrawReadyClock();
        const ObjectEvent tick{GetId(), VKBR_EVENT_READY_TICK, 0, 0};
        Wait(CLOCK_TICK_MS, &tick);
        --m_nReadySeconds;
        return;
    }
    HideReadyClock();
    const ObjectEvent timeout{GetId(), VKBR_EVENT_READY_TIMEOUT, 0, 0};
    Wait(0, &timeout);
}

void CVkBrGameView::HideReadyClock()
{
    if (!m_pReadyClock)
        return;
    m_pReadyClock->Hide();
    m_pReadyClock->Refresh();
}

void CVkBrGameView::DrawReadyClock()
{
    if (!m_pReadyClock) {
        m_pReadyClock = CreateCanvas(READY_CANVAS_WIDTH, READY_CANVAS_HEIGHT, READY_CANVAS_KEY);
        if (!m_pReadyClock)
            return;
        m_pReadyClock->BringToTop();
        m_pReadyClock->Refresh();
        m_pReadyDigits = new NumberText;
        AddToScene(m_pReadyDigits);
        m_pReadyDigits->CreateDigits("digiti_Clock", 18);
    }
    m_pReadyClock->Clear();
    const ImageRef image = GetImageRef("等待玩家准备", m_nReadySeconds % READY_FRAMES);
    m_pReadyClock->DrawImage(&image, 0, 0, image.width, image.height, 0, 1.0);
    char text[16];
    std::snprintf(text, sizeof text, "%d", m_nReadySeconds);
    m_pReadyDigits->DrawString(m_pReadyClock, 300.0, 7.0, text, 1);
    RECT rect{};
    GetRect(&rect);
    m_pReadyClock->MoveTo(rect.left + (rect.right - rect.left) / 2, rect.top + (rect.bottom - rect.top) / 2 + 60);
    m_pReadyClock->Show();
    m_pReadyClock->Refresh();
}

void CVkBrGameView::StartClockTimer()
{
    StopAction(m_clockTimer);
    const ObjectEvent tick{GetId(), TABLE_EVENT_CLOCK_TICK, 0, 0};
    m_clockTimer = RepeatEvent(CLOCK_TICK_MS, -1, &tick);
    if (m_pClock) {
        m_pClock->Show();
        m_pClock->Refresh();
    }
    SetAutoPlay(FALSE);
    if (CCardPlayerBoard* pBoard = GetBoard(0))
        pBoard->ShowAutoPlay(FALSE);
}

void CVkBrGameView::RestoreCards()
{
    const TableInfo* pInfo = GetTableInfo();
    const BOOL bThrowing = (pInfo->Start.dwStatus & TABLE_STATUS_WAIT_THROW) != 0;
    for (int i = 0; i < VKBR_CARDS; ++i) {
        auto* pCard = static_cast<CVkBrCard*>(m_pCards[i]);
        if (!pCard)
            continue;
        const CardRecord& record = pInfo->CardRecords[i];
        pCard->Reset();
        // A record the server got wrong leaves its card in the pile.
        if (!IsSoundCardRecord(record)) {
            pCard->Redraw();
            continue;
        }
        pCard->m_nChair = record.nChairNO;
        pCard->m_nSeat = GetSeatOfChair(record.nChairNO);
        pCard->m_nCardID = record.nCardID;
        pCard->m_nState = record.nState;
        pCard->m_nPosition = record.nThrowIndex;
        pCard->m_nGroupCount = record.nThrowCount;
        if (record.nCardID != -1)
            pCard->m_bFaceUp = TRUE;
        if (record.nCardID == pInfo->Start.nSpecialCard)
            pCard->m_bCalledCard = TRUE;
        if (record.nCardID == VKBR_TOP_CARD)
            pCard->m_bTopCard = TRUE;
        if (record.nState == CARD_STATE_THROWN) {
            pCard->m_nBadgeCount = record.nThrowIndex == 0 ? record.nThrowCount : 0;
            continue;
        }
        if (bThrowing && IsOwnHandCard(pCard))
            ReleaseOwnCard(pCard);
        pCard->Redraw();
    }
    for (int i = 0; i < VKBR_CARDS; ++i)
        if (m_pCards[i] && m_pCards[i]->m_nState == CARD_STATE_THROWN)
            m_pCards[i]->Redraw();
    for (int nChair = 0; nChair < VKBR_CHAIRS; ++nChair)
        ArrangeChairCards(nChair);
    SortOwnHand(m_nSortKind);
}

void CVkBrGameView::RestoreBoards()
{
    const TableInfo* pInfo = GetTableInfo();
    const BOOL bThrowing = (pInfo->Start.dwStatus & TABLE_STATUS_WAIT_THROW) != 0;
    for (int nChair = 0; nChair < VKBR_CHAIRS; ++nChair) {
        const int nSeat = GetSeatOfChair(nChair);
        auto* pBoard = dynamic_cast<CVkBrPlayerBoard*>(GetBoard(nSeat));
        if (!pBoard)
            continue;
        pBoard->SetSeat(nSeat);
        pBoard->SetPlayer(nChair);
        pBoard->PlaceBoard();
        pBoard->HideCharacter();
        if (bThrowing && pInfo->nFinishPlace[nChair] != 0)
            pBoard->ShowPlace(pInfo->nFinishPlace[nChair]);
    }
    UpdateRoleIcons();
}

void CVkBrGameView::RestoreClock()
{
    const TableInfo* pInfo = GetTableInfo();
    const DWORD dwStatus = pInfo->Start.dwStatus;
    const int nChair = pInfo->Start.nCurrentChair;
    const int nElapsed = pInfo->Start.nElapsed;
    // Only a step that times a decision has a clock; an idle table starts none.
    if (!(dwStatus & (TABLE_STATUS_WAIT_THROW | TABLE_STATUS_ALLY_CALL | TABLE_STATUS_OPEN_CHOICE)))
        return;
    StartClockTimer();
    StartCallTicker();
    if (dwStatus & TABLE_STATUS_WAIT_THROW) {
        SetTurnChair(nChair, SaturatedSub(pInfo->Start.nThrowWait, nElapsed));
        ShowInfoBoxOfRoom();
    } else if (dwStatus & TABLE_STATUS_ALLY_CALL) {
        MoveClockToChair(nChair, SaturatedSub(pInfo->Start.nCallWait, nElapsed));
    } else {
        MoveClockToChair(nChair, SaturatedSub(pInfo->Start.nMingAnWait, nElapsed));
    }
}

void CVkBrGameView::RestoreButtons()
{
    const TableInfo* pInfo = GetTableInfo();
    const DWORD dwStatus = pInfo->Start.dwStatus;
    const BOOL bOwnDecides = pInfo->Start.nCurrentChair == GetApp()->GetChairNO() && !IsWatching();
    if (dwStatus & TABLE_STATUS_WAIT_THROW) {
        ShowActionButtons(TRUE);
        if (IsWatching() && m_pAskCardsButton) {
            m_pAskCardsButton->Show();
            m_pAskCardsButton->Refresh();
        }
        CheckOwnTurn();
    } else if ((dwStatus & TABLE_STATUS_ALLY_CALL) && bOwnDecides) {
        if (m_pChoiceButtons[1]) {
            m_pChoiceButtons[1]->Enable(FALSE);
            m_pChoiceButtons[1]->Show();
        }
        if (m_pChoiceButtons[0])
            m_pChoiceButtons[0]->Show();
        PlaceChoiceButtons();
        UpdateThrowButton();
        MarkCallableCards();
    } else if ((dwStatus & TABLE_STATUS_OPEN_CHOICE) && bOwnDecides) {
        const BOOL bAlone = pInfo->Start.nLandlordChair == pInfo->Start.nAllyChair;
        for (int i = 0; i < 2; ++i)
            if (Button* pButton = m_pChoiceButtons[(bAlone ? 4 : 2) + i])
                pButton->Show();
        PlaceChoiceButtons();
    }
}

void CVkBrGameView::HideAllAlerts()
{
    for (int nSeat = 0; nSeat < VKBR_CHAIRS; ++nSeat)
        if (auto* pBoard = dynamic_cast<CVkBrPlayerBoard*>(GetBoard(nSeat)))
            pBoard->HideAlert();
}
