#pragma once
// The game server's own settings: the [Server] and [SafeBox] sections of room.ini, and the
// command line's --fast and --seed.
//
// [Server]  Major=1, Minor=0     the version that 201001 answers
//           IdleKickSeconds=0    word 14 of the game data in rooms with configurations 0x40|0x80
//           MinSilver=0, MaxSilver=0   the room's silver bounds (0: none)
//           BuyThree=1           0: the rounds skip the buying of three
//           SilverMultiplier=0   in a silver room, the base silver of a round is this times the
//                                deposit multiple of the table's lowest silver (5000 at table 1: 32);
//                                0: the rounds change no silver
//           AutoThrowMax=0       the trustee's throws a player is warned of (at the first and
//                                three before this) and that, reached, charge his side; 0: none
//           LeaveEndsRound=0     1: a seated player who leaves a running round ends it for the
//                                table (211000); 0: the server plays his chair and he may come back
//           LeaveScore=0, LeaveSilver=0   with LeaveEndsRound, what a leave without the others'
//                                consent costs the leaver (silver only in a silver room, at most his)
//           RobotsLetLeave=1     the robots' answer to a player's leave request: 1 agree, 0 refuse
//           ThinkMinMs=1000, ThinkMaxMs=2500   a robot's think time per decision, drawn
//                                at random between the two (--fast: 100 ms)
// [SafeBox] DailyLimit=0         silver that may come into the game per day (0: none)
//           MonthlyLimit=0       the same per month (0: none)
//           KeepSilver=0         silver a player keeps in the game when saving (0: none)

#include <cstdint>
#include <string>

struct GameServerSettings {
    int32_t nMajor = 1;
    int32_t nMinor = 0;
    int32_t nIdleKickSeconds = 0;
    int32_t nMinSilver = 0;
    int32_t nMaxSilver = 0;
    int32_t nDailyLimit = 0;
    int64_t nMonthlyLimit = 0;
    int32_t nKeepSilver = 0;
    bool bBuyThree = true;
    int32_t nSilverMultiplier = 0;
    int32_t nAutoThrowMax = 0;
    bool bLeaveEndsRound = false;
    int32_t nLeaveScore = 0;
    int32_t nLeaveSilver = 0;
    bool bRobotsLetLeave = true;
    int32_t nThinkMinMs = 1000;
    int32_t nThinkMaxMs = 2500;
    bool bFast = false;
    bool bSeeded = false; // --seed: the deals repeat from nSeed
    uint32_t nSeed = 0;

    // Wrong answers within this many seconds lock the take for LockSeconds().
    int WrongAnswerWindowSeconds() const { return 60; }
    int LockSeconds() const { return bFast ? 10 : 600; }
    int GreetingSeconds() const { return bFast ? 2 : 10; }
    // A player may sit at the table a while before he starts, short waits or not.
    int IdleSeconds() const { return 600; }
};

// Reads the two sections of the room file (GBK path); missing keys keep their defaults.
void LoadGameServerSettings(const std::string& gbkRoomPath, GameServerSettings& settings);

// Writes the rules' settings file VkBrSvr.ini of this run into the hall folder (GBK, ending in
// a separator) anew, so no run inherits another's: the short waits of bFast, the first nSeries
// bouts a series, the trustee's throw limit. false when it cannot be written.
bool WriteRulesSettings(const std::string& gbkHall, int32_t nRoomID, const GameServerSettings& settings, int nSeries);
