/*
 * Reads the server's settings from the room file over the values already in the struct, and writes
 * the few that the rules need into a settings file of their own. Numbers are read as text, parsed
 * and, where a range matters, clamped on the way in. bFast acts in both directions, so it must be
 * set before either function is called.
 */
#include "standins/gameserver/GameServerSettings.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "platform/win/Path.h"
#include "platform/win/Profile.h"
#include "rules/ServerSettings.h"

namespace {

constexpr int32_t kFastThinkMs = 100;
constexpr int32_t kThinkMostMs = 60000;
constexpr int32_t kAutoThrowMost = 100;
constexpr int kFastWaitSeconds = 2; // the clients' clocks show the same short waits

int64_t ReadNumber(const char* section, const char* key, int64_t def, const std::string& path)
{
    // The empty default tells a missing key from one set to 0: only the missing or empty one
    // yields def.
    char text[32] = {};
    GetPrivateProfileStringA(section, key, "", text, sizeof text, path.c_str());
    if (!text[0])
        return def;
    // Base 0 accepts prefixes: "0x10" is 16 and "010" is 8. Text that starts with no number gives
    // 0, not def.
    return std::strtoll(text, nullptr, 0);
}

int32_t ReadInt(const char* section, const char* key, int32_t def, const std::string& path)
{
    return static_cast<int32_t>(ReadNumber(section, key, def, path));
}

} // namespace

void LoadGameServerSettings(const std::string& path, GameServerSettings& s)
{
    s.nMajor = ReadInt("Server", "Major", s.nMajor, path);
    s.nMinor = ReadInt("Server", "Minor", s.nMinor, path);
    s.nIdleKickSeconds = ReadInt("Server", "IdleKickSeconds", s.nIdleKickSeconds, path);
    s.nMinSilver = ReadInt("Server", "MinSilver", s.nMinSilver, path);
    s.nMaxSilver = ReadInt("Server", "MaxSilver", s.nMaxSilver, path);
    s.nSilverMultiplier = std::max(0, ReadInt("Server", "SilverMultiplier", s.nSilverMultiplier, path));
    s.nAutoThrowMax = std::clamp(ReadInt("Server", "AutoThrowMax", s.nAutoThrowMax, path), 0, kAutoThrowMost);
    s.bLeaveEndsRound = ReadInt("Server", "LeaveEndsRound", s.bLeaveEndsRound ? 1 : 0, path) != 0;
    s.nLeaveScore = std::max(0, ReadInt("Server", "LeaveScore", s.nLeaveScore, path));
    s.nLeaveSilver = std::max(0, ReadInt("Server", "LeaveSilver", s.nLeaveSilver, path));
    s.bRobotsLetLeave = ReadInt("Server", "RobotsLetLeave", s.bRobotsLetLeave ? 1 : 0, path) != 0;
    s.bBuyThree = ReadInt("Server", "BuyThree", s.bBuyThree ? 1 : 0, path) != 0;
    s.nThinkMinMs = std::clamp(ReadInt("Server", "ThinkMinMs", s.nThinkMinMs, path), 0, kThinkMostMs);
    // The lower limit is the minimum just clamped, so the pair is always in order, as a random
    // draw between them requires. ThinkMinMs=3000 with ThinkMaxMs left at 2500 gives 3000 for
    // both.
    s.nThinkMaxMs = std::clamp(ReadInt("Server", "ThinkMaxMs", s.nThinkMaxMs, path), s.nThinkMinMs, kThinkMostMs);
    // Comes after the reads so that it overrides whatever the file says.
    if (s.bFast)
        s.nThinkMinMs = s.nThinkMaxMs = kFastThinkMs;
    s.nDailyLimit = ReadInt("SafeBox", "DailyLimit", s.nDailyLimit, path);
    // Read as 64 bits, without the narrowing of ReadInt.
    s.nMonthlyLimit = ReadNumber("SafeBox", "MonthlyLimit", s.nMonthlyLimit, path);
    s.nKeepSilver = ReadInt("SafeBox", "KeepSilver", s.nKeepSilver, path);
}

bool WriteRulesSettings(const std::string& hall, int32_t nRoomID, const GameServerSettings& settings, int nSeries)
{
    SetRulesProgramPath(hall + "gameserver");
    std::string path;
    if (!MapPath(GetGameSettingsPath().c_str(), path))
        return false;
    // Truncating empties an earlier file even when no section below is written.
    std::ofstream ini(path, std::ios::trunc);
    if (settings.bFast)
        for (const char* section : {"throwwait", "callwait", "minganwait"})
            ini << "[" << section << "]\n" << nRoomID << "=" << kFastWaitSeconds << "\n";
    if (nSeries)
        ini << "[leastbout]\n" << nRoomID << "=" << nSeries << "\n";
    // The record switch and the limit go together, both keyed by room: room 7 with a limit of 5
    // gets 7=1 in the first section and 7=5 in the second.
    if (settings.nAutoThrowMax)
        ini << "[autothrowrecord]\n"
            << nRoomID << "=1\n[autothrowmax]\n"
            << nRoomID << "=" << settings.nAutoThrowMax << "\n";
    // Flushing brings a write error into the stream state before it is tested; a failed open shows
    // here too.
    return static_cast<bool>(ini.flush());
}
