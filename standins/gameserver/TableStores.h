#pragma once
// What the table's players own, on the disk of the hall folder: their safe boxes
// (safebox.dat), their standing with the silver in the game (standings.dat, which the lobby
// reads) and the transfer between the two in flight (TransferJournal.h). Every change is
// written before it is answered; one that could not be written (a full disk) waits here, in
// memory, and is written by the next Flush.

#include "standins/gameserver/SafeBoxStore.h"
#include "standins/gameserver/TransferJournal.h"
#include "standins/room/StandingStore.h"

#include <cstdint>
#include <string>

class CTableStores {
public:
    // gbkHall: the hall folder with its separator; empty: kept in memory only (the fuzzer).
    explicit CTableStores(const std::string& gbkHall);

    // Reads both stores and settles a transfer a crash left in the journal (SettledUser).
    // false with the reason when a store cannot be read, the journal holds no transfer or the
    // settled transfer cannot be written; the journal then stays.
    bool Load(std::string& error);
    // The user whose transfer Load settled; 0 when none was in flight.
    int32_t SettledUser() const { return m_nSettledUser; }

    CSafeBoxStore& Boxes() { return m_boxes; }
    CStandingStore& Standings() { return m_standings; }

    // A safe-box transfer: its user's account and standing as they are after it. true once the
    // journal holds it, the transfer is made then; when the stores could not be written at
    // once, error says why and they wait for Flush. false with the reason, and nothing
    // changed, when an earlier change still waits or the journal cannot be written.
    bool CommitTransfer(const TransferEntry& entry, std::string& error);
    // The standings changed (a round's end, a leave, players new to the stores): written now;
    // false with the reason when they could not be, and they wait for Flush.
    bool SaveStandings(std::string& error);
    // Writes what waits: the safe boxes, the standings, then the journal goes. false with the
    // reason while something still waits.
    bool Flush(std::string& error);
    bool Unsaved() const { return m_bBoxesUnsaved || m_bStandingsUnsaved || m_bJournal; }

private:
    CSafeBoxStore m_boxes;
    CStandingStore m_standings;
    CTransferJournal m_journal;
    bool m_bBoxesUnsaved = false;
    bool m_bStandingsUnsaved = false;
    bool m_bJournal = false; // the journal is on the disk
    int32_t m_nSettledUser = 0;
};
