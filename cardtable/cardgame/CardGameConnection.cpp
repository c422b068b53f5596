/*
 * Sends the card layer's requests and settles what their callers learn of a failure. Throws,
 * passes and relays without a reply body run through SendCardRequest into ProcessRequest, which
 * lets the framework do the exchange and then judges the result for card ids. SendGameRequestWait
 * calls ProcessRequest itself because it hands the reply to its caller, while SendCardRequest
 * frees it. Relayed requests are first wrapped behind a RelayHead with the room and user of the
 * running application.
 */
#include "cardtable/cardgame/CardGameConnection.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "cardtable/protocol/CardLayerIds.h"
#include "cardtable/protocol/CardRequests.h"
#include "cardtable/protocol/GameRecords.h"
#include "framework/connection/ConnectionHost.h"
#include "framework/protocol/RequestIds.h"
#include "net/Log.h"
#include "platform/win/Clock.h"
#include "platform/win/ThreadRole.h"

namespace {

// The relay head and the inner body in one zeroed buffer.
std::vector<BYTE> MakeRelayBody(CConnectionHost* pApp, DWORD dwInnerId, DWORD nInnerLength, const void* pInnerBody)
{
    std::vector<BYTE> body(sizeof(RelayHead) + nInnerLength, 0);
    RelayHead head{};
    head.nRoomID = pApp ? pApp->GetRoomID() : 0;
    head.nUserID = pApp ? pApp->GetUserID() : 0;
    head.nInnerID = static_cast<int32_t>(dwInnerId);
    head.nInnerLength = static_cast<int32_t>(nInnerLength);
    std::memcpy(body.data(), &head, sizeof(head));
    // A length without a body sends that many zero bytes behind the head; a zero length sends the
    // head alone.
    if (nInnerLength && pInnerBody)
        std::memcpy(body.data() + sizeof(head), pInnerBody, nInnerLength);
    return body;
}

} // namespace

DWORD CCardGameConnection::GetRequestTimeout(DWORD dwRequestId)
{
    if (dwRequestId > CARD_REQUEST_ID_BASE)
        return CARD_REQUEST_TIMEOUT_SEC;
    return CGameConnection::GetRequestTimeout(dwRequestId);
}

// The framework's call comes first for every id, and ids up to the base keep its result. Above the
// base, a failure with nWait zero still returns TRUE, so TRUE alone does not prove that the server
// answered. pdwReplyCode must not be null, as the log line reads it.
BOOL CCardGameConnection::ProcessRequest(std::string& strError, DWORD dwRequestId, DWORD* pnLength, void* pBody,
                                         DWORD* pdwReplyCode, BYTE** ppReply, int nWait)
{
    CHECK_THREAD_ROLE(Ui);
    BOOL bDone = CGameConnection::ProcessRequest(strError, dwRequestId, pnLength, pBody, pdwReplyCode, ppReply, nWait);
    if (dwRequestId <= CARD_REQUEST_ID_BASE)
        return bDone;
    if (!bDone && nWait) {
        LogPrintf("ProcoessRequest Faild,ReQuestid:%ld,nResponse:%ld", static_cast<long>(dwRequestId),
                  static_cast<long>(*pdwReplyCode));
        return FALSE;
    }
    return TRUE;
}

// The clamp keeps the length inside the record whatever the count says: 5 cards add 20 bytes, a
// count of -3 adds none, and one above UNITE_CARD_MAX adds the full array.
DWORD CCardGameConnection::ThrowLength(const CardsThrow& record)
{
    const int32_t nCards = std::clamp(record.Unite.nCardCount, 0, UNITE_CARD_MAX);
    return static_cast<DWORD>(offsetof(CardsThrow, Unite.nCardIDs) + 4 * nCards);
}

DWORD CCardGameConnection::SendCardRequest(std::string& strError, DWORD dwRequestId, void* pBody, DWORD nLength,
                                           int nWait)
{
    strError.clear();
    DWORD dwCode = 0;
    BYTE* pReply = nullptr;
    BOOL bDone = ProcessRequest(strError, dwRequestId, &nLength, pBody, &dwCode, &pReply, nWait);
    // Freed on success and failure alike, since callers of this path get only the code.
    FreeReply(pReply);
    return bDone ? dwCode : CODE_REQUEST_FAILED;
}

DWORD CCardGameConnection::RequestThrow(std::string& strError, const CardsThrow& record)
{
    // ProcessRequest takes a writable body, so the caller's const record is copied.
    CardsThrow body = record;
    return SendCardRequest(strError, REQ_THROW_CARDS, &body, ThrowLength(record), 1);
}

DWORD CCardGameConnection::RequestPass(std::string& strError, const CardsPass& record)
{
    CardsPass body = record;
    return SendCardRequest(strError, REQ_PASS_CARDS, &body, sizeof(body), 1);
}

// Goes out through Send, so the result tells nothing of the server's answer.
BOOL CCardGameConnection::RequestSeeCards()
{
    CConnectionHost* pApp = GetApp();
    if (!pApp)
        return FALSE;
    SeeCardsRequestBody body{};
    body.nUserID = pApp->GetUserID();
    body.nRoomID = pApp->GetRoomID();
    body.nTableNO = pApp->GetTableNO();
    body.nChairNO = pApp->GetChairNO();
    return Send(REQ_SEE_CARDS, &body, sizeof(body));
}

BOOL CCardGameConnection::ReportNotifyFailure(DWORD dwNotifyId, const void* pBody, DWORD nLength,
                                              const LastNotifyRecord& last)
{
    // Stays 0 for other ids and for a relay too short to hold its head.
    uint32_t dwInnerId = 0;
    if (dwNotifyId == NOTIFY_RELAYED && pBody && nLength >= sizeof(RelayHead)) {
        RelayHead head{};
        std::memcpy(&head, pBody, sizeof(head));
        dwInnerId = static_cast<uint32_t>(head.nInnerID);
    }
    return SendNotifyFailure(dwNotifyId, nLength, last, dwInnerId);
}

// nReport is passed on as nWait. With zero, a failed exchange still counts as done and the code is
// returned as it stands, 0 unless the exchange set it; otherwise the result is
// CODE_REQUEST_FAILED.
DWORD CCardGameConnection::SendGameRequest(DWORD dwInnerId, DWORD nInnerLength, const void* pInnerBody, int nReport)
{
    std::vector<BYTE> body = MakeRelayBody(GetApp(), dwInnerId, nInnerLength, pInnerBody);
    std::string strError;
    return SendCardRequest(strError, REQ_GAME_RELAY, body.data(), static_cast<DWORD>(body.size()), nReport);
}

// *pnLength works both ways: the inner body's length on entry, the reply's on success. After a
// failure it still holds the entry value, so look at *pbSuccess before using it.
DWORD CCardGameConnection::SendGameRequestWait(DWORD dwInnerId, BYTE** ppReply, DWORD* pnLength, const void* pInnerBody,
                                               int* pbSuccess)
{
    std::vector<BYTE> body = MakeRelayBody(GetApp(), dwInnerId, *pnLength, pInnerBody);
    std::string strError;
    DWORD nLength = static_cast<DWORD>(body.size());
    DWORD dwCode = 0;
    BYTE* pReply = nullptr;
    *ppReply = nullptr;
    *pbSuccess = 0;
    // A reply that came with a failure is freed here; on success it passes to the caller, who must
    // free it.
    if (!ProcessRequest(strError, REQ_GAME_RELAY, &nLength, body.data(), &dwCode, &pReply, 1)) {
        FreeReply(pReply);
        return CODE_REQUEST_FAILED;
    }
    *ppReply = pReply;
    *pnLength = pReply ? nLength : 0;
    *pbSuccess = 1;
    return dwCode;
}
