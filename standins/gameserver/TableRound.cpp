/*
 * Plays the rounds of one card table as a state machine. Requests and ticks set the current time
 * and then let Step move the round on once the wait of its phase is over. A round runs from idle
 * through buying three, the tribute that follows a finished round, calling, the choice of open or
 * dark and the hand check to the throws. The ends put the phase back to idle, tell the clients,
 * ready the robots and call the round-over callback last. The rules table holds cards and players;
 * the phase, acknowledgements, ready marks and waits are kept here, and whatever is sent goes
 * through the link.
 */
#include "standins/gameserver/TableRound.h"

#include "cardtable/protocol/CardLayerIds.h"
#include "framework/protocol/ReplyCodes.h"
#include "framework/protocol/RequestBodies.h"
#include "framework/protocol/RequestIds.h"
#include "framework/protocol/RoomRecords.h"
#include "framework/protocol/TableNotices.h"
#include "net/HallHelpers.h"
#include "platform/sysinfo/SysInfo.h"
#include "standins/gameserver/RoundDeals.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <iterator>
#include <memory>
#include <vector>

namespace {

constexpr uint64_t kBuyAskMs = 6000;     // the buy-three requests of the clients, at most
constexpr uint64_t kShownMs = 15000;     // the moves shown by every client, at most
constexpr uint64_t kCheckMs = 5000;      // the hand checks before the first throw, at most
constexpr uint64_t kArrangeMs = 1500;    // the table is arranged before its round
constexpr uint64_t kFastArrangeMs = 300; // the same with --fast
constexpr int32_t kTributeGiver = 5;     // the previous round's last place gives
constexpr int32_t kTributeTaker = 1;     // to its first
constexpr DWORD kUserFlagSilver = 0x4;   // every seat's: the rounds play for silver
// A player loses at most the silver he has, so the winners gain no silver that nobody lost.
constexpr DWORD kTableOptions = TO_LIMIT_OWN_DEPOSIT;

// The record goes out byte for byte as it lies in memory, so it must be a plain struct with the
// layout the client reads.
void Append(std::vector<uint8_t>& body, const void* pRecord, size_t nLength)
{
    const auto* p = static_cast<const uint8_t*>(pRecord);
    body.insert(body.end(), p, p + nLength);
}

// The room's names of the levels it names, as the rules look a level's title up.
LevelTitleMap LevelTitles(const RoomConfig& room)
{
    LevelTitleMap titles;
    for (int32_t level = 0; level < LEVEL_COUNT; ++level) {
        const std::string name = room.LevelName(level);
        // A level without a name gets no entry, so a lookup in the map can miss.
        if (name.empty())
            continue;
        LevelTitle title{level, {}};
        TruncateDbcsString(name.c_str(), title.szTitle, sizeof title.szTitle);
        titles[level] = title;
    }
    return titles;
}

} // namespace

// Seats the configured players at the rules table before any client connects. Room, settings and
// link are kept by reference and must outlive the round.
CTableRound::CTableRound(const RoomConfig& room, const GameServerSettings& settings, IRoundLink& link, Clock clock)
    : m_room(room), m_settings(settings), m_link(link), m_clock(std::move(clock)),
      m_table(room.nRoomID, room.nTableNO, kTableOptions), m_titles(LevelTitles(room))
{
    for (int32_t c = 0; c < VKBR_CHAIRS; ++c) {
        const RoomUser& seat = room.seats[c];
        // User 0 marks an empty seat: it gets neither a player nor a ready mark.
        if (!seat.nUserID)
            continue;
        auto pPlayer = std::make_unique<CGamePlayer>();
        pPlayer->nUserID = seat.nUserID;
        pPlayer->nChairNO = c;
        pPlayer->dwFlags = seat.bRobot ? PLAYER_FLAG_ROBOT : 0;
        pPlayer->nScore = seat.nScore;
        pPlayer->nDeposit = seat.nSilver;
        pPlayer->nLevel = seat.nLevel;
        // The table keeps using the pointer once AddPlayer accepts it, so the unique_ptr lets go
        // of it only then. On a negative code it still owns the player and deletes him.
        if (m_table.AddPlayer(pPlayer.get()) >= 0)
            pPlayer.release();
        if (room.dwOptions & ROOM_OPTION_SILVER)
            m_table.m_dwUserFlags[c] = kUserFlagSilver;
        // No client presses start for a robot. This mark serves the first round, ReadyRobots sets
        // the later ones.
        if (seat.bRobot)
            m_bReady[c] = true;
    }
    // A fixed seed is set once here and StartRound leaves it alone, so the whole series of deals
    // follows from it.
    if (settings.bSeeded)
        m_table.SetDealSeed(settings.nSeed);
}

// The server asks this before it hands a request to Handle. An id added here needs its own case
// there, because the default case takes it for a ready time-out and answers OK.
bool CTableRound::IsRoundRequest(uint32_t nId)
{
    switch (nId) {
    case REQ_START_GAME:
    case REQ_THROW_CARDS:
    case REQ_PASS_CARDS:
    case REQ_GAME_RELAY:
    case REQ_SEE_CARDS:
    case REQ_WATCH_PERMISSION:
    case GR_CHECK_CARDS:
    case GR_READY_TIMEOUT:
        return true;
    default:
        return false;
    }
}

void CTableRound::Handle(const RoundPeer& from, uint32_t nId, const uint8_t* pBody, uint32_t nLength,
                         const Answer& answer)
{
    // The handlers and Step stamp and measure their waits with this time, so it is taken before
    // anything else.
    m_nNowMs = m_clock();
    switch (nId) {
    case REQ_START_GAME:
        if (from.bWatcher)
            return answer(CODE_NOT_AUTHENTICATED);
        answer(REPLY_OK);
        Ready(from);
        break;
    case REQ_THROW_CARDS:
        OnThrowRequest(from, pBody, nLength, answer);
        break;
    case REQ_PASS_CARDS:
        OnPassRequest(from, pBody, nLength, answer);
        break;
    case REQ_GAME_RELAY:
        Relay(from, pBody, nLength, answer);
        break;
    case REQ_SEE_CARDS:
        SeeCardsAsked(from, answer);
        break;
    case REQ_WATCH_PERMISSION:
        SeeCardsAnswered(from, pBody, nLength, answer);
        break;
    case GR_CHECK_CARDS:
        // A watcher is refused whatever he sent; a seated player needs at least a whole head. The
        // chair comes from the peer, not from the body.
        if (from.bWatcher || nLength < sizeof(RequestHead))
            return answer(from.bWatcher ? CODE_NOT_AUTHENTICATED : CODE_BAD_REQUEST);
        answer(REPLY_OK);
        CheckCards(from);
        break;
    default: // the ready clock of a client ran out: the next round waits all the same
        Log("ready time-out chair=%d", from.nChair);
        answer(REPLY_OK);
        break;
    }
    // A request that completes a wait, such as the last ready mark, moves the round on now and not
    // at the next tick.
    Step();
}

void CTableRound::OnTick(uint64_t nNowMs)
{
    // Only ticks change m_nTickedMs. NextDeadline counts from it, so requests that come in between
    // cannot push the next tick further away.
    m_nNowMs = m_nTickedMs = nNowMs;
    Step();
}

uint64_t CTableRound::NextDeadline() const
{
    // With the last tick at 1000 the next one is due at 1050.
    if (m_phase != PH_IDLE)
        return m_nTickedMs + TICK_MS;
    // A start held for the stores is tried again by its server once they are written.
    if (m_room.bMatch || !AllReady() || !m_link.MayStartRound())
        return UINT64_MAX;
    // Every chair is ready here. Without an arrangement time yet, the next tick lets Step start
    // the round or begin arranging.
    return m_nArrangeAtMs ? m_nArrangeAtMs : m_nTickedMs + TICK_MS;
}

void CTableRound::Step()
{
    // The difference is unsigned, so the clock must not go backwards: the result would wrap to a
    // huge number and end the wait at once.
    const uint64_t nIn = m_nNowMs - m_nPhaseMs;
    switch (m_phase) {
    case PH_IDLE:
        if (m_room.bMatch)
            return;
        // If a chair stops being ready while the table is arranged, the arrangement is forgotten
        // and its wait begins anew later.
        if (!AllReady()) {
            m_nArrangeAtMs = 0;
            return;
        }
        if (!(m_room.dwConfigs & ROOM_CONFIG_BIT1))
            return StartRound();
        // The server arranges the table: the clients are told, and the round starts after a while.
        if (!m_nArrangeAtMs) {
            // At 10000 the start is set for 11500, or for 10300 with the fast setting. Later steps
            // find the time set and do not send the notice again.
            m_nArrangeAtMs = m_nNowMs + (m_settings.bFast ? kFastArrangeMs : kArrangeMs);
            Log("table being arranged");
            return NotifyAll(NOTIFY_TABLE_IDLE, nullptr, 0);
        }
        // A start that is held leaves m_nArrangeAtMs as it is, so the next try goes ahead without
        // arranging the table a second time.
        if (m_nNowMs >= m_nArrangeAtMs)
            StartRound();
        return;
    case PH_BUY_ASK:
        // Whichever comes first ends the wait, so a client that stays silent delays the table by
        // kBuyAskMs at most.
        if (AllClientsAcked() || nIn >= kBuyAskMs) {
            const BuyThreeNotice notice = ChooseBuyThree(m_table, m_table.GetBankerChair());
            int32_t nUsed = 0;
            for (const BuyThreeRecord& b : notice.records) {
                if (!b.bUsed)
                    continue;
                ++nUsed;
                Log("buy three buyer=%d seller=%d card=%d back=%d", b.nBuyerChair, b.nSellerChair, b.nSellerCard,
                    b.nBuyerCard);
            }
            Log("buy three exchanges=%d", nUsed);
            // Entering the phase clears the acknowledgements of the question, so those counted
            // from now on belong to the notice sent next.
            EnterPhase(PH_BUY_SHOW, TS_PLAYING | TS_WAITING_SELL_THREE);
            NotifyAll(GR_BUY_THREE, &notice, sizeof notice);
        }
        return;
    case PH_BUY_SHOW:
        if (AllClientsAcked() || nIn >= kShownMs)
            AfterBuyThree();
        return;
    case PH_TRIBUTE:
        if (AllClientsAcked() || nIn >= kShownMs)
            AskToCall(HolderOf(m_table, VKBR_CARDS - 1), m_nNowMs);
        return;
    case PH_CALL:
        return StepCall();
    case PH_OPEN:
        return StepOpen();
    case PH_CHECK:
        if (AllClientsAcked() || nIn >= kCheckMs) {
            EnterPhase(PH_THROW, TS_PLAYING | TS_WAITING_THROW);
            // The landlord throws first. The table's clock and m_nTurnMs start together, and a
            // think time is drawn in case the server has to play this turn.
            m_table.SetCurrentChairTimed(m_nLandlord, m_table.GetThrowWait() + TURN_SPARE_SECONDS);
            m_nTurnMs = m_nNowMs;
            DrawThinkTime();
            Log("throwing starts landlord=%d", m_nLandlord);
        }
        return;
    case PH_THROW:
        return StepThrow();
    }
}

//---- Ready and the start ----

bool CTableRound::AllReady() const
{
    // A table the server arranges plays its first round as soon as every player is seated: his
    // client shows the arrangement, not the start button.
    const bool bSeated = m_room.dwConfigs & ROOM_CONFIG_BIT1 && !m_bArranged;
    // StartRound sets m_bArranged at the first attempt, so from then on only the ready marks
    // count, also at an arranged table.
    for (int32_t c = 0; c < VKBR_CHAIRS; ++c)
        if (!m_bReady[c] && !(bSeated && HasClient(c)))
            return false;
    return true;
}

// Handle has answered OK already, so a mark that is not wanted is only logged.
void CTableRound::Ready(const RoundPeer& from)
{
    if (IsRunning()) {
        Log("ready ignored chair=%d: a round runs", from.nChair);
        return;
    }
    if (m_room.bMatch) {
        Log("ready ignored chair=%d: the match starts the rounds", from.nChair);
        return;
    }
    if (m_bReady[from.nChair]) {
        Log("ready again chair=%d", from.nChair);
        return;
    }
    MarkReady(from.nChair);
}

// Checks nothing, so the caller makes sure that the chair is seated and may be ready. It does not
// start the round either: the next Step finds the marks.
void CTableRound::MarkReady(int32_t chair)
{
    m_bReady[chair] = true;
    RequestHead head{m_room.seats[chair].nUserID, m_room.nRoomID, m_room.nTableNO, chair};
    Log("ready chair=%d", chair);
    NotifyAll(NOTIFY_PLAYER_STARTED, &head, sizeof head);
}

bool CTableRound::StartMatchRound()
{
    if (IsRunning())
        return false;
    // The match calls in from outside Handle and OnTick, so the time is taken afresh for the stamp
    // of the first phase. StartRound returns nothing, and its success is read from the phase.
    m_nNowMs = m_clock();
    StartRound();
    return IsRunning();
}

void CTableRound::StartRound()
{
    // The ready marks stay: the round starts once its server has written the last one.
    const bool bHeld = !m_link.MayStartRound();
    if (bHeld && !m_bStartHeld)
        Log("round waits: the last result is not saved");
    m_bStartHeld = bHeld;
    if (bHeld)
        return;
    GameStartArgs args;
    args.nDepositMultiplier = m_settings.nSilverMultiplier;
    // The limits are as wide as an int goes, so no score or number of bouts falls outside them.
    args.nLeastScore = INT_MIN;
    args.nMostScore = INT_MAX;
    args.nMostPlayerBouts = INT_MAX;
    args.nMostTableBouts = INT_MAX;
    if (!m_settings.bSeeded) {
        // Fresh random words for every deal and banker: nothing a client can read or search out.
        uint32_t words[8];
        // Eight words make 256 random bits. If they cannot be had, nothing is dealt, and the ready
        // marks stay so that a later Step tries again.
        if (!GetRandomBytes(words, sizeof words)) {
            Log("round not started: no random bytes");
            return;
        }
        m_table.SetDealSeed(words, std::size(words));
    }
    m_nArrangeAtMs = 0;
    m_bArranged = true;
    int32_t chair = -1;
    const int32_t nCode = m_driver.StartRound(args, &chair);
    // The attempt uses up the marks, so the next round needs new ones.
    for (bool& bReady : m_bReady)
        bReady = false;
    if (nCode != 1) {
        Log("round not started code=%d chair=%d", nCode, chair);
        return;
    }
    // What the last round left of its calling is wiped here; -1 stands for no chair and no card.
    // The away marks and the watchers' questions last for one round as well.
    m_nYields = 0;
    m_nLandlord = m_nAlly = m_nCalledCard = -1;
    for (int32_t c = 0; c < VKBR_CHAIRS; ++c)
        m_bAway[c] = false;
    m_seeAsks.clear();
    EnterPhase(PH_BUY_ASK, TS_PLAYING | TS_WAITING_SELL_THREE);
    Log("round starts banker=%d", m_table.GetBankerChair());
    // An arranged table starts with its players (211028), as a table the server has just made.
    const bool bArranged = m_room.dwConfigs & ROOM_CONFIG_BIT1;
    std::vector<uint8_t> body;
    if (bArranged) {
        TablePlayersHead head{0, m_room.nTableNO, VKBR_CHAIRS, {}};
        for (int32_t c = 0; c < VKBR_CHAIRS; ++c)
            head.nUserIDs[c] = m_room.seats[c].nUserID;
        Append(body, &head, sizeof head);
        for (int32_t c = 0; c < VKBR_CHAIRS; ++c) {
            const PlayerInfo info = m_link.SeatInfo(c);
            Append(body, &info, sizeof info);
        }
    }
    // The players' part is the same for everyone and is built once. The loop cuts the body back to
    // this length and appends the start record of each peer.
    const size_t nHead = body.size();
    for (const RoundPeer& peer : m_link.Peers()) {
        GameStartRecord start{};
        // The record is filled for the peer's own chair. A watcher shares a chair's number, so the
        // dealt cards are overwritten with -1 for him.
        m_table.FillStartData(&start, sizeof start, peer.nChair, 0);
        if (peer.bWatcher)
            FillMinusOne(start.nDealtCards, UNITE_CARD_MAX);
        if (!bArranged) {
            m_link.Notify(peer.nConn, NOTIFY_GAME_START, &start, sizeof start);
            continue;
        }
        body.resize(nHead);
        Append(body, &start, sizeof start);
        m_link.Notify(peer.nConn, NOTIFY_RANDOM_TABLE, body.data(), static_cast<uint32_t>(body.size()));
    }
    // Without buying three the phase entered above is left at once, but only after the start
    // notices are out, so the clients know of the deal before the next step.
    if (!m_settings.bBuyThree)
        AfterBuyThree();
}

bool CTableRound::SetStanding(int32_t chair, const UserStanding& standing)
{
    CGamePlayer* pPlayer = m_table.GetPlayerAt(chair);
    // Either all three values are taken over or none: negative silver is refused before anything
    // changes.
    if (IsRunning() || !pPlayer || standing.nSilver < 0)
        return false;
    pPlayer->nDeposit = standing.nSilver;
    pPlayer->nScore = standing.nScore;
    pPlayer->nLevel = standing.nLevel;
    return true;
}

// Each phase starts with its own time stamp and no acknowledgements, so nothing carries over from
// the step before. The ends of a round set m_phase directly instead.
void CTableRound::EnterPhase(Phase phase, DWORD dwStatus)
{
    m_phase = phase;
    m_nPhaseMs = m_nNowMs;
    m_acks.clear();
    m_table.SetStatus(dwStatus);
}

void CTableRound::AfterBuyThree()
{
    // EndRound sets the flag; a round that all yielded or that a leave ended clears it, since it
    // leaves no places to pay by. The first to be asked is the holder of card VKBR_CARDS - 1.
    if (!m_bTribute)
        return AskToCall(HolderOf(m_table, VKBR_CARDS - 1), m_nNowMs);
    // Turns places by chair into chairs by place. Places 3,1,5,2,4 of chairs 0 to 4 give
    // byPlace[1]=1, [2]=3, [3]=0, [4]=4 and [5]=2, so chair 2 gives and chair 1 comes first. A
    // place nobody holds stays -1.
    int32_t byPlace[VKBR_CHAIRS + 1];
    FillMinusOne(byPlace, VKBR_CHAIRS + 1);
    for (int32_t c = 0; c < VKBR_CHAIRS; ++c)
        if (m_nPrevPlace[c] >= 1 && m_nPrevPlace[c] <= VKBR_CHAIRS)
            byPlace[m_nPrevPlace[c]] = c;
    const int32_t giver = byPlace[kTributeGiver];
    // A landlord who came last is held in ("憋"): he gives one card to each of the others, by
    // their places; any other last place gives one card to the first.
    const bool bHeldIn = giver != -1 && giver == m_nPrevLandlord;
    // Zero is a chair's number, so unused entries have to be -1.
    TributeNotice notice{};
    for (TributeRecord& record : notice.records) {
        FillMinusOne(record.nReceiver, TRIBUTE_CARDS_MAX);
        FillMinusOne(record.nCards, TRIBUTE_CARDS_MAX);
    }
    // The pointer starts at place 1, so the receivers are read in the order of their places: 5 - 1
    // = 4 of them when the landlord is held in, otherwise just the first.
    if (giver != -1)
        notice.records[giver] =
            ChooseTribute(m_table, giver, &byPlace[kTributeTaker], bHeldIn ? kTributeGiver - kTributeTaker : 1);
    // Without a giver this is record 0, which holds only -1, so the log line can be written either
    // way.
    const TributeRecord& given = notice.records[giver != -1 ? giver : 0];
    Log("tribute kind=%s giver=%d taker=%d cards=%d,%d,%d,%d", bHeldIn ? "held-in" : "last", giver,
        byPlace[kTributeTaker], given.nCards[0], given.nCards[1], given.nCards[2], given.nCards[3]);
    EnterPhase(PH_TRIBUTE, TS_PLAYING | (bHeldIn ? TS_WAITING_TRIBUTE : TS_WAITING_TRIBUTE2));
    NotifyAll(bHeldIn ? GR_TRIBUTE_NOTICE : GR_TRIBUTE, &notice, sizeof notice);
}

// Watchers are not waited for, and a dropped connection is no longer among the peers. With no
// seated client at all the answer is true, so robots alone pass the waits without delay.
bool CTableRound::AllClientsAcked() const
{
    for (const RoundPeer& peer : m_link.Peers())
        if (!peer.bWatcher && !m_acks.count(peer.nConn))
            return false;
    return true;
}

void CTableRound::Ack(const RoundPeer& from, Phase phase)
{
    // An acknowledgement of an earlier step must not count for the present one.
    if (m_phase == phase)
        m_acks.insert(from.nConn);
    else
        Log("late acknowledgement chair=%d", from.nChair);
}

//---- The end ----

void CTableRound::EndRound()
{
    auto result = std::make_unique<VkBrGameResult>();
    NoticeHeader header{};
    PlayerResult records[VKBR_CHAIRS] = {};
    if (!m_driver.FinishRound(result.get(), &m_titles, &header, records)) {
        Log("round not finished");
        return;
    }
    // The next round's tribute is worked out from these places and this landlord. The landlord is
    // copied because StartRound sets m_nLandlord back to -1.
    for (int32_t c = 0; c < VKBR_CHAIRS; ++c)
        m_nPrevPlace[c] = result->nPlace[c];
    m_nPrevLandlord = m_nLandlord;
    m_bTribute = true;
    const int32_t* pSilver = result->Base.nDepositDiffs;
    Log("round over places=%d,%d,%d,%d,%d scores=%d,%d,%d,%d,%d end=%d silvers=%d,%d,%d,%d,%d", result->nPlace[0],
        result->nPlace[1], result->nPlace[2], result->nPlace[3], result->nPlace[4], result->Base.nScoreDiffs[0],
        result->Base.nScoreDiffs[1], result->Base.nScoreDiffs[2], result->Base.nScoreDiffs[3],
        result->Base.nScoreDiffs[4], result->nEndFlag, pSilver[0], pSilver[1], pSilver[2], pSilver[3], pSilver[4]);
    SendResult(*result);
}

void CTableRound::EndAllYielded()
{
    auto result = std::make_unique<VkBrGameResult>();
    // The hands are copied before the table is reset below. Filling with -1 first marks the slots
    // beyond each hand as empty.
    for (int32_t c = 0; c < VKBR_CHAIRS; ++c) {
        FillMinusOne(result->nChairCards[c], UNITE_CARD_MAX);
        result->nChairCardCount[c] = m_table.GetHandCards(c, result->nChairCards[c]);
        FillMinusOne(result->nDealtHands[c], UNITE_CARD_MAX);
    }
    result->Base.nChairCount = VKBR_CHAIRS;
    // Nothing changes hands, but the clients show each chair's values as those before the round
    // plus the change: they are told the values before it, and the levels these make.
    const int32_t nNoChange[TABLE_CHAIR_MAX] = {};
    m_table.FillOldValues(&result->Base, 0);
    m_table.ComputeNewLevels(result->Base.nOldScores, nNoChange, result->Base.nNewLevels);
    m_table.FillLevelTitles(&result->Base, 0, &m_titles);
    result->nNextStepWait = 5;
    result->nEndKind = 3;
    result->nEndFlag = 1;
    m_table.Reset(FALSE);
    m_bTribute = false;
    Log("round over all yielded");
    SendResult(*result);
}

void CTableRound::EndByLeave(const RoundPeer& peer, bool bForced)
{
    PlayerLeftGameNotice notice{};
    notice.nUserID = peer.nUserID;
    notice.nChairNO = peer.nChair;
    notice.bForced = bForced ? 1 : 0;
    m_table.Reset(FALSE);
    m_bTribute = false;
    // The round counts as over before anyone is told, so the callback finds IsRunning false.
    m_phase = PH_IDLE;
    m_bReady[peer.nChair] = false;
    if (CGamePlayer* pPlayer = m_table.GetPlayerAt(peer.nChair); pPlayer && bForced) {
        // The loss stops at what the player has: a penalty of 500 against 300 silver takes 300 and
        // is told as -300. The score has no such floor and may go below zero.
        const int32_t nSilver =
            m_room.dwOptions & ROOM_OPTION_SILVER ? std::min(m_settings.nLeaveSilver, pPlayer->nDeposit) : 0;
        pPlayer->nScore -= m_settings.nLeaveScore;
        pPlayer->nDeposit -= nSilver;
        notice.nScoreDiff = -m_settings.nLeaveScore;
        notice.nSilverDiff = -nSilver;
    }
    Log("round over left chair=%d forced=%d score=%d silver=%d", peer.nChair, notice.bForced, notice.nScoreDiff,
        notice.nSilverDiff);
    NotifyAll(NOTIFY_PLAYER_LEFT_GAME, &notice, sizeof notice);
    ReadyRobots();
    if (m_onOver)
        m_onOver(nullptr);
}

// The callback gets a pointer into the caller's result, which is valid only during the call; what
// is needed later must be copied.
void CTableRound::SendResult(VkBrGameResult& result)
{
    m_phase = PH_IDLE;
    NotifyAll(NOTIFY_GAME_DATA, &result, sizeof result);
    ReadyRobots();
    if (m_onOver)
        m_onOver(&result.Base);
}

// A match starts its rounds without ready marks, so its robots get none here.
void CTableRound::ReadyRobots()
{
    for (int32_t c = 0; c < VKBR_CHAIRS && !m_room.bMatch; ++c)
        if (m_room.seats[c].nUserID && m_room.seats[c].bRobot && !m_bHeld[c])
            MarkReady(c);
}

bool CTableRound::HoldRobotReady(int32_t chair)
{
    if (chair < 0 || chair >= VKBR_CHAIRS || !m_room.seats[chair].nUserID || !m_room.seats[chair].bRobot)
        return false;
    // Only ReadyRobots looks at this, so a ready mark the robot already has stays until a start
    // uses it up.
    m_bHeld[chair] = true;
    return true;
}

void CTableRound::FillTableInfo(const RoundPeer& peer, TableInfo& info)
{
    if (IsRunning()) {
        m_table.FillTableInfo(&info, sizeof info, peer.nChair, peer.bWatcher ? 1 : 0);
        return;
    }
    ResetTableInfo(&info);
}

//---- Sending ----

void CTableRound::NotifyAll(uint32_t nId, const void* pBody, uint32_t nLength, uint32_t nExceptConn)
{
    for (const RoundPeer& peer : m_link.Peers())
        if (peer.nConn != nExceptConn)
            m_link.Notify(peer.nConn, nId, pBody, nLength);
}

void CTableRound::Log(const char* pszFormat, ...)
{
    char text[512];
    va_list args;
    va_start(args, pszFormat);
    // A line longer than 511 characters is cut.
    std::vsnprintf(text, sizeof text, pszFormat, args);
    va_end(args);
    m_link.Say(text);
}
