#include "cardtable/game/VkBrConnection.h"

#include "cardtable/protocol/CardRequests.h"
#include "cardtable/protocol/GameRecords.h"
#include "framework/connection/ConnectionHost.h"

BOOL CVkBrConnection::RequestCardCheck()
{
    CConnectionHost* pApp = GetApp();
    if (!pApp)
        return FALSE;
    CardCheckRequestBody body{};
    body.nUserID = pApp->GetUserID();
    body.nRoomID = pApp->GetRoomID();
    body.nTableNO = pApp->GetTableNO();
    body.nChairNO = pApp->GetChairNO();
    SendDirect(GR_CHECK_CARDS, &body, sizeof(body));
    return TRUE;
}

BOOL CVkBrConnection::RequestReadyTimeout()
{
    CConnectionHost* pApp = GetApp();
    if (!pApp)
        return FALSE;
    ReadyTimeoutRecord body{};
    body.nRoomID = pApp->GetRoomID();
    body.nTableNO = pApp->GetTableNO();
    body.nUserID = pApp->GetUserID();
    body.nChairNO = pApp->GetChairNO();
    SendDirect(GR_READY_TIMEOUT, &body, sizeof(body));
    return TRUE;
}

void CVkBrConnection::SendDirect(DWORD dwRequestId, void* pBody, DWORD nLength)
{
    std::string strError;
    DWORD dwCode = 0;
    BYTE* pReply = nullptr;
    // Nothing waits for these: what comes of them arrives as notifications, and a lost one
    // leaves nothing here to undo.
    static_cast<void>(ProcessRequest(strError, dwRequestId, &nLength, pBody, &dwCode, &pReply, 0));
    FreeReply(pReply);
}
