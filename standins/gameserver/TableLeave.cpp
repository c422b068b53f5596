// A seated player's leave request during a round (201212) and the answers of the others
// (201213): the players answer in their boxes, the robots after their think time, agreeing
// unless the room's [Server] RobotsLetLeave=0. Once all agreed, the asker's client hears it
// (211010 with the consent flag) and no game holds him any more: he leaves without a penalty.
#include "standins/gameserver/TableServer.h"

#include "framework/protocol/ReplyBodies.h"
#include "framework/protocol/ReplyCodes.h"
#include "framework/protocol/SeatNotices.h"
#include "framework/protocol/TableNotices.h"
#include "framework/protocol/TextField.h"

// Opens a leave request for a seated player in a running round and tells the table. The robots'
// ids go to m_leaves with the current time, from which their answers fall due; AnswerForRobots
// collects them later.
void CTableServer::LeaveWithReason(const Request& r, Session& s)
{
    LeaveReasonBody body{};
    if (!ReadReply(r.pBody, r.nLength, body))
        return Refuse(r, CODE_BAD_REQUEST, "short body");
    if (s.bWatcher)
        return Refuse(r, CODE_NOT_AUTHENTICATED, "a watcher asks to leave");
    if (!IsRunning())
        return Refuse(r, CODE_BAD_REQUEST, "no round runs");
    // Built afresh: the head comes from the session and only the reason from the client, cut to
    // leave room for the ending zero.
    LeaveReasonBody ask{};
    FillHead(ask.head, s);
    CopyTextField(ask.szReason, sizeof ask.szReason, body.szReason, sizeof body.szReason, sizeof ask.szReason - 1);
    std::vector<int32_t> robots;
    for (const RoomUser& seat : m_room.seats)
        if (seat.nUserID && seat.bRobot)
            robots.push_back(seat.nUserID);
    m_leaves.Ask(s.pUser->nUserID, robots, m_clock());
    Log("leave asked chair=%d", s.nChair);
    NotifyTable(NOTIFY_LEAVE_REQUEST, &ask, sizeof ask, r.nConn, true);
}

// The answering user is the session's own; the body names only the asker and the vote.
void CTableServer::AnswerLeave(const Request& r, Session& s)
{
    LeaveAnswerBody body{};
    if (!ReadReply(r.pBody, r.nLength, body))
        return Refuse(r, CODE_BAD_REQUEST, "short body");
    if (s.bWatcher || !TakeLeaveAnswer(s.pUser->nUserID, body.nAskerUserId, body.bAgree != 0, "client"))
        return Refuse(r, CODE_BAD_REQUEST, "no leave request of that user");
}

void CTableServer::AnswerForRobots(uint64_t nNowMs)
{
    // Requests do not outlive the round they were made in.
    if (!IsRunning())
        return m_leaves.Clear();
    for (const CLeaveRequests::RobotAnswer& answer : m_leaves.DueRobotAnswers(nNowMs))
        TakeLeaveAnswer(answer.nRobot, answer.nAsker, m_settings.bRobotsLetLeave, "robot");
}

// Shared by clients and robots. False means only that no such request is open; a refusal is a
// valid answer and returns true. The voters are worked out anew for each answer, so a player whose
// session has gone is no longer waited for.
bool CTableServer::TakeLeaveAnswer(int32_t nAnswerer, int32_t nAsker, bool bAgree, const char* pszBy)
{
    const CLeaveRequests::Outcome outcome = m_leaves.Answer(nAnswerer, nAsker, bAgree, LeaveVoters(nAsker));
    if (outcome == CLeaveRequests::LR_NOT_ASKED)
        return false;
    const RoomUser* pAsker = m_room.FindUser(nAsker);
    // Used for the log only; -1 when the asker is no longer in the room.
    const int32_t nChair = pAsker ? pAsker->nChair : -1;
    Log("leave answer chair=%d agree=%d by=%s", nChair, bAgree ? 1 : 0, pszBy);
    LeaveAnswerNotice answer{};
    answer.nUserID = nAnswerer;
    answer.nAskerUserID = nAsker;
    answer.bAgree = bAgree ? 1 : 0;
    // The table hears each counted answer, before the asker gets any consent.
    NotifyTable(NOTIFY_LEAVE_ANSWER, &answer, sizeof answer, 0);
    if (outcome == CLeaveRequests::LR_REFUSED)
        Log("leave refused chair=%d", nChair);
    if (outcome != CLeaveRequests::LR_GRANTED)
        return true;
    Log("leave granted chair=%d", nChair);
    // The consent goes to the asker's playing session, not to watchers. Notify must not change
    // m_sessions during this walk, which is why the link puts off closing a connection that
    // overflows.
    for (const auto& [nConn, session] : m_sessions)
        if (!session.bWatcher && session.pUser->nUserID == nAsker) {
            PlayerExitNotice consent{};
            consent.nUserID = nAsker;
            consent.nChairNO = session.nChair;
            consent.nTableNO = m_room.nTableNO;
            consent.bConsent = 1;
            Notify(nConn, NOTIFY_PLAYER_EXIT, &consent, sizeof consent);
        }
    return true;
}

// Robots are found by their seats, people by their sessions, so a seated person without a session
// has no vote. With asker 10, robots 21 and 22 and a player 11 connected, the voters are 11, 21
// and 22.
std::set<int32_t> CTableServer::LeaveVoters(int32_t nAsker) const
{
    std::set<int32_t> voters;
    for (const RoomUser& seat : m_room.seats)
        if (seat.nUserID && seat.nUserID != nAsker && seat.bRobot)
            voters.insert(seat.nUserID);
    for (const auto& [nConn, session] : m_sessions)
        if (!session.bWatcher && session.pUser->nUserID != nAsker)
            voters.insert(session.pUser->nUserID);
    return voters;
}
