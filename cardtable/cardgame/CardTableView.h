#pragma once
// CCardTableView: the card layer's table view, the "MainGame" object. Here it is the set of
// operations the notification routing calls; the table itself is built on them later.

#include "cardtable/protocol/GameRecords.h"
#include "framework/scene/GameView.h"
#include "rules/CardRecords.h"

class CCardTableView : public CGameView {
public:
    virtual void OnPlayerStarted(int nChair);
    virtual void OnPlayerOffline(int nUserID);
    virtual void HideReadyMarks();
    // The clock goes to the chair before the one in word 1.
    virtual void OnTurnAfterChair(int nChair);
    virtual void OnThrowingStarted();
    virtual void OnCardsThrown(const CardsThrow& record);
    virtual void OnPlayerPassed(const CardsPass& record);
    // A relayed card-layer notice whose inner body lies inside the notification.
    virtual void RouteCardNotify(const RelayHead& head, const BYTE* pInner, int nInnerLen);
    virtual void ShowSeeCardsRequest(int nWatcherID, const BYTE* pBody, int nLen);
    virtual void OnSeeCardsReply(const SeeCardsAnswer& answer);
    virtual void OnShowWatchedCards(const WatchedCardsNotice& notice);
    virtual void ResetCards();
    virtual void RefreshBoards();
    virtual void ShowGameHeader();
};
