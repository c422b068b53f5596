#include "standins/gameserver/TableStores.h"

namespace {

std::string InHall(const std::string& gbkHall, const char* pszFile) { return gbkHall.empty() ? "" : gbkHall + pszFile; }

} // namespace

CTableStores::CTableStores(const std::string& gbkHall)
    : m_boxes(InHall(gbkHall, SAFEBOX_FILE)), m_standings(InHall(gbkHall, STANDING_FILE)),
      m_journal(InHall(gbkHall, TRANSFER_JOURNAL_FILE))
{
}

bool CTableStores::Load(std::string& error)
{
    TransferEntry entry;
    bool bFound = false;
    if (!m_boxes.Load(error) || !m_standings.Load(error) || !m_journal.Read(entry, bFound, error))
        return false;
    if (!bFound)
        return true;
    // The transfer was made: it is written again whole, whichever store held it already.
    m_boxes.Account(entry.nUserID) = entry.account;
    m_standings.Standing(entry.nUserID) = entry.standing;
    m_bBoxesUnsaved = m_bStandingsUnsaved = m_bJournal = true;
    if (!Flush(error)) {
        error = "the transfer in flight is not settled: " + error;
        return false;
    }
    m_nSettledUser = entry.nUserID;
    return true;
}

bool CTableStores::CommitTransfer(const TransferEntry& entry, std::string& error)
{
    // While a change waits the journal may be all that holds it: it is never overwritten then.
    if (Unsaved() && !Flush(error))
        return false;
    if (!m_journal.Write(entry, error))
        return false;
    m_boxes.Account(entry.nUserID) = entry.account;
    m_standings.Standing(entry.nUserID) = entry.standing;
    m_bBoxesUnsaved = m_bStandingsUnsaved = m_bJournal = true;
    error.clear();
    Flush(error); // the transfer holds: what fails waits, and error says why
    return true;
}

bool CTableStores::SaveStandings(std::string& error)
{
    m_bStandingsUnsaved = true;
    return Flush(error);
}

bool CTableStores::Flush(std::string& error)
{
    if (m_bBoxesUnsaved && !m_boxes.Save(error))
        return false;
    m_bBoxesUnsaved = false;
    if (m_bStandingsUnsaved && !m_standings.Save(error))
        return false;
    m_bStandingsUnsaved = false;
    if (m_bJournal && !m_journal.Remove(error))
        return false;
    m_bJournal = false;
    return true;
}
