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
    std::string strError;
    DWORD nLength = sizeof(body);
    DWORD dwCode = 0;
    BYTE* pReply = nullptr;
    ProcessRequest(strError, GR_CHECK_CARDS, &nLength, &body, &dwCode, &pReply, 0);
    FreeReply(pReply);
    return TRUE;
}
