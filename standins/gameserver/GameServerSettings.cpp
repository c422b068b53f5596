#include "standins/gameserver/GameServerSettings.h"

#include <algorithm>
#include <cstdlib>

#include "platform/win/Profile.h"

namespace {

constexpr int32_t kFastThinkMs = 100;
constexpr int32_t kThinkMostMs = 60000;
constexpr int32_t kAutoThrowMost = 100;

int64_t ReadNumber(const char* section, const char* key, int64_t def, const std::string& path)
{
    char text[32] = {};
    GetPrivateProfileStringA(section, key, "", text, sizeof text, path.c_str());
    if (!text[0])
        return def;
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
    s.bBuyThree = ReadInt("Server", "BuyThree", s.bBuyThree ? 1 : 0, path) != 0;
    s.nThinkMinMs = std::clamp(ReadInt("Server", "ThinkMinMs", s.nThinkMinMs, path), 0, kThinkMostMs);
    s.nThinkMaxMs = std::clamp(ReadInt("Server", "ThinkMaxMs", s.nThinkMaxMs, path), s.nThinkMinMs, kThinkMostMs);
    if (s.bFast)
        s.nThinkMinMs = s.nThinkMaxMs = kFastThinkMs;
    s.nDailyLimit = ReadInt("SafeBox", "DailyLimit", s.nDailyLimit, path);
    s.nMonthlyLimit = ReadNumber("SafeBox", "MonthlyLimit", s.nMonthlyLimit, path);
    s.nKeepSilver = ReadInt("SafeBox", "KeepSilver", s.nKeepSilver, path);
}
