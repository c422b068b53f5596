#pragma once
// The table of the stand-in game server: the sessions of its connections and the answer to
// every request of the framework. A session is made by the enter request (or the match
// login) of a user of room.ini; from then on its user and chair are the ones every request
// acts for, whatever a body names. Everything goes out through an IServerLink; nothing here
// touches a socket, so the fuzzer drives it directly.

#include "framework/protocol/RequestBodies.h"
#include "rules/TableInfo.h"
#include "standins/gameserver/GameServerSettings.h"
#include "standins/gameserver/LeaveRequests.h"
#include "standins/gameserver/MatchRoom.h"
#include "standins/gameserver/ProtectionCheck.h"
#include "standins/gameserver/RequestRate.h"
#include "standins/gameserver/RoundLink.h"
#include "standins/gameserver/ServerLink.h"
#include "standins/gameserver/TableRound.h"
#include "standins/gameserver/TableStores.h"
#include "standins/room/RoomIni.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class CTableServer : private IRoundLink {
public:
    using Clock = std::function<uint64_t()>; // milliseconds
    using Logger = std::function<void(const std::string&)>;

    // The seated players play with the standing the stores (loaded) hold; room.ini's seeds
    // the players they do not know, which is written at once. Every change is written again.
    CTableServer(const RoomConfig& room, const GameServerSettings& settings, CTableStores& stores, IServerLink& link,
                 Clock clock, Logger log);

    // One request of a connection; the body is nLength bytes (null when 0).
    void Handle(uint32_t nConn, const NetMsgHeader& header, uint32_t nId, const uint8_t* pBody, uint32_t nLength);
    // The connection is gone: its session, if any, leaves the table.
    void OnClosed(uint32_t nConn);
    // The table's clock: the round's waits, robots and time-outs, the match's timeline, and
    // the stores' next try while a change waits to be written.
    void OnTick(uint64_t nNowMs);
    // When OnTick next has work; UINT64_MAX when nothing is due (an idle table).
    uint64_t NextDeadline() const;

    //---- Test controls ----
    void SetPlaying(bool bPlaying);
    bool HoldRobotReady(int32_t chair) { return m_round.HoldRobotReady(chair); }
    // The next 201125 of a session is refused with the code (210085 carries the seconds).
    void RefuseNextLeave(uint32_t nCode, int32_t nSeconds);
    // The next 200043 of a session is refused with the code, as a failing server would.
    void RefuseNextProtectionQuery(uint32_t nCode);
    // false when no session sits on (or, for a watcher, watches) the chair.
    bool PushToChair(int32_t nChair, uint32_t nId, const std::string& body);
    // The table info the player of the chair would get on entering now, pushed to him as a
    // resync; false when nobody sits on the chair.
    bool PushTableInfo(int32_t nChair);
    // The connection of the chair's seated player; 0 when none.
    uint32_t ConnectionOf(int32_t nChair) const;

private:
    struct Session {
        const RoomUser* pUser = nullptr;
        int32_t nChair = 0;
        bool bWatcher = false;
        int32_t nMix = 0;
        bool bMixIssued = false;
    };
    // How often a connection may chat and ask to see cards.
    struct Rates {
        CRequestRate chat{10, 2};
        CRequestRate seeCards{5, 1};
    };
    struct Request {
        uint32_t nConn;
        const NetMsgHeader& header;
        uint32_t nId;
        const uint8_t* pBody;
        uint32_t nLength;
    };

    //---- Sessions and the table (TableServer.cpp) ----
    // false for a chat line or see-cards ask past the connection's rate: it is dropped.
    bool Admitted(uint32_t nConn, uint32_t nId);
    void Enter(const Request& r, const Session* pOld);
    void Leave(uint32_t nConn, bool bConsent, const char* pszWhy);
    void Chat(const Request& r, Session& s);
    void CallPlayer(const Request& r, Session& s);
    void LeaveGame(const Request& r);
    void SilverCheck(const Request& r, Session& s);
    void MatchRequest(const Request& r);
    void SendScores();
    TableInfo MaskedTableInfo(const Session& s);
    PlayerInfo MakePlayerInfo(const Session& s) const;
    PlayerInfo SeatInfo(int32_t chair) const override;
    void FillHead(RequestHead& head, const Session& s) const;

    //---- Leave requests of a running round (TableLeave.cpp) ----
    void LeaveWithReason(const Request& r, Session& s);
    void AnswerLeave(const Request& r, Session& s);
    // The robots' answers that are due; none outlives the round.
    void AnswerForRobots(uint64_t nNowMs);
    // An answer of a player or a robot (pszBy for the log); false when the asker has no open request.
    bool TakeLeaveAnswer(int32_t nAnswerer, int32_t nAsker, bool bAgree, const char* pszBy);
    // The players whose agreement a request of the asker needs: the other seated ones who
    // answer, the robots and the players with a client.
    std::set<int32_t> LeaveVoters(int32_t nAsker) const;

    //---- Silver and the safe box (TableSilver.cpp) ----
    bool HandleSilver(const Request& r, Session& s);
    void QuerySafeBox(const Request& r, Session& s);
    void QueryProtection(const Request& r, Session& s);
    void SaveToSafeBox(const Request& r, Session& s);
    void TakeFromSafeBox(const Request& r, Session& s);
    bool CheckProtection(Session& s, int32_t nAnswer);
    // The transfer of the entry made and written, or at least journalled; false (nothing
    // changed) when it could not be.
    bool CommitTransfer(const TransferEntry& entry);
    void NotifySilver(const Session& s, int32_t nKind, int32_t nAmount);

    //---- The players' standing (TableStandings.cpp) ----
    void SeedStandings();
    // After a round's end (its result; null: a leave ended it): the players' silver, score and
    // level, and the round won, lost or drawn by each chair that played it, counted as the
    // clients count it.
    void RoundOver(const GameResult* pResult);
    // The chair's player's standing: the store's, with the silver, score and level the table holds.
    UserStanding StandingOf(int32_t nChair) const;
    // Writes the standings; one that cannot be written waits, and the table is told.
    void SaveStandings();
    // A change waits to be written: the table is told, and it is tried again each while.
    void StoresWait(const std::string& why);
    void RetryStores(uint64_t nNowMs);
    // A system line (60031) to every session of the table.
    void TellTable(const char* pszText);
    bool MayStartRound() const override { return !m_stores.Unsaved(); }

    //---- The round's view of the sessions ----
    std::vector<RoundPeer> Peers() const override;
    void Say(const std::string& line) override;
    RoundPeer PeerOf(uint32_t nConn, const Session& s) const;
    bool IsRunning() const { return m_bPlaying || m_round.IsRunning(); }
    // The silver in the game of the session's player (0 for a watcher), kept by the round's table.
    int32_t SilverOf(const Session& s) const;

    //---- Sending ----
    void Reply(const Request& r, uint32_t nCode, const void* pBody = nullptr, uint32_t nLength = 0);
    void Refuse(const Request& r, uint32_t nCode, const char* pszWhy);
    void Notify(uint32_t nConn, uint32_t nId, const void* pBody, uint32_t nLength) override;
    // To every session of the table but nExcept (0: none); players only when bPlayersOnly.
    void NotifyTable(uint32_t nId, const void* pBody, uint32_t nLength, uint32_t nExcept, bool bPlayersOnly = false);
    void Log(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
    std::string ChairText(uint32_t nConn) const;

    const RoomConfig& m_room;
    const GameServerSettings& m_settings;
    CTableStores& m_stores;
    uint64_t m_nRetryAtMs = 0; // the stores' next try while a change waits
    IServerLink& m_link;
    Clock m_clock;
    Logger m_log;
    CProtectionLock m_lock;
    std::map<uint32_t, Session> m_sessions; // by connection
    std::map<uint32_t, Rates> m_rates;      // by connection
    CLeaveRequests m_leaves;
    TableInfo m_tableInfo;
    bool m_bPlaying = false;
    uint32_t m_nRefuseLeave = 0;
    int32_t m_nRefuseSeconds = 0;
    uint32_t m_nRefuseProtection = 0;
    CMatchRoom m_match;
    CTableRound m_round; // last: it asks the sessions from its construction on
};
