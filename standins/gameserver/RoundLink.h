#pragma once
// What the round of the table sees of the sessions: who is at the table on which connection,
// and a way to send them notifications. The table server is the round's link.

#include "framework/protocol/PlayerRecords.h"

#include <cstdint>
#include <string>
#include <vector>

struct RoundPeer {
    uint32_t nConn = 0;
    int32_t nUserID = 0;
    int32_t nChair = 0; // the seat, or the chair a watcher watches
    bool bWatcher = false;
};

class IRoundLink {
public:
    virtual ~IRoundLink() = default;
    virtual std::vector<RoundPeer> Peers() const = 0;
    virtual void Notify(uint32_t nConn, uint32_t nId, const void* pBody, uint32_t nLength) = 0;
    virtual void Say(const std::string& line) = 0;
    // The seated player of the chair as the clients see him.
    virtual PlayerInfo SeatInfo(int32_t chair) const = 0;
    // false while the last round's result (or a transfer) is not written: no round starts.
    virtual bool MayStartRound() const = 0;
};
