/*
 * Keeps safe box accounts in memory by user id and moves them to and from a text file, one line
 * each. Load must succeed before Save will write; with an empty path both succeed without touching
 * a file.
 */
#include "standins/gameserver/SafeBoxStore.h"

#include <sstream>

#include "platform/win/DurableFile.h"
#include "standins/room/StoreFile.h"

namespace {

// Far more than the users of a room need.
constexpr size_t kMaxFileBytes = 1024 * 1024;

} // namespace

bool CSafeBoxStore::Load(std::string& error)
{
    m_accounts.clear();
    if (m_gbkPath.empty())
        return true;
    m_bLoaded = ReadStoreLines(
        m_gbkPath, kMaxFileBytes, "an account",
        [&](const std::string& line) {
            int32_t nUserID = 0;
            SafeBoxAccount account;
            if (!ParseLine(line, nUserID, account))
                return false;
            // When a user id occurs twice, the later line wins.
            m_accounts[nUserID] = account;
            return true;
        },
        error);
    return m_bLoaded;
}

bool CSafeBoxStore::Save(std::string& error) const
{
    if (m_gbkPath.empty())
        return true;
    // After a failed Load the map may hold only part of the accounts, and saving it would lose the
    // others.
    if (!m_bLoaded) {
        error = m_gbkPath + " was never read: it is not replaced";
        return false;
    }
    std::string text;
    for (const auto& [nUserID, a] : m_accounts)
        text += Line(nUserID, a);
    return ReplaceFileDurably(m_gbkPath, text, error);
}

std::string CSafeBoxStore::Line(int32_t nUserID, const SafeBoxAccount& a)
{
    std::ostringstream out;
    out << nUserID << ' ' << a.nBalance << ' ' << a.nDay << ' ' << a.nTakenToday << ' ' << a.nMonth << ' '
        << a.nTakenMonth << '\n';
    return out.str();
}

bool CSafeBoxStore::ParseLine(const std::string& line, int32_t& nUserID, SafeBoxAccount& a)
{
    std::istringstream fields(line);
    std::string rest;
    // Needs exactly six numbers and a balance of at least 0: "7 100 0 0 0 0" passes, a seventh
    // field or a balance of -1 does not.
    return (fields >> nUserID >> a.nBalance >> a.nDay >> a.nTakenToday >> a.nMonth >> a.nTakenMonth) &&
           !(fields >> rest) && a.nBalance >= 0;
}
