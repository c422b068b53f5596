#include "tests/framework/connection/ConnectionTestKit.h"

#include "net/HallHelpers.h"
#include "tests/support/SystemFolder.h"

#include <cstdlib>
#include <unistd.h>

namespace conntest {

namespace {

constexpr DWORD kMarkerId = 999999;

} // namespace

RecordingHost::RecordingHost()
{
    std::memset(gameData, 0xEE, sizeof(gameData));
    std::memset(tableInfo, 0xEE, sizeof(tableInfo));
    m_record.nUserID = kUserId;
    m_record.dwFlags = kUserFlags;
    m_record.nSilver = kSilver;
}

void RecordingHost::MakePlayerInfo(PlayerInfo& info, const PlayerRecord&)
{
    // A recognisable pattern: byte i is i + 1.
    BYTE* p = reinterpret_cast<BYTE*>(&info);
    for (size_t i = 0; i < sizeof(info); ++i)
        p[i] = static_cast<BYTE>(i + 1);
}

BOOL RecordingHost::ApplyOtherPlayers(const BYTE* pBlock, int nLen)
{
    Record("ApplyOtherPlayers", nLen);
    appliedPlayers.assign(reinterpret_cast<const char*>(pBlock), static_cast<size_t>(nLen));
    return TRUE;
}

BYTE* RecordingHost::GetGameDataBuffer(DWORD* pnSize)
{
    *pnSize = kGameDataSize;
    return gameData;
}

TableInfo* RecordingHost::GetTableInfo(DWORD* pnSize)
{
    *pnSize = kTableInfoSize;
    return reinterpret_cast<TableInfo*>(tableInfo);
}

BOOL TestConnection::SendRequest(const NetMsgHeader* pHeader, const NetMsgRecord* pRecord, NetMsgRecord* pReply,
                                 int* pTimedOut, DWORD dwTimeoutMs, DWORD dwCipherFlags, DWORD dwCompressFlags,
                                 DWORD dwCrcFlag, LPCSTR pszHost, USHORT nPort)
{
    if (bFailSend)
        return FALSE;
    return CGameConnection::SendRequest(pHeader, pRecord, pReply, pTimedOut, dwTimeoutMs, dwCipherFlags,
                                        dwCompressFlags, dwCrcFlag, pszHost, nPort);
}

void ConnectionTest::SetUp()
{
    SocketTest::SetUp();
    // The machine id lives in the hall settings file of the system folder: one of our own.
    qrwtest::UseOwnSystemFolder("fw-system");
    m_host.pView = &m_view;
    m_connection.SetHost(&m_host);
}

void ConnectionTest::TearDown()
{
    m_connection.Close();
    m_server.Close();
    m_pResponder.reset();
}

bool ConnectionTest::Answer(ConnectionTest* self, CMsgSocket& socket, const sockettest::Notice& request)
{
    ScriptedReply reply{REPLY_OK, {}};
    {
        std::lock_guard lock(self->m_lock);
        self->m_cursorDepths.push_back(self->m_host.nCursorDepth.load());
        auto it = self->m_replies.find(request.dwId);
        if (it != self->m_replies.end())
            reply = it->second;
    }
    if (reply.bHold)
        return false;
    NetMsgRecord record = sockettest::Record(reply.dwCode, reply.body);
    return socket.SendReply(&request.header, &record, nullptr, 0);
}

void ConnectionTest::ConnectLoopback()
{
    // The server of an earlier connection stops first, so that no notice of it can reach a
    // responder after that responder's loop ended.
    m_server.Close();
    m_pResponder = std::make_unique<sockettest::Responder>(
        [this](CMsgSocket& socket, const sockettest::Notice& request) { return Answer(this, socket, request); });
    sockettest::RawListener listener;
    m_connection.UseCipherKey2();
    m_server.SelectKey(2, 0x100, 0);
    m_connection.SetOwnerThread(m_inbox.ThreadId());
    int nProxyFailed = 0;
    ASSERT_TRUE(m_connection.Connect("", "127.0.0.1", listener.nPort, &nProxyFailed));
    SOCKET accepted = listener.Accept();
    ASSERT_NE(accepted, INVALID_SOCKET);
    m_pResponder->SetSocket(&m_server);
    ASSERT_TRUE(m_server.Attach(accepted, nullptr, m_pResponder->ThreadId(), FALSE, nullptr, 0, 0, nullptr, 0, 5));
}

void ConnectionTest::Reply(DWORD dwRequestId, DWORD dwCode, const std::string& body)
{
    std::lock_guard lock(m_lock);
    m_replies[dwRequestId] = {dwCode, body};
}

void ConnectionTest::Hold(DWORD dwRequestId)
{
    std::lock_guard lock(m_lock);
    m_replies[dwRequestId] = {0, {}, true};
}

std::vector<Received> ConnectionTest::WaitRequests(size_t n)
{
    std::vector<Received> requests;
    for (const sockettest::Notice& notice : m_pResponder->WaitFor(n)) {
        if (notice.dwId > NET_NOTICE_BROKEN)
            requests.push_back({notice.dwId, notice.body});
    }
    return requests;
}

Received ConnectionTest::NextRequest()
{
    std::vector<Received> requests = WaitRequests(m_nTaken + 1);
    if (requests.size() <= m_nTaken)
        return {0, {}};
    return requests[m_nTaken++];
}

std::vector<Received> ConnectionTest::RequestsSoFar()
{
    std::string strError;
    DWORD nLength = 0, dwCode = 0;
    BYTE* pReply = nullptr;
    EXPECT_TRUE(m_connection.ProcessRequest(strError, kMarkerId, &nLength, nullptr, &dwCode, &pReply, 0));
    std::vector<Received> before;
    for (;;) {
        Received next = NextRequest();
        if (next.dwId == 0 || next.dwId == kMarkerId)
            return before;
        before.push_back(next);
    }
}

std::vector<int> ConnectionTest::CursorDepthsSeen()
{
    std::lock_guard lock(m_lock);
    return m_cursorDepths;
}

int32_t ConnectionTest::WordAt(const std::string& body, size_t nOffset)
{
    int32_t n = 0;
    if (nOffset + 4 <= body.size())
        std::memcpy(&n, body.data() + nOffset, 4);
    return n;
}

std::string ConnectionTest::TextAt(const std::string& body, size_t nOffset, size_t nField)
{
    if (nOffset >= body.size())
        return {};
    const char* p = body.data() + nOffset;
    return std::string(p, strnlen(p, std::min(nField, body.size() - nOffset)));
}

std::string ConnectionTest::MachineId()
{
    char szId[MACHINE_ID_SIZE];
    GetMachineUniqueID(szId);
    return szId;
}

} // namespace conntest
