#include "standins/gameserver/SafeBoxStore.h"

#include <sstream>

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
    return ReadStoreLines(
        m_gbkPath, kMaxFileBytes, "an account",
        [&](const std::string& line) {
            std::istringstream fields(line);
            int32_t nUserID = 0;
            SafeBoxAccount account;
            std::string rest;
            if (!(fields >> nUserID >> account.nBalance >> account.nDay >> account.nTakenToday >> account.nMonth >>
                  account.nTakenMonth) ||
                (fields >> rest) || account.nBalance < 0)
                return false;
            m_accounts[nUserID] = account;
            return true;
        },
        error);
}

bool CSafeBoxStore::Save(std::string& error) const
{
    if (m_gbkPath.empty())
        return true;
    std::ostringstream out;
    for (const auto& [nUserID, a] : m_accounts)
        out << nUserID << ' ' << a.nBalance << ' ' << a.nDay << ' ' << a.nTakenToday << ' ' << a.nMonth << ' '
            << a.nTakenMonth << '\n';
    return ReplaceStoreFile(m_gbkPath, out.str(), error);
}
