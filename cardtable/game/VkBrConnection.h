#pragma once
// CVkBrConnection: the game's connection; it adds the card check request.

#include "cardtable/cardgame/CardGameConnection.h"

class CVkBrConnection : public CCardGameConnection {
public:
    using CCardGameConnection::CCardGameConnection;

    // GR_CHECK_CARDS straight to the server, without waiting; TRUE as every such call.
    BOOL RequestCardCheck();
};
