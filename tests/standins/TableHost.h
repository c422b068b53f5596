#pragma once
// A user of the table as the framework's application shows itself to its connection: its
// user, chair and watching flag, and its own player record.

#include "tests/framework/connection/ConnectionTestKit.h"

namespace gstest {

class TableHost : public conntest::RecordingHost {
public:
    TableHost(int nUser, int nChair, bool bWatcher, int32_t nSilver = 0) : m_nChair(nChair)
    {
        nUserId = nUser;
        bLookOn = bWatcher;
        m_own.nUserID = nUser;
        m_own.nSilver = nSilver;
        m_own.nChairNO = nChair;
    }
    int GetChairNO() const override { return m_nChair; }
    PlayerRecord* FindUser(int nId) override { return nId == nUserId ? &m_own : nullptr; }

private:
    int m_nChair;
    PlayerRecord m_own{};
};

} // namespace gstest
