#pragma once
// CCardGameConnection: the card layer's requests over the framework's game connection: the
// 5-second time-out of ids above 220000, the relay 229510 that carries the card layer's and
// the game's own requests, the throw, pass and see-cards requests and the report of a
// failed notification.

#include <string>

#include "framework/connection/GameConnection.h"
#include "framework/protocol/ReplyCodes.h"
#include "rules/CardRecords.h"

// The card layer's ids lie above this; they wait at most CARD_REQUEST_TIMEOUT_SEC.
constexpr DWORD CARD_REQUEST_ID_BASE = 220000;
constexpr DWORD CARD_REQUEST_TIMEOUT_SEC = 5;

class CCardGameConnection : public CGameConnection {
public:
    using CGameConnection::CGameConnection;

    // Asks the server to show the player's cards to this watcher (229550, no wait).
    virtual BOOL RequestSeeCards();
    // 221080 with the record up to its last card id, waiting; the server's code or CODE_REQUEST_FAILED.
    [[nodiscard]] virtual DWORD RequestThrow(std::string& strError, const CardsThrow& record);
    // 223000, waiting; the server's code or CODE_REQUEST_FAILED.
    [[nodiscard]] virtual DWORD RequestPass(std::string& strError, const CardsPass& record);

    // Ids above 220000: a failure is logged and reported only when nWait is non-zero.
    [[nodiscard]] BOOL ProcessRequest(std::string& strError, DWORD dwRequestId, DWORD* pnLength, void* pBody,
                                      DWORD* pdwReplyCode, BYTE** ppReply, int nWait) override;
    DWORD GetRequestTimeout(DWORD dwRequestId) override;
    // For 229500 the report names the inner id.
    BOOL ReportNotifyFailure(DWORD dwNotifyId, const void* pBody, DWORD nLength, const LastNotifyRecord& last) override;

    // The relay without waiting: the result code, or CODE_REQUEST_FAILED when ProcessRequest said FALSE.
    [[nodiscard]] DWORD SendGameRequest(DWORD dwInnerId, DWORD nInnerLength, const void* pInnerBody, int nReport);
    // The relay, waiting. On success *ppReply and *pnLength hold the reply (freed with
    // FreeReply) and *pbSuccess is 1; otherwise the reply is null, *pbSuccess 0 and the
    // result CODE_REQUEST_FAILED.
    [[nodiscard]] DWORD SendGameRequestWait(DWORD dwInnerId, BYTE** ppReply, DWORD* pnLength, const void* pInnerBody,
                                            int* pbSuccess);

    // Bytes of a throw request: the head words and 4 per card id.
    static DWORD ThrowLength(const CardsThrow& record);

private:
    // The server's code, or CODE_REQUEST_FAILED when ProcessRequest said FALSE.
    [[nodiscard]] DWORD SendCardRequest(std::string& strError, DWORD dwRequestId, void* pBody, DWORD nLength,
                                        int nWait);
};
