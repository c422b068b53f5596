#pragma once
// The protection answer of a take from the safe box, and the lock after repeated wrong
// answers. The answer is the sum of the password's groups of four digits, cut from the left
// (the last group keeps the remaining one to four), plus mix / 10000 and mix % 10000 of the
// number that the protection query issued.

#include <cstdint>
#include <deque>
#include <map>
#include <string>

// Whether the answer fits the password and the mix (signed 32-bit division, as the keypad's).
bool ProtectionAnswerMatches(const std::string& password, int32_t nMix, int32_t nAnswer);

class CProtectionLock {
public:
    CProtectionLock(int nWrongMax, int nWindowSeconds, int nLockSeconds)
        : m_nWrongMax(nWrongMax), m_nWindowMs(nWindowSeconds * 1000ull), m_nLockMs(nLockSeconds * 1000ull)
    {
    }
    bool IsLocked(int32_t nUserID, uint64_t nNowMs) const;
    // Counts a wrong answer; true when it locks the account.
    bool NoteWrong(int32_t nUserID, uint64_t nNowMs);

private:
    struct State {
        std::deque<uint64_t> wrong;
        uint64_t nLockedUntil = 0;
    };
    int m_nWrongMax;
    uint64_t m_nWindowMs;
    uint64_t m_nLockMs;
    std::map<int32_t, State> m_users;
};
