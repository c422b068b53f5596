#pragma once
// The current standing of the table's players: their silver, score and level and the rounds
// they won, lost and drew, which the rounds and the safe box change. The game server keeps it
// in a text file in the hall folder ("uid silver score level wins losses draws bouts" per
// line), replaced whole after each change; the lobby reads it for the records it makes.

#include <cstdint>
#include <map>
#include <string>

struct UserStanding {
    int32_t nSilver = 0; // not negative, as are the level and the counts
    int32_t nScore = 0;
    int32_t nLevel = 0;
    int32_t nWins = 0;
    int32_t nLosses = 0;
    int32_t nDraws = 0;
    int32_t nBouts = 0;
};

constexpr const char* STANDING_FILE = "standings.dat";

class CStandingStore {
public:
    // gbkPath empty: kept in memory only (the fuzzer).
    explicit CStandingStore(std::string gbkPath) : m_gbkPath(std::move(gbkPath)) {}

    // A missing file holds nobody. false with a reason, and nobody held, when the file cannot
    // be read or holds a line that is not a standing (a bad field, a value out of its range,
    // a user twice).
    bool Load(std::string& error);
    // Replaces the file durably (platform/win/DurableFile.h). false with a reason when it could
    // not be replaced (the old one then stays), or when this store never read it: a store is
    // never replaced by one built from nothing.
    bool Save(std::string& error) const;

    // A standing's line in the file, and its reading: false for a line that is not one.
    static std::string Line(int32_t nUserID, const UserStanding& s);
    static bool ParseLine(const std::string& line, int32_t& nUserID, UserStanding& s);

    // Null when the store does not hold the user.
    const UserStanding* Find(int32_t nUserID) const;
    UserStanding& Standing(int32_t nUserID) { return m_standings[nUserID]; }

private:
    std::string m_gbkPath;
    bool m_bLoaded = false;
    std::map<int32_t, UserStanding> m_standings;
};
