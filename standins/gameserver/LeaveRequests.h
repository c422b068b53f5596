#pragma once
// The leave requests of a running round (201212) and their answers (201213), by user id: who
// asked, who has agreed, and the answers the server gives for the robots, each after a think
// time of its own. A request is granted once every other player who answers has agreed, and
// refused at the first refusal; either way it is over. A player whom the others let go keeps
// that consent until he leaves or the round ends.

#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <vector>

class CLeaveRequests {
public:
    enum Outcome { LR_NOT_ASKED, LR_OPEN, LR_REFUSED, LR_GRANTED };
    struct RobotAnswer {
        int32_t nRobot;
        int32_t nAsker;
    };

    CLeaveRequests(int32_t nThinkMinMs, int32_t nThinkMaxMs) : m_think(nThinkMinMs, nThinkMaxMs) {}

    // A new request of the asker: the answers to an earlier one are forgotten, and each of the
    // robots answers once its think time from now has passed.
    void Ask(int32_t nAsker, const std::vector<int32_t>& robots, uint64_t nNowMs);
    // One answer to the asker's open request; voters are the players whose agreement it needs.
    Outcome Answer(int32_t nAnswerer, int32_t nAsker, bool bAgree, const std::set<int32_t>& voters);
    // The robots' answers due by now, taken off the list in the order they fall due.
    std::vector<RobotAnswer> DueRobotAnswers(uint64_t nNowMs);
    // When the next robot's answer falls due; UINT64_MAX when none waits.
    uint64_t NextDue() const;
    bool IsConsented(int32_t nUser) const { return m_consented.count(nUser) != 0; }
    // He leaves: his request goes, and whether the others had let him go.
    bool Leave(int32_t nUser);
    // The round is over: no request or consent outlives it.
    void Clear();

private:
    struct Due {
        uint64_t nAtMs;
        RobotAnswer answer;
    };

    std::map<int32_t, std::set<int32_t>> m_asks; // asker -> the players who agreed
    std::set<int32_t> m_consented;
    std::vector<Due> m_due;
    std::uniform_int_distribution<int32_t> m_think;
    std::mt19937 m_random{std::random_device{}()};
};
