// The game view's call of an ally: the call phase begun, the chair asked to call, a yield
// handing card 215 and more to the next caller, the ally called by showing equal cards, a
// pass; the requests of the find-ally and yield buttons, the marks of the cards that can
// call, and the clock restarted when the call ticker finds it stalled.

#include <algorithm>
#include <vector>

#include "cardtable/game/PhaseRecords.h"
#include "cardtable/game/PhaseState.h"
#include "cardtable/game/ShownControls.h"
#include "cardtable/game/VkBrApp.h"
#include "cardtable/game/VkBrCard.h"
#include "cardtable/game/VkBrGameView.h"
#include "cardtable/game/VkBrViewEvents.h"
#include "engine/objects/Button.h"
#include "engine/objects/NumberText.h"
#include "rules/GameTable.h"
#include "rules/VkBrTable.h"

namespace {

// Handles the call of an ally in both directions: OnCallPass acts on an incoming record by its
// type, while SendFindAlly and SendYield build records that SendCallRecord posts. A prompt marks
// the player's own cards and, when none can call, starts a timed yield. A yield plays as a chain
// of groups whose last event carries the record on to the call phase, where BeginCallPhase prompts
// the next chair if the table still waits for a call. A successful call updates roles and the
// called card, then shows three cards before open play is asked. Watching clients get no buttons
// and send nothing.
constexpr DWORD kAutoYieldMs = 5000;
constexpr DWORD kYieldShownMs = 800;
constexpr DWORD kCalledShownMs = 2000;
constexpr double kYieldSpeed = 25.0;
constexpr int kShownCalledCards = 3;
constexpr int kYieldButton = 0;
constexpr int kFindAllyButton = 1;

} // namespace

void CVkBrGameView::OnCallPass(const CallRecord& record)
{
    // A record naming a chair or a card outside the table changes nothing.
    if (!IsCallRecordInBounds(record))
        return;
    PlaceChoiceButtons();
    HideWaitingText();
    CGameData* pData = GetGameData();
    TableInfo* pTable = GetTableInfo();
    if (!pData || !pTable)
        return;
    switch (record.nType) {
    case CALL_ASK:
        ReturnCardsToHand();
        pData->SetTableStatus(TS_PLAYING | TS_WAITING_CALL_ALLY);
        MoveClockToChair(record.nChair, pTable->Start.nCallWait);
        StartClockTimer();
        m_CallTicker.Start();
        ShowCallPrompt(record.nChair);
        ShowWaitingText();
        break;
    case CALL_YIELD:
        RestartSound("Snd_RangWei", &m_dwCallSound);
        pData->SetTableStatus(TS_PLAYING | TS_WAITING_CALL_ALLY);
        ClearCallMarks();
        UnselectAll();
        HideCallButtons();
        FlyYieldedCards(record);
        break;
    case CALL_ALLY:
        PlaySound("Snd_CallBao", 1, nullptr);
        pData->SetTableStatus(TS_PLAYING | TS_WAITING_OPEN_CHOICE);
        ClearCallMarks();
        UnselectAll();
        HideCallButtons();
        // The table has to be updated before the sprites are: CVkBrCard::Redraw works out
        // m_bCalledCard again from the table's nSpecialCard, so the flag set below lasts only if
        // the table agrees.
        ApplyAllyCall(*pTable, record);
        GetRules()->SetSpecialCard(record.nCalledCard);
        UpdateRoleIcons();
        if (CCardSprite* pCalled = FindCardSprite(record.nCalledCard)) {
            if (auto* pCard = dynamic_cast<CVkBrCard*>(pCalled))
                pCard->m_bCalledCard = TRUE;
            pCalled->Redraw();
        }
        SortOwnHand(m_nSortKind);
        ShowCalledCards(record);
        break;
    case CALL_PASS:
        RestartSound("Snd_Pass", &m_dwCallSound);
        ClearCallMarks();
        UnselectAll();
        ShowNow(m_pChoiceButtons[kFindAllyButton], FALSE);
        ShowNow(m_pChoiceButtons[kYieldButton], FALSE);
        HideGiveWayNotice();
        m_CallTicker.Stop();
        StopClock();
        break;
    default:
        break;
    }
}

void CVkBrGameView::HideCallButtons()
{
    ShowNow(m_pChoiceButtons[kFindAllyButton], FALSE);
    ShowNow(m_pChoiceButtons[kYieldButton], FALSE);
    // The server may have called or yielded for the chair (its deadline, trustee): the
    // prompt ends with its notice whoever decided.
    HideGiveWayNotice();
    // Only the clock's picture is hidden here; m_clockTimer is left alone, unlike in a pass, which
    // calls StopClock.
    if (m_pClock) {
        m_pClock->Hide();
        m_pClock->Refresh();
    }
}

void CVkBrGameView::ShowCallPrompt(int nChair)
{
    ClearCallMarks();
    UnselectAll();
    ShowNow(m_pChoiceButtons[kFindAllyButton], FALSE);
    ShowNow(m_pChoiceButtons[kYieldButton], FALSE);
    // The cleanup above is for every client; only the player who is asked goes on to get buttons
    // and marks.
    if (nChair != GetApp()->GetChairNO() || IsWatching())
        return;
    // Nothing is selected after UnselectAll, so the button starts disabled; UpdateFindAllyButton
    // enables it at three or four cards.
    if (m_pChoiceButtons[kFindAllyButton])
        m_pChoiceButtons[kFindAllyButton]->Enable(FALSE);
    ShowNow(m_pChoiceButtons[kFindAllyButton], TRUE);
    ShowNow(m_pChoiceButtons[kYieldButton], TRUE);
    UpdateThrowButton();
    MarkCallableCards();
}

void CVkBrGameView::FlyYieldedCards(const CallRecord& record)
{
    int nCards[YIELD_CARDS_MAX];
    const int n = YieldedCards(record, nCards);
    std::vector<CCardSprite*> moved;
    for (int k = 0; k < n; ++k) {
        CCardSprite* pCard = FindHandCard(record.nOtherChair, nCards[k]);
        if (!pCard)
            continue;
        // Another player's hand card usually has no id, as CARD_EVENT_DEALT clears it, so id and
        // face are set here for Redraw to show what is handed over.
        pCard->m_nCardID = nCards[k];
        pCard->m_bFaceUp = TRUE;
        pCard->m_nState = CARD_STATE_THROWN;
        // The position keeps its index among all n yielded cards, so a card that was not found
        // leaves its slot empty.
        pCard->m_nPosition = k;
        pCard->m_nGroupCount = n;
        if (auto* pVkBrCard = dynamic_cast<CVkBrCard*>(pCard); pVkBrCard && nCards[k] == VKBR_TOP_CARD)
            pVkBrCard->m_bTopCard = TRUE;
        pCard->Redraw();
        moved.push_back(pCard);
    }
    const ObjectEvent arrange{GetId(), VKBR_EVENT_ARRANGE_ALL, 0, 0};
    BeginGroup();
    Wait(PHASE_STEP_MS, &arrange);
    NextGroup();
    for (CCardSprite* pCard : moved) {
        // The redraw above still used the giver's chair and laid the card at the giver's throw
        // place. Chair and seat change now, before GetThrowPosition is asked, so that the target
        // is the receiver's place.
        pCard->m_nChair = record.nChair;
        pCard->m_nSeat = GetSeatOfChair(record.nChair);
        // While this is set, Redraw leaves a thrown card where it is, so a redraw during the glide
        // does not make it jump to the target.
        pCard->m_bFlying = TRUE;
        POINT target{};
        pCard->GetThrowPosition(&target);
        // A glide shorter than its speed would never arrive at a speed of 0.
        const double duration =
            std::max(1.0, GetFlightTime(static_cast<int32_t>(pCard->GetX()), static_cast<int32_t>(pCard->GetY()),
                                        target.x, target.y, kYieldSpeed));
        SlideTo(pCard, target.x, target.y, duration, 0.0, duration, nullptr);
    }
    NextGroup();
    Wait(kYieldShownMs, nullptr);
    NextGroup();
    for (CCardSprite* pCard : moved) {
        // Puts the card into the receiver's hand and ends its flying state. It stays face up only
        // for the receiving player; on other clients it loses its id and turns its back.
        const ObjectEvent landed{pCard->GetId(), CARD_EVENT_DEALT, 0, 0};
        Wait(PHASE_STEP_MS, &landed);
    }
    NextGroup();
    Wait(PHASE_STEP_MS, &arrange);
    NextGroup();
    // The flow's event switch frees the copy.
    const ObjectEvent callPhase{GetId(), VKBR_EVENT_CALL_PHASE, reinterpret_cast<EngineParam>(new CallRecord(record)),
                                0};
    // The event fires after this method has returned, when the caller's record may be gone, hence
    // the copy on the heap.
    Wait(PHASE_STEP_MS, &callPhase);
    EndGroup();
}

void CVkBrGameView::ShowCalledCards(const CallRecord& record)
{
    for (CCardSprite* pExtra : m_pExtraCards)
        if (!pExtra)
            return;
    // A call may be made with four equal cards, but only the first three are shown.
    for (int k = 0; k < kShownCalledCards; ++k) {
        CCardSprite* pCard = m_pExtraCards[k];
        pCard->UpdateSizeMode();
        pCard->m_nCardID = record.nShown[k];
        pCard->m_nChair = record.nChair;
        pCard->m_nSeat = GetSeatOfChair(record.nChair);
        pCard->m_bFaceUp = TRUE;
        pCard->m_nState = CARD_STATE_THROWN;
        pCard->m_nPosition = k;
        pCard->m_nGroupCount = kShownCalledCards;
        pCard->Redraw();
    }
    BeginGroup();
    // Two groups in sequence: the cards stay for 2000 ms before the hide event, and the open-play
    // question follows one phase step later.
    const ObjectEvent hide{GetId(), VKBR_EVENT_EXTRA_CARDS_DONE, 0, 0};
    Wait(kCalledShownMs, &hide);
    NextGroup();
    const ObjectEvent ask{GetId(), VKBR_EVENT_ASK_OPEN_PLAY, 0, 0};
    Wait(PHASE_STEP_MS, &ask);
    EndGroup();
}

void CVkBrGameView::MarkCallableCards()
{
    const int nOwnChair = GetApp()->GetChairNO();
    std::vector<int> hand;
    for (CCardSprite* pCard : m_pCards)
        if (pCard && pCard->m_nChair == nOwnChair && pCard->m_nState == CARD_STATE_HAND)
            hand.push_back(pCard->m_nCardID);
    const std::vector<bool> callable = CallableValues(hand);
    for (CCardSprite* pSprite : m_pCards) {
        auto* pCard = dynamic_cast<CVkBrCard*>(pSprite);
        if (!pCard || pCard->m_nChair != nOwnChair || pCard->m_nState != CARD_STATE_HAND)
            continue;
        // Copies of a card from different decks share one entry: ids 5 and CARDS_PER_DECK + 5 both
        // give 5. A card without a valid id gives -1 and is greyed without indexing the vector.
        const int nValue = IsCardID(pCard->m_nCardID) ? pCard->m_nCardID % CARDS_PER_DECK : -1;
        if (nValue < 0 || !callable[nValue]) {
            pCard->m_bGreyMark = TRUE;
            pCard->Redraw();
        } else {
            // Clicks only: the drag binding is skipped by this call, whether switching on or off.
            pCard->EnableInputNoDrag(TRUE);
        }
    }
    // One callable value is enough to leave the decision to the player; the timed yield is only
    // for a hand that has none.
    if (std::find(callable.begin(), callable.end(), true) != callable.end())
        return;
    // Both ShowCallPrompt and BeginCallPhase lead here, so an earlier timer is stopped first to
    // keep a single yield pending.
    StopAction(m_autoYieldAction);
    const ObjectEvent yield{GetId(), VKBR_EVENT_AUTO_YIELD, 0, 0};
    m_autoYieldAction = Wait(kAutoYieldMs, &yield);
}

void CVkBrGameView::ClearCallMarks()
{
    const int nOwnChair = GetApp()->GetChairNO();
    for (CCardSprite* pSprite : m_pCards) {
        auto* pCard = dynamic_cast<CVkBrCard*>(pSprite);
        if (!pCard || pCard->m_nChair != nOwnChair)
            continue;
        // Cleared before the redraw, because Redraw recomputes the top and called flags but takes
        // the grey mark as it finds it.
        pCard->m_bGreyMark = FALSE;
        pCard->Redraw();
        pCard->EnableInputNoDrag(FALSE);
    }
}

void CVkBrGameView::SendCallRecord(const CallRecord& record)
{
    PostGameRequest(GR_CALL_PASS, sizeof record, &record);
    // Replaces a notice timer still running with one of no delay, so the notice goes as soon as
    // the request is posted.
    StopAction(m_hideNoticeAction);
    const ObjectEvent hideNotice{GetId(), VKBR_EVENT_GIVE_WAY_NOTICE_DONE, 0, 0};
    m_hideNoticeAction = Wait(0, &hideNotice);
    if (m_pClock) {
        m_pClock->Hide();
        m_pClock->Refresh();
    }
}

void CVkBrGameView::SendFindAlly()
{
    if (IsWatching())
        return;
    CallRecord record{};
    // Unused slots hold -1 because 0 is a valid card id.
    std::fill(std::begin(record.nShown), std::end(record.nShown), -1);
    int32_t nSelected[CARD_SPRITE_COUNT];
    // The selection can be as large as the sprite count, so it is cut to CALL_SHOWN_MAX before
    // being copied into the record.
    const int n = std::min(GetSelectedCards(nSelected), CALL_SHOWN_MAX);
    std::copy(nSelected, nSelected + n, record.nShown);
    record.nShownCount = n;
    record.nChair = GetApp()->GetChairNO();
    record.nType = CALL_ALLY;
    SendCallRecord(record);
}

void CVkBrGameView::SendYield(int nArg)
{
    if (IsWatching())
        return;
    // Without this, a yield by button would be followed by a second one when the 5000 ms timer ran
    // out.
    StopAction(m_autoYieldAction);
    m_autoYieldAction = 0;
    CallRecord record{};
    record.nChair = GetApp()->GetChairNO();
    record.nType = CALL_YIELD;
    record.nYieldArg = nArg;
    SendCallRecord(record);
}

void CVkBrGameView::OnCallTick()
{
    // A stopped clock stays stopped, so no turn times out on a clock nobody sees.
    if (!m_CallTicker.Tick() || m_clockTimer == 0)
        return;
    // The old timer is stopped before a new one starts, otherwise two would tick the clock at
    // double speed.
    StopAction(m_clockTimer);
    const ObjectEvent tick{GetId(), TABLE_EVENT_CLOCK_TICK, 0, 0};
    m_clockTimer = RepeatEvent(CLOCK_TICK_MS, -1, &tick);
}

void CVkBrGameView::BeginCallPhase(const CallRecord* pRecord)
{
    // A yield's hand-over ends about a second after its notice: by then the round may have
    // ended (every chair yielded), and nobody is to be asked any more.
    if (!pRecord || !(GetTableInfo()->Start.dwStatus & TS_WAITING_CALL_ALLY))
        return;
    const int nChair = pRecord->nChair;
    MoveClockToChair(nChair, GetTableInfo()->Start.nCallWait);
    if (m_pClock) {
        m_pClock->Show();
        m_pClock->Refresh();
    }
    if (nChair == GetApp()->GetChairNO() && !IsWatching()) {
        // Index 1 is the find-ally button, disabled until enough cards are selected; index 0 is
        // the yield button, usable at once.
        if (m_pChoiceButtons[1]) {
            m_pChoiceButtons[1]->Enable(FALSE);
            m_pChoiceButtons[1]->Show();
            m_pChoiceButtons[1]->Refresh();
        }
        if (m_pChoiceButtons[0]) {
            m_pChoiceButtons[0]->Show();
            m_pChoiceButtons[0]->Refresh();
        }
        UpdateThrowButton();
        MarkCallableCards();
        ShowGiveWayNotice();
    }
    ShowWaitingText();
}

void CVkBrGameView::UpdateFindAllyButton(const int32_t*, int, int nCount)
{
    // Only the number of selected cards counts here; whether they are equal is not tested.
    Enable(m_pChoiceButtons[1], nCount == 3 || nCount == 4);
}
