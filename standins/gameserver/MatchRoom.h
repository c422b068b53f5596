#pragma once
// The match of a match room, as the stand-in game server plays it: the match login's answer
// chosen by room.ini's [Match] section, sign-up and give-up, the countdown to the begin, the
// table assignment when a client reports the begin animation done, the rounds played at the
// assigned table (each new one when a client has cleared the last one's result), and then a
// timeline of the match notifications down to the result and the closing link. Ranking and
// places follow the points the rounds gave.

#include "standins/gameserver/RoundLink.h"
#include "standins/room/RoomIni.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CMatchRoom {
public:
    using Clock = std::function<uint64_t()>;    // milliseconds
    using RoundStarter = std::function<bool()>; // false when no round could start at the table

    CMatchRoom(const RoomConfig& room, bool bFast, IRoundLink& link, Clock clock, RoundStarter startRound);

    // The answer to the match login of a seated user: its code, and its body in `body`.
    uint32_t Login(const RoomUser& user, std::vector<uint8_t>& body);
    void SignUp(uint32_t nConn);
    void GiveUp(uint32_t nConn);
    // 201221: the table assignment after the begin, the next step after a round's result.
    void Begin(uint32_t nConn);
    // A round at the table ended with these score changes of the chairs.
    void RoundOver(const int32_t* pScoreDiffs);
    // 201230: the asked user's details (211241); false for a user not seated in the room.
    bool Detail(uint32_t nConn, int32_t nUserID);
    void OnTick(uint64_t nNowMs);
    // When OnTick next has work; UINT64_MAX when nothing of the match is due.
    uint64_t NextDeadline() const;

private:
    // ST_TABLE: assigned, the round due; ST_BETWEEN: a round over, the next step due.
    enum State { ST_OUT, ST_SIGNED, ST_BEGUN, ST_TABLE, ST_ROUND, ST_BETWEEN, ST_CLOSING, ST_OVER };
    struct Step {
        uint64_t nAtMs;
        uint32_t nId;
        std::vector<uint8_t> body;
    };

    // Every session of a seated player.
    void ToPlayers(uint32_t nId, const std::vector<uint8_t>& body);
    void Queue(uint32_t nId, std::vector<uint8_t> body);
    // The table assignment of the next elimination round, whose round starts soon.
    void Assign();
    void NextStep();
    // The notifications after the last round, down to the closing link.
    void Close();
    std::vector<uint8_t> SeatBytes(const RoomUser& user) const;
    // The seated chairs by their match points, the best first (ties by chair).
    std::vector<int32_t> Standings() const;
    std::vector<uint8_t> RankTable() const;
    // The result of one user (each player hears his own).
    std::vector<uint8_t> Result(int32_t nUserID) const;
    // A body of nSize bytes with a text at nAt (cut to fit).
    static std::vector<uint8_t> TextBody(size_t nSize, size_t nAt, const std::string& text);
    int32_t SecondsLeft() const;

    const RoomConfig& m_room;
    IRoundLink& m_link;
    Clock m_clock;
    RoundStarter m_startRound;
    uint64_t m_nStepMs;
    State m_state;
    bool m_bGaveUp = false;
    uint64_t m_nBeginAtMs = 0; // 0: no countdown runs
    std::vector<Step> m_steps;
    int32_t m_nRound = 0;              // the elimination round assigned last
    int32_t m_nPlayed = 0;             // rounds played to their result
    uint64_t m_nDueMs = 0;             // when the round (ST_TABLE) or the next step (ST_BETWEEN) is due
    int32_t m_points[ROOM_SEATS] = {}; // the rounds' score changes by chair
};
