// Throws and passes: the clients' requests, the robots' and the trustee's turns, the hand check.
#include "standins/gameserver/TableRound.h"

#include "cardtable/protocol/CardLayerIds.h"
#include "framework/protocol/ReplyCodes.h"
#include "framework/protocol/RequestIds.h"
#include "rules/RoundRobot.h"

#include <algorithm>
#include <cstring>

namespace {

// Bytes of a CardsThrow up to its first card id, the least a throw body must hold before its card
// count can be read.
constexpr uint32_t kThrowHeadBytes = offsetof(CardsThrow, Unite) + offsetof(CardUnite, nCardIDs);

} // namespace

// Acts for the chair on turn. A chair the server plays waits RobotDelay from m_nTurnMs, while a
// client's chair is left alone until its turn expires; then it is marked away and played for at
// once.
void CTableRound::StepThrow()
{
    const int32_t chair = m_table.GetCurrentChair();
    if (ServerPlays(chair)) {
        if (m_nNowMs >= m_nTurnMs + RobotDelay())
            PlayForChair(chair);
    } else if (m_table.IsTurnExpired()) {
        SetAway(chair, true);
        PlayForChair(chair);
    }
}

// Tries a throw first and falls back to a pass when there is nothing to throw or the rules refuse
// it. Both calls take a null answer, since no client asked. If both are refused, m_nTurnMs keeps
// its old value and the turn has not moved.
void CTableRound::PlayForChair(int32_t chair)
{
    const bool bRobot = m_room.seats[chair].bRobot;
    const bool bLeads = m_table.GetLastThrower() == -1;
    CardsThrow t{};
    // The trustee only leads, and with the smallest group; a robot also beats what it can.
    if ((bRobot || bLeads) && ChooseRobotThrow(m_table, chair, &t)) {
        t.nUserID = m_room.seats[chair].nUserID;
        t.nRoomID = m_room.nRoomID;
        t.nTableNO = m_room.nTableNO;
        // Tells the trustee's throw from a robot's, which goes out as an ordinary one.
        t.nAutoThrow = bRobot ? 0 : 1;
        if (ApplyThrow(t, nullptr))
            return;
    }
    CardsPass pass{};
    pass.nUserID = m_room.seats[chair].nUserID;
    pass.nRoomID = m_room.nRoomID;
    pass.nChairNO = chair;
    pass.nTableNO = m_room.nTableNO;
    if (!ApplyPass(pass, nullptr))
        Log("no play for chair=%d", chair);
}

// Accepts a body that ends after its last card id: a throw of 3 cards needs kThrowHeadBytes + 12
// bytes. Who throws, and from which chair, comes from the session and not from the body.
void CTableRound::OnThrowRequest(const RoundPeer& from, const uint8_t* pBody, uint32_t nLength, const Answer& answer)
{
    if (from.bWatcher)
        return answer(CODE_NOT_AUTHENTICATED);
    CardsThrow t{};
    // A short body overwrites only the slots it reaches, so the remaining ids must already read
    // -1, no card.
    FillMinusOne(t.Unite.nCardIDs, UNITE_CARD_MAX);
    if (pBody && nLength >= kThrowHeadBytes)
        std::memcpy(&t, pBody, std::min<uint32_t>(nLength, sizeof t));
    const int32_t count = t.Unite.nCardCount;
    // The count is checked before it is cast and multiplied, as a negative one would turn into a
    // huge unsigned number.
    const bool bWhole = pBody && nLength >= kThrowHeadBytes && count >= 1 && count <= THROW_CARD_MAX &&
                        nLength >= kThrowHeadBytes + 4u * static_cast<uint32_t>(count);
    if (bWhole) {
        // Clears whatever the client sent behind its counted cards.
        std::fill(t.Unite.nCardIDs + count, t.Unite.nCardIDs + UNITE_CARD_MAX, -1);
        t.nUserID = from.nUserID;
        t.nRoomID = m_room.nRoomID;
        t.nTableNO = m_room.nTableNO;
        t.nChairNO = from.nChair;
        t.nAutoThrow = t.nAutoThrow ? 1 : 0;
        // These are the server's to fill in; zeroed, the client's values cannot reach the other
        // players through the notice.
        t.nNextChair = t.nPlace = t.nNextSeconds = t.nAutoCount = 0;
    }
    // ApplyThrow is reached only with a whole body in the throwing phase. It answers only a throw
    // it accepts, so the refusal below stays the single answer.
    if (!bWhole || m_phase != PH_THROW || !ApplyThrow(t, &answer)) {
        Log("throw refused chair=%d", from.nChair);
        answer(CODE_BAD_REQUEST);
        // The turn is offered again.
        m_link.Notify(from.nConn, NOTIFY_THROWING_STARTED, nullptr, 0);
    }
}

void CTableRound::OnPassRequest(const RoundPeer& from, const uint8_t* pBody, uint32_t nLength, const Answer& answer)
{
    if (from.bWatcher)
        return answer(CODE_NOT_AUTHENTICATED);
    CardsPass pass{};
    if (!pBody || nLength < sizeof pass) {
        Log("pass refused chair=%d: short body", from.nChair);
        return answer(CODE_BAD_REQUEST);
    }
    std::memcpy(&pass, pBody, sizeof pass);
    // Only bYield is taken over from the client's pass; all else is set from the session and the
    // room.
    CardsPass clean{};
    clean.nUserID = from.nUserID;
    clean.nRoomID = m_room.nRoomID;
    clean.nChairNO = from.nChair;
    clean.nTableNO = m_room.nTableNO;
    clean.bYield = pass.bYield ? 1 : 0;
    if (m_phase != PH_THROW || !ApplyPass(clean, &answer)) {
        Log("pass refused chair=%d", from.nChair);
        answer(CODE_BAD_REQUEST);
        m_link.Notify(from.nConn, NOTIFY_THROWING_STARTED, nullptr, 0);
    }
}

// Common path of client, robot and trustee throws; pAnswer is set only for a client's request. On
// a refusal it returns before anything is sent or the turn clock is touched. Otherwise the asker
// gets his reply first, then the whole table the notice, with t as the driver filled it.
bool CTableRound::ApplyThrow(CardsThrow& t, const Answer* pAnswer)
{
    const bool bTrusteeThrow = t.nAutoThrow != 0; // the rules write the warning's limit there
    const int32_t nOutcome = m_driver.Throw(&t);
    if (nOutcome == CRoundDriver::RD_REFUSED)
        return false;
    if (pAnswer) {
        (*pAnswer)(REPLY_OK);
        // A client's throw flagged as automatic does not count as the player acting himself.
        if (!bTrusteeThrow)
            ClientActs(t.nChairNO);
    }
    t.nNextSeconds = m_table.GetThrowWait();
    Log("throw chair=%d count=%d next=%d place=%d by=%s auto=%d,%d", t.nChairNO, t.Unite.nCardCount, t.nNextChair,
        t.nPlace, PlayedBy(t.nChairNO, pAnswer != nullptr), t.nAutoThrow, t.nAutoCount);
    NotifyAll(NOTIFY_CARDS_THROWN, &t, sizeof t);
    // The next turn's wait and think time start here, once the throw has been announced.
    m_nTurnMs = m_nNowMs;
    DrawThinkTime();
    if (nOutcome == CRoundDriver::RD_ROUND_OVER)
        EndRound();
    else
        TellTurnPassedOn(t.nChairNO, t.nNextChair);
    return true;
}

// Same order as ApplyThrow: rules, reply, notice, then a new turn clock. It has no branch for the
// end of the round.
bool CTableRound::ApplyPass(CardsPass& pass, const Answer* pAnswer)
{
    if (m_driver.Pass(&pass) == CRoundDriver::RD_REFUSED)
        return false;
    if (pAnswer)
        (*pAnswer)(REPLY_OK);
    pass.nNextSeconds = m_table.GetThrowWait();
    Log("pass chair=%d next=%d new=%d by=%s", pass.nChairNO, pass.nNextChair, pass.bNewTrick,
        PlayedBy(pass.nChairNO, pAnswer != nullptr));
    NotifyAll(NOTIFY_PLAYER_PASSED, &pass, sizeof pass);
    m_nTurnMs = m_nNowMs;
    DrawThinkTime();
    TellTurnPassedOn(pass.nChairNO, pass.nNextChair);
    return true;
}

// Play normally moves to GetPrevChair(actor), and then nothing is sent. If play runs downwards and
// chair 2 is out, a turn going from 3 to 1 yields a notice naming chair 2.
void CTableRound::TellTurnPassedOn(int32_t actor, int32_t next)
{
    if (!IsValidChair(next) || next == actor || next == m_table.GetPrevChair(actor))
        return;
    // The turn went over chairs whose hands are out: it passes on after the one before next.
    const TurnAfterChairNotice notice{0, m_table.GetNextChair(next)};
    Log("turn passes on after chair=%d next=%d", notice.nChair, next);
    NotifyAll(NOTIFY_TURN_AFTER_CHAIR, &notice, sizeof notice);
}

// Sends the asker the table's cards as he may see them, in any phase of a running round; during
// PH_CHECK the request also counts as his acknowledgement.
void CTableRound::CheckCards(const RoundPeer& from)
{
    if (!IsRunning())
        return;
    CardCheckNotice notice{};
    const TableInfo* info = m_table.GetTableInfo();
    for (int32_t i = 0; i < VKBR_CARDS; ++i) {
        const CardRecord& card = info->CardRecords[i];
        // An id is shown only for a card in the asker's own hand. Others go out as -1, though
        // still with their chair.
        const bool bOwn = card.nChairNO == from.nChair && card.nState == CS_IN_HAND;
        notice.cards[i] = CardCheckRecord{bOwn ? card.nCardID : -1, 0, card.nChairNO};
    }
    if (m_phase == PH_CHECK)
        m_acks.insert(from.nConn);
    m_link.Notify(from.nConn, GR_CHECK_CARDS, &notice, sizeof notice);
}
