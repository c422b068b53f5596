/*
 * Turns the card layer's notifications into typed records and passes them to the card table's
 * view. DispatchNotify looks the id up in a fixed table, checks the body against the row's minimum
 * size and calls the row's handler; ids without a row go to the framework's dispatcher. Most
 * handlers only forward to the view and do nothing when there is none, while those for a started
 * player and for the start of throwing update the game data first. Dispatching belongs to the UI
 * thread.
 */
#include "cardtable/cardgame/CardGameNotify.h"

#include <algorithm>
#include <cstring>

#include "cardtable/cardgame/CardGameApp.h"
#include "cardtable/cardgame/CardTableView.h"
#include "cardtable/protocol/CardLayerIds.h"
#include "framework/notify/NotifyBody.h"
#include "framework/scene/GameData.h"
#include "platform/win/ThreadRole.h"
#include "rules/GameTable.h"

// Each row reads its body into the record its handler takes.
const CCardGameNotify::CardNotifyEntry CCardGameNotify::kCardNotifyTable[] = {
    {NOTIFY_PLAYER_STARTED, 16, [](CCardGameNotify& sink, const BYTE* p, int n) { sink.OnPlayerStarted(p, n); }},
    {NOTIFY_PLAYER_OFFLINE, 4,
     [](CCardGameNotify& sink, const BYTE* p, int n) {
         sink.OnPlayerOffline(BodyRecord<PlayerOfflineNotice>(p, n).nUserID);
     }},
    {NOTIFY_TABLE_IDLE, 0, [](CCardGameNotify& sink, const BYTE*, int) { sink.OnTableIdle(); }},
    {NOTIFY_TURN_AFTER_CHAIR, static_cast<int>(sizeof(TurnAfterChairNotice)),
     [](CCardGameNotify& sink, const BYTE* p, int n) {
         sink.OnTurnAfterChair(BodyRecord<TurnAfterChairNotice>(p, n).nChair);
     }},
    {NOTIFY_THROWING_STARTED, 0, [](CCardGameNotify& sink, const BYTE*, int) { sink.OnThrowingStarted(); }},
    {NOTIFY_CARDS_THROWN, 0,
     [](CCardGameNotify& sink, const BYTE* p, int n) { sink.OnCardsThrown(ReadCardsThrow(p, n)); }},
    {NOTIFY_PLAYER_PASSED, static_cast<int>(sizeof(CardsPass)),
     [](CCardGameNotify& sink, const BYTE* p, int n) { sink.OnPlayerPassed(BodyRecord<CardsPass>(p, n)); }},
    {NOTIFY_RELAYED, static_cast<int>(sizeof(RelayHead)),
     [](CCardGameNotify& sink, const BYTE* p, int n) {
         // The row's minimum only guarantees the head, so the inner length the head claims is
         // checked here before anything reads the inner body. The handler gets that claimed
         // length, and bytes beyond it are ignored.
         RelayHead head{};
         if (!ReadRelayHead(p, n, head)) {
             sink.RefuseNotify(NOTIFY_RELAYED, p, n);
             return;
         }
         sink.OnRelayedCardNotify(head, p + sizeof(RelayHead), head.nInnerLength);
     }},
    {NOTIFY_SEE_CARDS_ASKED, 4, [](CCardGameNotify& sink, const BYTE* p, int n) { sink.OnSeeCardsRequest(p, n); }},
    {NOTIFY_SEE_CARDS_ANSWERED, static_cast<int>(offsetof(SeeCardsAnswer, bAllow) + 4),
     [](CCardGameNotify& sink, const BYTE* p, int n) { sink.OnSeeCardsReply(BodyRecord<SeeCardsAnswer>(p, n)); }},
    {NOTIFY_WATCHED_CARDS, static_cast<int>(sizeof(WatchedCardsNotice)),
     [](CCardGameNotify& sink, const BYTE* p, int n) {
         sink.OnShowWatchedCards(BodyRecord<WatchedCardsNotice>(p, n));
     }},
};

std::span<const CCardGameNotify::CardNotifyEntry> CCardGameNotify::GetCardNotifyTable() { return kCardNotifyTable; }

// Null means that the id is not the card layer's and belongs to the framework.
const CCardGameNotify::CardNotifyEntry* CCardGameNotify::FindCardNotify(DWORD dwNotifyId)
{
    for (const CardNotifyEntry& entry : kCardNotifyTable)
        if (entry.dwId == dwNotifyId)
            return &entry;
    return nullptr;
}

// The size test comes first, so the subtraction below cannot go negative. With 10 bytes behind the
// head, an inner length of 10 or less is accepted, while 11 or -1 is refused. On that second
// refusal head has already been filled, so callers must go by the result.
BOOL CCardGameNotify::ReadRelayHead(const BYTE* pBody, int nLen, RelayHead& head)
{
    if (!pBody || nLen < static_cast<int>(sizeof(RelayHead)))
        return FALSE;
    std::memcpy(&head, pBody, sizeof(head));
    return head.nInnerLength >= 0 && head.nInnerLength <= nLen - static_cast<int>(sizeof(RelayHead));
}

// Accepts a body of any length, which is why the row for thrown cards has a minimum of 0. Card ids
// the body does not reach stay -1 rather than 0, a longer body is cut at the record's size, and a
// null or empty one gives a zero head with all ids -1.
CardsThrow CCardGameNotify::ReadCardsThrow(const BYTE* pBody, int nLen)
{
    CardsThrow record{};
    std::fill(std::begin(record.Unite.nCardIDs), std::end(record.Unite.nCardIDs), -1);
    if (pBody && nLen > 0)
        std::memcpy(&record, pBody, std::min(static_cast<size_t>(nLen), sizeof(record)));
    return record;
}

CCardGameApp* CCardGameNotify::GetCardApp() { return CCardGameApp::Current(); }

// Null when no application runs or its view is not a card table, so each handler tests the result
// before use.
CCardTableView* CCardGameNotify::GetTableView()
{
    CGameApp* pApp = CGameApp::Current();
    return pApp ? dynamic_cast<CCardTableView*>(pApp->GetGameView()) : nullptr;
}

// The inner id is written after the framework's own note, so that it is what remains in dwZero. A
// relay whose head does not pass ReadRelayHead keeps the framework's entry.
void CCardGameNotify::NoteDispatched(DWORD dwNotifyId, const BYTE* pBody, int nLen)
{
    CGameNotify::NoteDispatched(dwNotifyId, pBody, nLen);
    RelayHead head{};
    if (dwNotifyId == NOTIFY_RELAYED && ReadRelayHead(pBody, nLen, head))
        LastNotify().dwZero = static_cast<uint32_t>(head.nInnerID);
}

void CCardGameNotify::DispatchNotify(DWORD dwNotifyId, const BYTE* pBody, int nLen)
{
    CHECK_THREAD_ROLE(Ui);
    const CardNotifyEntry* pEntry = FindCardNotify(dwNotifyId);
    if (!pEntry) {
        CGameNotify::DispatchNotify(dwNotifyId, pBody, nLen);
        return;
    }
    // Past this test, handlers with a minimum above 0 have a body of at least that size. Rows with
    // a minimum of 0 may still get a null pointer: two of them ignore the body, and ReadCardsThrow
    // checks it itself. A new row that reads its body without such a check needs a real minimum.
    if (nLen < pEntry->nMinSize || (pEntry->nMinSize > 0 && !pBody)) {
        RefuseNotify(dwNotifyId, pBody, nLen);
        return;
    }
    pEntry->pHandler(*this, pBody, nLen);
}

// The game data changes before the view is told, so a view that reads the data in its handler
// finds the chair already marked. Each half works without the other: a missing view does not keep
// the data from being updated.
void CCardGameNotify::OnPlayerStarted(const BYTE* pBody, int nLen)
{
    if (CGameApp* pApp = CGameApp::Current())
        if (CGameData* pData = pApp->GetGameData())
            pData->SetChairReady(pBody, nLen);
    if (CCardTableView* pView = GetTableView())
        pView->OnPlayerStarted(BodyRecord<RequestHead>(pBody, nLen).nChairNo);
}

void CCardGameNotify::OnRelayedCardNotify(const RelayHead& head, const BYTE* pInner, int nInnerLen)
{
    if (CCardTableView* pView = GetTableView())
        pView->RouteCardNotify(head, pInner, nInnerLen);
}

void CCardGameNotify::OnPlayerOffline(int nUserID)
{
    if (CCardTableView* pView = GetTableView())
        pView->OnPlayerOffline(nUserID);
}

// The request is dropped without an answer when the application rejects such requests or when the
// watcher's field 164 is not zero. The null test must stay first, as the other two go through
// pApp. The view also gets the raw body besides the watcher's id.
void CCardGameNotify::OnSeeCardsRequest(const BYTE* pBody, int nLen)
{
    CCardGameApp* pApp = GetCardApp();
    const int nWatcherID = BodyRecord<SeeCardsAsk>(pBody, nLen).nWatcherID;
    if (!pApp || pApp->IsRejectKanPaiAsk() || pApp->GetUserField164(nWatcherID) != 0)
        return;
    if (CCardTableView* pView = GetTableView())
        pView->ShowSeeCardsRequest(nWatcherID, pBody, nLen);
}

void CCardGameNotify::OnSeeCardsReply(const SeeCardsAnswer& answer)
{
    if (CCardTableView* pView = GetTableView())
        pView->OnSeeCardsReply(answer);
}

void CCardGameNotify::OnShowWatchedCards(const WatchedCardsNotice& notice)
{
    if (CCardTableView* pView = GetTableView())
        pView->OnShowWatchedCards(notice);
}

void CCardGameNotify::OnPlayerPassed(const CardsPass& record)
{
    if (CCardTableView* pView = GetTableView())
        pView->OnPlayerPassed(record);
}

void CCardGameNotify::OnCardsThrown(const CardsThrow& record)
{
    if (CCardTableView* pView = GetTableView())
        pView->OnCardsThrown(record);
}

void CCardGameNotify::OnTurnAfterChair(int nChair)
{
    if (CCardTableView* pView = GetTableView())
        pView->OnTurnAfterChair(nChair);
}

// Both status bits are set in one call and before the view hears of it, so the view does not meet
// the old status.
void CCardGameNotify::OnThrowingStarted()
{
    if (CGameApp* pApp = CGameApp::Current())
        if (CGameData* pData = pApp->GetGameData())
            pData->SetTableStatus(TS_PLAYING | TS_WAITING_THROW);
    if (CCardTableView* pView = GetTableView())
        pView->OnThrowingStarted();
}

// Ignored while a game is running, so a notification that arrives then leaves the ready marks as
// they are.
void CCardGameNotify::OnTableIdle()
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp || pApp->IsGameRunning())
        return;
    if (CCardTableView* pView = GetTableView())
        pView->HideReadyMarks();
}
