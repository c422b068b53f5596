// Calling an ally or yielding, and the open-or-dark choice of the ally.
#include "standins/gameserver/TableRound.h"

#include "framework/protocol/ReplyCodes.h"
#include "framework/protocol/RequestIds.h"
#include "standins/gameserver/RoundDeals.h"

#include <algorithm>

namespace {

constexpr uint64_t kYieldShownMs = 2000;  // the handing over of card 215 on the clients
constexpr uint64_t kCallShownMs = 2000;   // the called cards, before the open-or-dark prompt
constexpr uint64_t kChoiceAfterMs = 2500; // no choice goes out earlier after the call
constexpr int32_t kCallRankLow = 3;       // the faces 4 ...
constexpr int32_t kCallRankHigh = 9;      // ... to 10
constexpr int32_t kDeckValues = 54;

CallRecord EmptyCall(int32_t nType, int32_t chair)
{
    CallRecord call{};
    call.nType = nType;
    call.nChair = chair;
    FillMinusOne(call.nHanded, CALL_HANDED_MAX);
    FillMinusOne(call.nShown, CALL_SHOWN_MAX);
    call.nCalledCard = -1;
    return call;
}

bool Callable(int32_t card)
{
    const int32_t rank = GetCardRank(card, 0);
    return IsValidCardID(card) && rank >= kCallRankLow && rank <= kCallRankHigh;
}

} // namespace

void CTableRound::AskToCall(int32_t chair, uint64_t nAtMs)
{
    if (m_phase != PH_CALL)
        EnterPhase(PH_CALL, TS_PLAYING | TS_WAITING_CALL_ALLY);
    m_nAsked = chair;
    m_nAskAtMs = nAtMs;
}

void CTableRound::StepCall()
{
    if (m_nAskAtMs) {
        if (m_nNowMs < m_nAskAtMs)
            return;
        m_nAskAtMs = 0;
        m_nAskedMs = m_nNowMs;
        DrawThinkTime();
        m_table.SetCurrentChairTimed(m_nAsked, m_table.GetStatusWaitSeconds() + TURN_SPARE_SECONDS);
        const CallRecord ask = EmptyCall(CALL_ASK, m_nAsked);
        Log("call asked chair=%d", m_nAsked);
        return NotifyAll(GR_CALL_PASS, &ask, sizeof ask);
    }
    if (ServerPlays(m_nAsked)) {
        if (m_nNowMs >= m_nAskedMs + RobotDelay())
            m_room.seats[m_nAsked].bRobot ? RobotCall(m_nAsked) : Yield(m_nAsked, false);
    } else if (m_table.IsTurnExpired()) {
        SetAway(m_nAsked, true);
        Yield(m_nAsked, false);
    }
}

void CTableRound::OnCallRequest(const RoundPeer& from, const CallRecord& call, const Answer& answer)
{
    if (m_phase != PH_CALL || m_nAskAtMs || from.nChair != m_nAsked)
        return answer(CODE_BAD_REQUEST);
    if (call.nType == CALL_YIELD) {
        answer(REPLY_OK);
        ClientActs(from.nChair);
        return Yield(from.nChair, true);
    }
    if (call.nType != CALL_ALLY)
        return answer(CODE_BAD_REQUEST);
    const int32_t nShown = std::clamp(call.nShownCount, 0, CALL_SHOWN_MAX);
    if (!Call(from.nChair, call.nShown, nShown, true)) {
        answer(CODE_BAD_REQUEST);
        const CallRecord ask = EmptyCall(CALL_ASK, m_nAsked);
        return m_link.Notify(from.nConn, GR_CALL_PASS, &ask, sizeof ask);
    }
    answer(REPLY_OK);
    ClientActs(from.nChair);
}

void CTableRound::Yield(int32_t chair, bool bRequest)
{
    const int32_t next = m_table.GetPrevChair(chair);
    // Card 215 goes with one 2 of the yielder's ("贴2让位"), when he holds one.
    const int32_t two = ChooseYieldTwo(m_table, chair);
    m_table.GiveCard(chair, next, VKBR_CARDS - 1);
    if (two != -1)
        m_table.GiveCard(chair, next, two);
    CallRecord yield = EmptyCall(CALL_YIELD, next);
    yield.nOtherChair = chair;
    yield.nHandedLast = 0;
    yield.nHanded[0] = two;
    Log("yield chair=%d next=%d two=%d by=%s", chair, next, two, PlayedBy(chair, bRequest));
    NotifyAll(GR_CALL_PASS, &yield, sizeof yield);
    if (++m_nYields >= VKBR_CHAIRS) {
        // Nobody called: the calling ends before the round does.
        const CallRecord pass = EmptyCall(CALL_PASS, next);
        Log("call passed");
        NotifyAll(GR_CALL_PASS, &pass, sizeof pass);
        return EndAllYielded();
    }
    AskToCall(next, m_nNowMs + kYieldShownMs);
}

bool CTableRound::Call(int32_t chair, const int32_t* pShown, int32_t nShown, bool bRequest)
{
    int32_t shown[CALL_SHOWN_MAX];
    int32_t n = 0;
    for (int32_t i = 0; i < nShown; ++i) {
        const int32_t card = pShown[i];
        if (!Callable(card) || HolderOf(m_table, card) != chair || std::find(shown, shown + n, card) != shown + n)
            return false;
        if (n && card % kDeckValues != shown[0] % kDeckValues)
            return false;
        shown[n++] = card;
    }
    if (n != 3 && n != 4)
        return false;
    int32_t called = shown[3 % n];
    for (int32_t copy = shown[0] % kDeckValues; n == 3 && copy < VKBR_CARDS; copy += kDeckValues)
        if (std::find(shown, shown + n, copy) == shown + n)
            called = copy;
    const int32_t ally = HolderOf(m_table, called);
    if (ally == -1)
        return false;
    m_nLandlord = chair;
    m_nAlly = ally;
    m_nCalledCard = called;
    CallRecord notice = EmptyCall(CALL_ALLY, chair);
    notice.nOtherChair = ally;
    std::copy(shown, shown + 3, notice.nShown);
    notice.nCalledCard = called;
    Log("ally called chair=%d ally=%d card=%d by=%s", chair, ally, called, PlayedBy(chair, bRequest));
    EnterPhase(PH_OPEN, TS_PLAYING | TS_WAITING_OPEN_CHOICE);
    m_nAsked = ally;
    m_nAskedMs = m_nNowMs;
    m_bPrompted = false;
    m_nChoice = 0;
    NotifyAll(GR_CALL_PASS, &notice, sizeof notice);
    return true;
}

void CTableRound::RobotCall(int32_t chair)
{
    int32_t hand[UNITE_CARD_MAX];
    const int32_t n = m_table.GetHandCards(chair, hand);
    for (int32_t value = 0; value < kDeckValues; ++value) {
        int32_t copies[CALL_SHOWN_MAX];
        int32_t k = 0;
        for (int32_t i = 0; i < n; ++i)
            if (hand[i] % kDeckValues == value && Callable(hand[i]) && k < CALL_SHOWN_MAX)
                copies[k++] = hand[i];
        if (k >= 3 && Call(chair, copies, k, false))
            return;
    }
    Yield(chair, false);
}

void CTableRound::StepOpen()
{
    if (!m_bPrompted && m_nNowMs >= m_nAskedMs + kCallShownMs) {
        m_bPrompted = true;
        m_nTurnMs = m_nNowMs;
        DrawThinkTime();
        m_table.SetCurrentChairTimed(m_nAsked, m_table.GetStatusWaitSeconds() + TURN_SPARE_SECONDS);
    }
    const bool bMayGo = m_nNowMs >= m_nAskedMs + kChoiceAfterMs;
    if (m_nChoice) {
        if (bMayGo)
            ApplyOpenChoice(m_nChoice, true);
    } else if (!m_bPrompted) {
        return;
    } else if (ServerPlays(m_nAsked)) {
        if (bMayGo && m_nNowMs >= m_nTurnMs + RobotDelay())
            ApplyOpenChoice(PLAY_DARK, false);
    } else if (m_table.IsTurnExpired()) {
        SetAway(m_nAsked, true);
        ApplyOpenChoice(PLAY_DARK, false);
    }
}

void CTableRound::OnOpenRequest(const RoundPeer& from, const OpenPlayRecord& open, const Answer& answer)
{
    if (m_phase != PH_OPEN || m_nChoice || from.nChair != m_nAsked)
        return answer(CODE_BAD_REQUEST);
    answer(REPLY_OK);
    ClientActs(from.nChair);
    m_nChoice = open.nChoice == PLAY_OPEN ? PLAY_OPEN : PLAY_DARK;
}

void CTableRound::ApplyOpenChoice(int32_t nChoice, bool bRequest)
{
    const bool bOpen = nChoice == PLAY_OPEN;
    const bool bAlone = m_nAlly == m_nLandlord;
    const OpenPlayRecord record{nChoice, m_nAsked, {}};
    Log("open play choice=%d chair=%d by=%s", nChoice, m_nAsked, PlayedBy(m_nAsked, bRequest));
    NotifyAll(GR_OPEN_PLAY, &record, sizeof record);
    CVkBrTable::RoundSetup setup{};
    setup.nGameMode = bAlone ? (bOpen ? MODE_ALONE_OPEN : MODE_ALONE_DARK) : (bOpen ? MODE_ALLY_OPEN : MODE_ALLY_DARK);
    setup.nLandlordChair = m_nLandlord;
    setup.nAllyChair = m_nAlly;
    setup.nSpecialCard = m_nCalledCard;
    setup.nMultiplier = bOpen ? 2 : 1;
    for (int32_t c = 0; c < VKBR_CHAIRS; ++c)
        setup.nRole[c] =
            c == m_nLandlord ? ROLE_LANDLORD : (!bOpen ? ROLE_HIDDEN : (c == m_nAlly ? ROLE_ALLY : ROLE_OTHER));
    m_nChoice = 0;
    if (!m_driver.BeginThrowing(setup)) {
        Log("round setup refused");
        return EndAllYielded();
    }
    EnterPhase(PH_CHECK, TS_PLAYING | TS_WAITING_THROW);
}
