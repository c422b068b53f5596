#pragma once
// The safe boxes of the room's users: balances and the silver taken into the game this day
// and month, kept in a text file beside room.ini ("uid balance day taken-today month
// taken-this-month" per line) that is replaced whole and durably, so that a crash leaves the
// old or the new file, never half of one.

#include <cstdint>
#include <map>
#include <string>

struct SafeBoxAccount {
    int64_t nBalance = 0;
    int32_t nDay = 0; // yyyymmdd of nTakenToday
    int64_t nTakenToday = 0;
    int32_t nMonth = 0; // yyyymm of nTakenMonth
    int64_t nTakenMonth = 0;
};

constexpr const char* SAFEBOX_FILE = "safebox.dat";

class CSafeBoxStore {
public:
    // gbkPath empty: kept in memory only (the fuzzer).
    explicit CSafeBoxStore(std::string gbkPath) : m_gbkPath(std::move(gbkPath)) {}

    // false with a reason when the file exists but cannot be read or holds a bad line.
    bool Load(std::string& error);
    // false with a reason when the file could not be replaced (the old one then stays), or
    // when this store never read it: a store is never replaced by one built from nothing.
    bool Save(std::string& error) const;

    SafeBoxAccount& Account(int32_t nUserID) { return m_accounts[nUserID]; }

    // An account's line in the file, and its reading: false for a line that is not one.
    static std::string Line(int32_t nUserID, const SafeBoxAccount& a);
    static bool ParseLine(const std::string& line, int32_t& nUserID, SafeBoxAccount& a);

private:
    std::string m_gbkPath;
    bool m_bLoaded = false;
    std::map<int32_t, SafeBoxAccount> m_accounts;
};
