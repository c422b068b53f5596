#pragma once
// The framework's game connection to a SteppedServer: every request the connection builds
// (enter, login, chat, queries and the card table's own) goes to the table in process as the
// same records, and its reply comes back through the connection's own handling. What the
// socket would do (connect, greet, frame, cipher) is left out; the table never sees it.

#include "framework/connection/GameConnection.h"
#include "tests/standins/SteppedServer.h"

#include <cstring>
#include <string>

namespace gstest {

class SteppedConnection : public CGameConnection {
public:
    explicit SteppedConnection(SteppedServer& server) : CGameConnection(nullptr, 0, 0, 0), m_server(server) {}
    ~SteppedConnection() override { SteppedConnection::Close(); }

    BOOL Connect(LPCSTR, LPCSTR, USHORT, int*) override
    {
        SteppedConnection::Close();
        m_nConn = m_server.Open();
        return TRUE;
    }
    void Close() override
    {
        m_server.Close(m_nConn);
        m_nConn = 0;
    }
    BOOL IsConnected() override { return m_nConn && m_server.IsOpen(m_nConn); }
    DWORD GetSocketId() override { return m_nConn; }
    SOCKET GetSocketHandle() override { return static_cast<SOCKET>(m_nConn); }

    BOOL SendRequest(const NetMsgHeader* pHeader, const NetMsgRecord* pRecord, NetMsgRecord* pReply, int* pTimedOut,
                     DWORD dwTimeoutMs, DWORD, DWORD, DWORD, LPCSTR, USHORT) override
    {
        const bool bWantReply = pHeader->dwWantReply != 0;
        const std::string body(reinterpret_cast<const char*>(pRecord->pBody),
                               pRecord->pBody ? pRecord->dwBodyLength : 0);
        uint32_t nCode = 0;
        std::string reply;
        if (!m_server.Request(m_nConn, bWantReply, pRecord->dwHead[1], body, dwTimeoutMs, nCode, reply)) {
            if (pTimedOut)
                *pTimedOut = IsConnected() ? 1 : 0;
            return FALSE;
        }
        if (!bWantReply)
            return TRUE;
        pReply->dwHead[1] = nCode;
        if (reply.empty())
            return TRUE;
        if (!AllocMsgRecordBody(pReply, static_cast<DWORD>(reply.size())))
            return FALSE;
        std::memcpy(pReply->pBody, reply.data(), reply.size());
        return TRUE;
    }

private:
    SteppedServer& m_server;
    uint32_t m_nConn = 0;
};

} // namespace gstest
