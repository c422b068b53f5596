#include "standins/gameserver/ProtectionCheck.h"

#include <cstdlib>

bool ProtectionAnswerMatches(const std::string& password, int32_t nMix, int32_t nAnswer)
{
    int64_t nSum = 0;
    for (size_t at = 0; at < password.size() && at < 16; at += 4)
        nSum += std::atoi(password.substr(at, 4).c_str());
    return static_cast<int64_t>(nAnswer) - (nMix / 10000 + nMix % 10000) == nSum;
}

bool CProtectionLock::IsLocked(int32_t nUserID, uint64_t nNowMs) const
{
    const auto it = m_users.find(nUserID);
    return it != m_users.end() && nNowMs < it->second.nLockedUntil;
}

bool CProtectionLock::NoteWrong(int32_t nUserID, uint64_t nNowMs)
{
    State& state = m_users[nUserID];
    while (!state.wrong.empty() && nNowMs - state.wrong.front() >= m_nWindowMs)
        state.wrong.pop_front();
    state.wrong.push_back(nNowMs);
    if (static_cast<int>(state.wrong.size()) < m_nWrongMax)
        return false;
    state.wrong.clear();
    state.nLockedUntil = nNowMs + m_nLockMs;
    return true;
}
