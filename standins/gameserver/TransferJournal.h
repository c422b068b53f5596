#pragma once
// The safe-box transfer in flight: its user's account and standing as they are after it, in
// a file of their own in the hall folder (the account's line of safebox.dat, then the
// standing's line of standings.dat). It is written, durably, before either store is replaced
// and removed once both hold the transfer, so a crash between the two replacements leaves the
// journal, and the next start writes both stores from it.

#include "standins/gameserver/SafeBoxStore.h"
#include "standins/room/StandingStore.h"

#include <cstdint>
#include <string>

constexpr const char* TRANSFER_JOURNAL_FILE = "transfer.dat";

struct TransferEntry {
    int32_t nUserID = 0;
    SafeBoxAccount account;
    UserStanding standing;
};

class CTransferJournal {
public:
    // gbkPath empty: nothing is written (the fuzzer).
    explicit CTransferJournal(std::string gbkPath) : m_gbkPath(std::move(gbkPath)) {}

    // false with a reason, and no journal left, when it could not be written.
    bool Write(const TransferEntry& entry, std::string& error);
    // bFound: whether a journal is there. false with a reason when one is there but cannot be
    // read or holds no entry.
    bool Read(TransferEntry& entry, bool& bFound, std::string& error) const;
    bool Remove(std::string& error);

private:
    std::string m_gbkPath;
};
