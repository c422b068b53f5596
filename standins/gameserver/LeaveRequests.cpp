/*
 * Tracks each asker's open request as the set of those who agreed, beside a list of robot answers
 * waiting for their time. Ask fills both, DueRobotAnswers hands out what has fallen due, and
 * Answer settles the request. m_due stays sorted by time, which NextDue and DueRobotAnswers rely
 * on.
 */
#include "standins/gameserver/LeaveRequests.h"

#include <algorithm>

void CLeaveRequests::Ask(int32_t nAsker, const std::vector<int32_t>& robots, uint64_t nNowMs)
{
    m_asks[nAsker].clear();
    // A robot answer left from the earlier request would otherwise count towards the new one.
    std::erase_if(m_due, [nAsker](const Due& due) { return due.answer.nAsker == nAsker; });
    for (int32_t nRobot : robots)
        m_due.push_back({nNowMs + static_cast<uint64_t>(m_think(m_random)), {nRobot, nAsker}});
    std::stable_sort(m_due.begin(), m_due.end(), [](const Due& a, const Due& b) { return a.nAtMs < b.nAtMs; });
}

CLeaveRequests::Outcome CLeaveRequests::Answer(int32_t nAnswerer, int32_t nAsker, bool bAgree,
                                               const std::set<int32_t>& voters)
{
    const auto ask = m_asks.find(nAsker);
    if (ask == m_asks.end() || nAnswerer == nAsker)
        return LR_NOT_ASKED;
    Outcome outcome = LR_REFUSED;
    if (bAgree) {
        ask->second.insert(nAnswerer);
        // A subset test on two sorted sets: with voters {2, 3}, agreement from {2} leaves the
        // request open and from {2, 3} grants it. Agreements from others do no harm.
        if (!std::includes(ask->second.begin(), ask->second.end(), voters.begin(), voters.end()))
            return LR_OPEN;
        outcome = LR_GRANTED;
        m_consented.insert(nAsker);
    }
    m_asks.erase(ask);
    // The request is settled, so robots that have not answered yet no longer need to.
    std::erase_if(m_due, [nAsker](const Due& due) { return due.answer.nAsker == nAsker; });
    return outcome;
}

std::vector<CLeaveRequests::RobotAnswer> CLeaveRequests::DueRobotAnswers(uint64_t nNowMs)
{
    std::vector<RobotAnswer> answers;
    const auto end = std::find_if(m_due.begin(), m_due.end(), [nNowMs](const Due& due) { return due.nAtMs > nNowMs; });
    for (auto it = m_due.begin(); it != end; ++it)
        answers.push_back(it->answer);
    m_due.erase(m_due.begin(), end);
    return answers;
}

uint64_t CLeaveRequests::NextDue() const { return m_due.empty() ? UINT64_MAX : m_due.front().nAtMs; }

bool CLeaveRequests::Leave(int32_t nUser)
{
    m_asks.erase(nUser);
    std::erase_if(m_due, [nUser](const Due& due) { return due.answer.nAsker == nUser; });
    return m_consented.erase(nUser) != 0;
}

void CLeaveRequests::Clear()
{
    m_asks.clear();
    m_consented.clear();
    m_due.clear();
}
