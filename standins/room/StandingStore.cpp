/*
 * Moves standings between a map keyed by user ID and a text file of eight decimal fields per line.
 * Load empties the map, then has ParseLine read each line that ReadStoreLines hands over; Save
 * turns the whole map back into text through Line. With a path set, Save writes only if the latest
 * Load succeeded, which m_bLoaded records.
 */
#include "standins/room/StandingStore.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>

#include "platform/win/DurableFile.h"
#include "standins/room/StoreFile.h"

namespace {

// Far more than the few players of a table need.
constexpr size_t kMaxFileBytes = 64 * 1024;

// One decimal field of at least nLeast; false for anything else (a sign alone, a plus,
// other bytes, a value beyond 32 bits).
bool ParseField(const std::string& word, int64_t nLeast, int32_t& value)
{
    // Eleven characters hold the longest 32-bit value, -2147483648.
    if (word.empty() || word.size() > 11)
        return false;
    const char* begin = word.c_str();
    char* end = nullptr;
    errno = 0;
    const long long n = std::strtoll(begin, &end, 10);
    // strtoll skips leading blanks and stops at the first foreign byte, so both ends are checked:
    // "12x" leaves end at the x and is refused.
    if (errno || end != begin + word.size() || !(begin[0] == '-' || (begin[0] >= '0' && begin[0] <= '9')) ||
        n < nLeast || n > INT32_MAX)
        return false;
    value = static_cast<int32_t>(n);
    return true;
}

} // namespace

bool CStandingStore::ParseLine(const std::string& line, int32_t& nUserID, UserStanding& s)
{
    std::istringstream fields(line);
    // The ninth slot catches a surplus field: nine words give count 9, not 8, and the line is
    // refused instead of cut short.
    std::string words[9];
    int count = 0;
    while (count < 9 && fields >> words[count])
        ++count;
    if (count != 8)
        return false;
    const struct {
        int32_t* pValue;
        int64_t nLeast;
    } columns[] = {{&nUserID, 1}, {&s.nSilver, 0}, {&s.nScore, INT32_MIN}, {&s.nLevel, 0},
                   {&s.nWins, 0}, {&s.nLosses, 0}, {&s.nDraws, 0},         {&s.nBouts, 0}};
    for (int i = 0; i < 8; ++i)
        if (!ParseField(words[i], columns[i].nLeast, *columns[i].pValue))
            return false;
    return true;
}

bool CStandingStore::Load(std::string& error)
{
    m_standings.clear();
    if (m_gbkPath.empty())
        return true;
    const bool bRead = ReadStoreLines(
        m_gbkPath, kMaxFileBytes, "a standing",
        [&](const std::string& line) {
            int32_t nUserID = 0;
            UserStanding standing;
            // emplace does not insert a user ID already held, so a second line for one user is
            // refused and ends the load.
            return ParseLine(line, nUserID, standing) && m_standings.emplace(nUserID, standing).second;
        },
        error);
    if (!bRead)
        m_standings.clear();
    // A missing file counts as read, so the first Save can create it.
    m_bLoaded = bRead;
    return bRead;
}

bool CStandingStore::Save(std::string& error) const
{
    if (m_gbkPath.empty())
        return true;
    if (!m_bLoaded) {
        error = m_gbkPath + " was never read: it is not replaced";
        return false;
    }
    std::string text;
    for (const auto& [nUserID, s] : m_standings)
        text += Line(nUserID, s);
    return ReplaceFileDurably(m_gbkPath, text, error);
}

std::string CStandingStore::Line(int32_t nUserID, const UserStanding& s)
{
    return std::to_string(nUserID) + ' ' + std::to_string(s.nSilver) + ' ' + std::to_string(s.nScore) + ' ' +
           std::to_string(s.nLevel) + ' ' + std::to_string(s.nWins) + ' ' + std::to_string(s.nLosses) + ' ' +
           std::to_string(s.nDraws) + ' ' + std::to_string(s.nBouts) + '\n';
}

const UserStanding* CStandingStore::Find(int32_t nUserID) const
{
    const auto it = m_standings.find(nUserID);
    return it == m_standings.end() ? nullptr : &it->second;
}
