#pragma once
// CGameNotify: the notification sink. The frame window hands it every notification of the
// game server on the UI thread, under the engine's lock; DispatchNotify calls the handler of
// the id through its slot, so that the layers above replace single handlers and pass the
// ids they do not handle down to this dispatch. Every handler gets the body and its length;
// a body shorter than its id's minimum never reaches a handler: it is refused, logged and
// reported to the server (201162). Events to the scene carry the body's length in their
// second word, so that no receiver reads a text past the body's end.

#include <span>

#include "framework/app/NotifySink.h"
#include "framework/protocol/RequestBodies.h"
#include "platform/win/Types.h"

class CGameNotify : public CNotifySink {
public:
    CGameNotify() = default;
    ~CGameNotify() override = default;

    //---- Slots, in order (the first three are CNotifySink's) ----

    void DispatchNotify(DWORD dwNotifyId, const BYTE* pBody, int nLen) override;
    void OnCallPlayer(const BYTE* pBody, int nLen) override;
    void NoteDispatched(DWORD dwNotifyId, const BYTE* pBody, int nLen) override;
    virtual void OnAdvertPage(const BYTE* pBody, int nLen);
    virtual void OnChatMessage(const BYTE* pBody, int nLen);
    virtual void OnUserScores(const BYTE* pBody, int nLen);
    virtual void OnPlayerLeave(const BYTE* pBody, int nLen);
    virtual void OnLeaveRequest(const BYTE* pBody, int nLen);
    virtual void OnLeaveAnswer(const BYTE* pBody, int nLen);
    virtual void OnForwardToHall(const BYTE* pBody, int nLen);
    virtual void OnLookOnLeave(const BYTE* pBody, int nLen);
    virtual void OnTableEndNoSeat(const BYTE* pBody, int nLen);
    virtual void OnTableEndNoSilver(const BYTE* pBody, int nLen);
    virtual void OnTableEndNoScore(const BYTE* pBody, int nLen);
    virtual void OnTableEndScoreLimit(const BYTE* pBody, int nLen);
    virtual void OnTableEndUserBouts(const BYTE* pBody, int nLen);
    virtual void OnTableEndTableBouts(const BYTE* pBody, int nLen);
    virtual void OnTableEndClosedHours(const BYTE* pBody, int nLen);
    virtual void OnTableEndText(const BYTE* pBody, int nLen);
    virtual void OnPlayerStatus(const BYTE* pBody, int nLen);
    virtual void OnMatchOver(const BYTE* pBody, int nLen);
    virtual void OnIdleRounds(const BYTE* pBody, int nLen);
    virtual void OnAmuletSkill(const BYTE* pBody, int nLen);
    virtual void OnPlayerNames(const BYTE* pBody, int nLen);
    virtual void OnViewNotice(const BYTE* pBody, int nLen);
    virtual void OnPlayerEnter(const BYTE* pBody, int nLen);
    virtual void OnPlayerExit(const BYTE* pBody, int nLen);
    virtual void OnRandomTable(const BYTE* pBody, int nLen);
    // The game's start data after the players of 211028; empty here.
    virtual void OnGameStartData(const BYTE* pData, int nLen);
    virtual void OnEliminationRound(const BYTE* pBody, int nLen);
    virtual void OnMatchTable(const BYTE* pBody, int nLen);
    virtual void OnServerMessage(const BYTE* pBody, int nLen);
    virtual void OnMatchBegin(const BYTE* pBody, int nLen);
    virtual void OnPromotion(const BYTE* pBody, int nLen);
    virtual void OnPinnedDetail(const BYTE* pBody, int nLen);
    virtual void OnMatchRanking(const BYTE* pBody, int nLen);
    virtual void OnMatchResult(const BYTE* pBody, int nLen);
    virtual void OnOutQuotaFull(const BYTE* pBody, int nLen);
    virtual void OnGameTimeout();
    virtual void OnMatchSystemCancel(const BYTE* pBody, int nLen);
    virtual void OnMatchNotify211202(const BYTE* pBody, int nLen);
    virtual void OnSignUpSucceeded(const BYTE* pBody, int nLen);
    virtual void OnGiveUpSucceeded(const BYTE* pBody, int nLen);
    virtual void OnSignUpFailed(const BYTE* pBody, int nLen);
    virtual void OnGiveUpFailed(const BYTE* pBody, int nLen);
    virtual void OnSignUpCount(const BYTE* pBody, int nLen);
    virtual void OnMatchNoticeText(const BYTE* pBody, int nLen);
    virtual void OnRoundResult(const BYTE* pBody, int nLen);
    virtual void OnSilverChanged(const BYTE* pBody, int nLen);
    virtual void OnScoreChanged(const BYTE* pBody, int nLen);
    virtual void OnRechargeNotice(const BYTE* pBody, int nLen);
    virtual void OnRechargeNoticeEx(const BYTE* pBody, int nLen);
    virtual void OnTableChanged(const BYTE* pBody, int nLen);
    virtual void OnCharacterChanged(const BYTE* pBody, int nLen);
    virtual void OnWatchPermission(const BYTE* pBody, int nLen);
    virtual void OnLotteryState(const BYTE* pBody, int nLen);
    virtual void OnLotteryCount(const BYTE* pBody, int nLen);
    virtual void OnLotteryResult(const BYTE* pBody, int nLen);
    virtual void OnLotteryBroadcast(const BYTE* pBody, int nLen);
    virtual void OnServerNotice(const BYTE* pBody, int nLen);
    virtual void OnTaskAwardFailed(const BYTE* pBody, int nLen);

    const LastNotifyRecord& GetLastNotify() const override { return m_last; }
    // One notification this sink handles: its id, its smallest body (every field its handler
    // reads and every field the operations it hands the body to read; a text at the end needs
    // no byte of its own: it runs to the end) and its slot.
    struct NotifyEntry {
        DWORD dwId;
        int nMinSize;
        void (CGameNotify::*pHandler)(const BYTE* pBody, int nLen);
    };
    // Every notification this sink handles, one row each.
    static std::span<const NotifyEntry> GetNotifyTable();
    // The smallest body a handler of the id accepts; -1 for an id this sink does not handle.
    static int GetMinBodySize(DWORD dwNotifyId, int nChairCount);

protected:
    // A body that a handler cannot read: a log line and one report to the server.
    void RefuseNotify(DWORD dwNotifyId, const BYTE* pBody, int nLen);
    // For the layers above that keep more of the last notification.
    LastNotifyRecord& LastNotify() { return m_last; }

private:
    static const NotifyEntry kNotifyTable[];
    // The row of the id, or null.
    static const NotifyEntry* FindNotify(DWORD dwNotifyId);
    // The table's form of OnGameTimeout, which takes no body.
    void OnGameTimeoutBody(const BYTE*, int) { OnGameTimeout(); }
    // An exit box of a closed table with the name of the user in word 0.
    void ShowTableEndBox(const BYTE* pBody, LPCSTR lpszFormat, int nSeconds);

    LastNotifyRecord m_last{};
};
