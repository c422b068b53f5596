#pragma once
// The match of a match room, as the stand-in game server plays it: the match login's answer
// chosen by room.ini's [Match] section, sign-up and give-up, the countdown to the begin, the
// table assignment when a client reports the begin animation done, and from then on a
// timeline of the match notifications down to the result and the closing link. The rounds
// between the steps are not played: the timeline alone stands for them.

#include "standins/gameserver/RoundLink.h"
#include "standins/room/RoomIni.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CMatchRoom {
public:
    using Clock = std::function<uint64_t()>; // milliseconds

    CMatchRoom(const RoomConfig& room, bool bFast, IRoundLink& link, Clock clock);

    // The answer to the match login of a seated user: its code, and its body in `body`.
    uint32_t Login(const RoomUser& user, std::vector<uint8_t>& body);
    void SignUp(uint32_t nConn);
    void GiveUp(uint32_t nConn);
    // 201221: the table assignment, then the timeline; once per match.
    void Begin(uint32_t nConn);
    // 201230: the asked user's details (211241); false for a user not seated in the room.
    bool Detail(uint32_t nConn, int32_t nUserID);
    void OnTick(uint64_t nNowMs);

private:
    enum State { ST_OUT, ST_SIGNED, ST_BEGUN, ST_PLAYING, ST_OVER };
    struct Step {
        uint64_t nAtMs;
        uint32_t nId;
        std::vector<uint8_t> body;
    };

    // Every session of a seated player.
    void ToPlayers(uint32_t nId, const std::vector<uint8_t>& body);
    void Queue(uint32_t nId, std::vector<uint8_t> body);
    std::vector<uint8_t> SeatBytes(const RoomUser& user) const;
    std::vector<uint8_t> TableAssignment() const;
    std::vector<uint8_t> RankTable() const;
    // The result of one user (each player hears his own).
    std::vector<uint8_t> Result(int32_t nUserID) const;
    // A body of nSize bytes with a text at nAt (cut to fit).
    static std::vector<uint8_t> TextBody(size_t nSize, size_t nAt, const std::string& text);
    int32_t SecondsLeft() const;

    const RoomConfig& m_room;
    IRoundLink& m_link;
    Clock m_clock;
    uint64_t m_nStepMs;
    State m_state;
    bool m_bGaveUp = false;
    uint64_t m_nBeginAtMs = 0; // 0: no countdown runs
    std::vector<Step> m_steps;
};
