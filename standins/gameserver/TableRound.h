#pragma once
// The rounds played at the table: ready marks, the deal, buying three, the tribute, calling an
// ally or yielding, open or dark play, the hand check, throws and passes, time-outs and the
// end with its result. Human chairs are played by their clients, robot chairs (and absent or
// timed-out players) by the server with the rules' robot. Every rule is the rules library's;
// this class only orders the steps, keeps the waits and tells the clients.

#include "cardtable/protocol/GameRecords.h"
#include "rules/RoundDriver.h"
#include "standins/gameserver/GameServerSettings.h"
#include "standins/gameserver/RoundLink.h"
#include "standins/room/RoomIni.h"
#include "standins/room/StandingStore.h"

#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <string>

class CTableRound {
public:
    using Answer = std::function<void(uint32_t nCode)>; // the reply to the request, sent at once
    using Clock = std::function<uint64_t()>;            // milliseconds
    // A round's end: its result, or null when a leave ended it (the leaver's penalty is paid).
    using RoundOver = std::function<void(const GameResult* pResult)>;

    // The pace of a running round's clocks: its waits are counted in ticks of this many ms.
    static constexpr uint64_t TICK_MS = 50;

    CTableRound(const RoomConfig& room, const GameServerSettings& settings, IRoundLink& link, Clock clock);

    // The round's requests (IsRoundRequest); answer is called once, before anything the
    // request makes the server send.
    static bool IsRoundRequest(uint32_t nId);
    void Handle(const RoundPeer& from, uint32_t nId, const uint8_t* pBody, uint32_t nLength, const Answer& answer);
    void OnTick(uint64_t nNowMs);
    // When OnTick next has work: the next tick while a round runs, the start of the next round
    // once every chair is ready; UINT64_MAX while the table waits for its players.
    uint64_t NextDeadline() const;
    // A seated player's connection went away: the server plays the chair for the round, or in a
    // room where a leave ends the round, the round ends (a penalty for him unless bConsent).
    void OnDropped(const RoundPeer& peer, bool bConsent);
    // A seated player's chat line, sent as the card table's table message.
    void Chat(const RoundPeer& from, const char* pszText);

    // In a match room the match starts the rounds, not the ready marks; false when no round
    // could start (one runs, or the table is not full).
    bool StartMatchRound();
    // Told at the end of each round, after its result or the leave's notice went out.
    void SetRoundOver(RoundOver onOver) { m_onOver = std::move(onOver); }

    bool IsRunning() const { return m_phase != PH_IDLE; }
    // The seated player of the chair (null when the chair is empty): its silver is the one
    // count that the rounds and the safe box change alike, its score the one the rounds change.
    const CGamePlayer* PlayerAt(int32_t chair) const { return m_table.GetPlayerAt(chair); }
    // The chair's player's silver, score and level as the stores hold them (the start, a
    // transfer): between rounds only (a round plays with the silver it started with); false
    // otherwise.
    bool SetStanding(int32_t chair, const UserStanding& standing);
    // The base silver a round started now would play for, from the seated players' silver.
    int32_t NextBaseSilver() { return m_table.GetBaseDeposit(m_settings.nSilverMultiplier); }
    bool IsReady(int32_t chair) const { return chair >= 0 && chair < VKBR_CHAIRS && m_bReady[chair]; }
    // The robot on the chair stays unready after rounds from now on (a player slow to ready); false
    // when no robot sits there.
    bool HoldRobotReady(int32_t chair);
    // The table info as the peer may see it (a watcher sees no hand).
    void FillTableInfo(const RoundPeer& peer, TableInfo& info);

private:
    enum Phase { PH_IDLE, PH_BUY_ASK, PH_BUY_SHOW, PH_TRIBUTE, PH_CALL, PH_OPEN, PH_CHECK, PH_THROW };

    //---- Start, phases and end (TableRound.cpp) ----
    void Step();
    void Ready(const RoundPeer& from);
    void MarkReady(int32_t chair);
    // Every chair is ready (or, before an arranged table's first round, seated).
    bool AllReady() const;
    // After a round, the robots that are not held ready again (none in a match room).
    void ReadyRobots();
    void StartRound();
    void EnterPhase(Phase phase, DWORD dwStatus);
    void AfterBuyThree();
    void EndRound();
    void EndAllYielded();
    void EndByLeave(const RoundPeer& peer, bool bForced);
    void SendResult(VkBrGameResult& result);
    bool AllClientsAcked() const;
    void Ack(const RoundPeer& from, Phase phase);

    //---- Calling and open or dark (RoundCalling.cpp) ----
    void AskToCall(int32_t chair, uint64_t nAtMs);
    void StepCall();
    void OnCallRequest(const RoundPeer& from, const CallRecord& call, const Answer& answer);
    // bRequest: the chair's client decided (for the log's "by=").
    void Yield(int32_t chair, bool bRequest);
    bool Call(int32_t chair, const int32_t* pShown, int32_t nShown, bool bRequest);
    void RobotCall(int32_t chair);
    void StepOpen();
    void OnOpenRequest(const RoundPeer& from, const OpenPlayRecord& open, const Answer& answer);
    void ApplyOpenChoice(int32_t nChoice, bool bRequest); // bRequest as for Yield

    //---- Throwing (RoundThrowing.cpp) ----
    void StepThrow();
    void OnThrowRequest(const RoundPeer& from, const uint8_t* pBody, uint32_t nLength, const Answer& answer);
    void OnPassRequest(const RoundPeer& from, const uint8_t* pBody, uint32_t nLength, const Answer& answer);
    // Applied and told to the table; a client's request is answered first.
    bool ApplyThrow(CardsThrow& t, const Answer* pAnswer);
    bool ApplyPass(CardsPass& pass, const Answer* pAnswer);
    // After a throw or pass whose next chair is not the actor's next in play order (the chairs
    // between are out), 221165 moves the clocks on to it.
    void TellTurnPassedOn(int32_t actor, int32_t next);
    void PlayForChair(int32_t chair);
    void CheckCards(const RoundPeer& from);

    //---- Seats: who plays a chair, trustee marks, watching (RoundSeats.cpp) ----
    bool HasClient(int32_t chair) const;
    // Robots and chairs without a connected client; the server plays them after its think
    // time. A connected chair is played by the server only when its turn's time is out.
    bool ServerPlays(int32_t chair) const;
    void SetAway(int32_t chair, bool bAway);
    // The chair's player decided himself: the server's trustee of the chair ends. A throw his
    // client marks as its trustee's does not end it, nor does a pass, which does not say.
    void ClientActs(int32_t chair);
    // Who made a throw or pass, for the log: "client" (its request), "robot" or "trustee".
    const char* PlayedBy(int32_t chair, bool bRequest) const;
    // A card-layer notice {chair} relayed in 229500 to every client, the chair's own one too
    // unless bOthersOnly.
    void SendRelayed(uint32_t nInnerId, int32_t chair, bool bOthersOnly);
    void Voice(const RoundPeer& from, const uint8_t* pBody, uint32_t nLength, const Answer& answer);
    void SeeCardsAsked(const RoundPeer& from, const Answer& answer);
    void SeeCardsAnswered(const RoundPeer& from, const uint8_t* pBody, uint32_t nLength, const Answer& answer);
    void Relay(const RoundPeer& from, const uint8_t* pBody, uint32_t nLength, const Answer& answer);

    //---- Sending ----
    void NotifyAll(uint32_t nId, const void* pBody, uint32_t nLength, uint32_t nExceptConn = 0);
    void NotifyChair(int32_t chair, uint32_t nId, const void* pBody, uint32_t nLength);
    void Log(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
    // A new decision begins: the think time of the server's play for it.
    void DrawThinkTime();
    uint64_t RobotDelay() const { return m_nThinkMs; }

    const RoomConfig& m_room;
    const GameServerSettings& m_settings;
    IRoundLink& m_link;
    Clock m_clock;
    CVkBrTable m_table;
    CRoundDriver m_driver{m_table};
    LevelTitleMap m_titles; // the room's level names, for the results' level titles
    RoundOver m_onOver;
    uint64_t m_nNowMs = 0;
    uint64_t m_nTickedMs = 0; // the last OnTick
    Phase m_phase = PH_IDLE;
    uint64_t m_nPhaseMs = 0;     // when the phase began
    uint64_t m_nArrangeAtMs = 0; // an arranged table's round starts then (0: not being arranged)
    bool m_bArranged = false;    // a round has been started
    bool m_bStartHeld = false;   // a start waited for the last result to be written (logged once)
    std::set<uint32_t> m_acks;   // connections that acknowledged the current step
    bool m_bReady[VKBR_CHAIRS] = {};
    bool m_bHeld[VKBR_CHAIRS] = {};
    bool m_bAway[VKBR_CHAIRS] = {}; // the server plays the chair until its client acts again
    int32_t m_nPrevPlace[VKBR_CHAIRS] = {};
    bool m_bTribute = false;
    int32_t m_nPrevLandlord = -1; // the previous round's landlord
    // Calling and the choice.
    int32_t m_nAsked = -1;   // the chair asked to call, then the chooser of open or dark
    uint64_t m_nAskAtMs = 0; // when its notice goes out (0: sent)
    uint64_t m_nAskedMs = 0; // when it went out
    int32_t m_nYields = 0;
    int32_t m_nLandlord = -1;
    int32_t m_nAlly = -1;
    int32_t m_nCalledCard = -1;
    bool m_bPrompted = false;    // the open-or-dark prompt has appeared
    int32_t m_nChoice = 0;       // a client's choice held until it may go out
    uint64_t m_nTurnMs = 0;      // when the current turn began
    std::set<int32_t> m_seeAsks; // watchers asking to see cards
    uint64_t m_nThinkMs = 0;
    std::mt19937 m_thinkRandom{std::random_device{}()};
};
