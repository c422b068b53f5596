#include "standins/gameserver/TransferJournal.h"

#include <sstream>

#include "platform/win/DurableFile.h"
#include "standins/room/StoreFile.h"

namespace {

// Two lines of a few numbers each.
constexpr size_t kMaxFileBytes = 1024;

} // namespace

bool CTransferJournal::Write(const TransferEntry& entry, std::string& error)
{
    if (m_gbkPath.empty())
        return true;
    const std::string text =
        CSafeBoxStore::Line(entry.nUserID, entry.account) + CStandingStore::Line(entry.nUserID, entry.standing);
    if (ReplaceFileDurably(m_gbkPath, text, error))
        return true;
    // Only the folder's sync may have failed, with the journal in place: a transfer refused
    // must not be settled at the next start.
    std::string ignored;
    RemoveFileDurably(m_gbkPath, ignored);
    return false;
}

bool CTransferJournal::Read(TransferEntry& entry, bool& bFound, std::string& error) const
{
    bFound = false;
    std::string text;
    if (m_gbkPath.empty())
        return true;
    if (!ReadStoreFile(m_gbkPath, kMaxFileBytes, text, error))
        return false;
    if (text.empty())
        return true;
    bFound = true;
    std::istringstream lines(text);
    std::string account, standing, rest;
    int32_t nStandingUser = 0;
    if (!std::getline(lines, account) || !std::getline(lines, standing) || std::getline(lines, rest) ||
        !CSafeBoxStore::ParseLine(account, entry.nUserID, entry.account) ||
        !CStandingStore::ParseLine(standing, nStandingUser, entry.standing) || nStandingUser != entry.nUserID) {
        error = m_gbkPath + " holds no transfer";
        return false;
    }
    return true;
}

bool CTransferJournal::Remove(std::string& error) { return m_gbkPath.empty() || RemoveFileDurably(m_gbkPath, error); }
