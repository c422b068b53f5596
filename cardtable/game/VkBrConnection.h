#pragma once
// CVkBrConnection: the game's connection; it adds the card check request.

#include "cardtable/cardgame/CardGameConnection.h"

class CVkBrConnection : public CCardGameConnection {
public:
    using CCardGameConnection::CCardGameConnection;

    // GR_CHECK_CARDS straight to the server, without waiting; TRUE as every such call.
    BOOL RequestCardCheck();
    // GR_READY_TIMEOUT straight to the server, without waiting: the ready clock ran out.
    BOOL RequestReadyTimeout();

private:
    // A request that goes out without the relay and without waiting; its result is not used.
    void SendDirect(DWORD dwRequestId, void* pBody, DWORD nLength);
};
