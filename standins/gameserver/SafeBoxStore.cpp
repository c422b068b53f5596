#include "standins/gameserver/SafeBoxStore.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/win/Path.h"

namespace {

bool PosixPath(const std::string& gbkPath, std::string& path, std::string& error)
{
    if (MapPath(gbkPath.c_str(), path))
        return true;
    error = "cannot map the path " + gbkPath;
    return false;
}

} // namespace

bool CSafeBoxStore::Load(std::string& error)
{
    m_accounts.clear();
    if (m_gbkPath.empty())
        return true;
    std::string path;
    if (!PosixPath(m_gbkPath, path, error))
        return false;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return true;
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + m_gbkPath;
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty())
            continue;
        std::istringstream fields(line);
        int32_t nUserID = 0;
        SafeBoxAccount account;
        std::string rest;
        if (!(fields >> nUserID >> account.nBalance >> account.nDay >> account.nTakenToday >> account.nMonth >>
              account.nTakenMonth) ||
            (fields >> rest) || account.nBalance < 0) {
            error = m_gbkPath + " line " + std::to_string(number) + " is not an account";
            return false;
        }
        m_accounts[nUserID] = account;
    }
    return true;
}

bool CSafeBoxStore::Save(std::string& error) const
{
    if (m_gbkPath.empty())
        return true;
    std::string path;
    if (!PosixPath(m_gbkPath, path, error))
        return false;
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        for (const auto& [nUserID, a] : m_accounts)
            out << nUserID << ' ' << a.nBalance << ' ' << a.nDay << ' ' << a.nTakenToday << ' ' << a.nMonth << ' '
                << a.nTakenMonth << '\n';
        out.flush();
        if (!out) {
            error = "cannot write " + temporary;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        error = "cannot replace " + m_gbkPath + ": " + ec.message();
        return false;
    }
    return true;
}
