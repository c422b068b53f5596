#pragma once
// CCardGameNotify: the card layer's notification sink. It routes the card layer's
// notifications to the table view; a body shorter than what its handler reads is refused
// as the framework refuses its own. Other ids go to the framework's sink.

#include <span>

#include "cardtable/protocol/GameRecords.h"
#include "framework/notify/GameNotify.h"
#include "rules/CardRecords.h"

class CCardTableView;
class CCardGameApp;

class CCardGameNotify : public CGameNotify {
public:
    void DispatchNotify(DWORD dwNotifyId, const BYTE* pBody, int nLen) override;
    // For 229500 the record keeps the inner id too.
    void NoteDispatched(DWORD dwNotifyId, const BYTE* pBody, int nLen) override;

    virtual void OnPlayerStarted(const BYTE* pBody, int nLen);
    virtual void OnRelayedCardNotify(const RelayHead& head, const BYTE* pInner, int nInnerLen);
    virtual void OnPlayerOffline(int nUserID);
    virtual void OnSeeCardsRequest(const BYTE* pBody, int nLen);
    virtual void OnSeeCardsReply(const SeeCardsAnswer& answer);
    virtual void OnShowWatchedCards(const WatchedCardsNotice& notice);
    virtual void OnPlayerPassed(const CardsPass& record);
    virtual void OnCardsThrown(const CardsThrow& record);
    virtual void OnTurnAfterChair(int nChair);
    virtual void OnThrowingStarted();
    virtual void OnTableIdle();

    // One notification of the card layer: its id, the smallest body its handler reads, and the
    // handler, which reads the body into the record its operation takes.
    struct CardNotifyEntry {
        DWORD dwId;
        int nMinSize;
        void (*pHandler)(CCardGameNotify& sink, const BYTE* pBody, int nLen);
    };
    // Every notification of the card layer, one row each.
    static std::span<const CardNotifyEntry> GetCardNotifyTable();
    // The relay head of a 229500 body whose inner body lies inside it; FALSE otherwise.
    static BOOL ReadRelayHead(const BYTE* pBody, int nLen, RelayHead& head);
    // A thrown-cards body in a prepared record: zero words, card ids -1, cut at 320 bytes.
    static CardsThrow ReadCardsThrow(const BYTE* pBody, int nLen);

protected:
    static CCardGameApp* GetCardApp();
    // The main game view, or null before the scene has made it.
    static CCardTableView* GetTableView();

private:
    static const CardNotifyEntry kCardNotifyTable[];
    // The row of the id, or null.
    static const CardNotifyEntry* FindCardNotify(DWORD dwNotifyId);
};
