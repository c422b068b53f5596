#pragma once
// Rounds against the game server's table on a stepped clock: scripted seat clients of the
// framework's connection that send the card table's requests, decode every notification with
// the shared records, play their chair with the rules' robot and check the table's invariants
// after every step. The clock moves only while a seat waits, so every seat answers at once.

#include <gtest/gtest.h>

#include "cardtable/protocol/CardLayerIds.h"
#include "cardtable/protocol/GameRecords.h"
#include "framework/protocol/RequestBodies.h"
#include "framework/protocol/TableNotices.h"
#include "rules/RoundDriver.h"
#include "rules/RoundRobot.h"
#include "standins/gameserver/RoundDeals.h"
#include "tests/framework/connection/ConnectionTestKit.h"
#include "tests/standins/SteppedConnection.h"
#include "tests/standins/SteppedServer.h"
#include "tests/standins/TableHost.h"
#include "tests/support/SystemFolder.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <numeric>
#include <set>

namespace roundtest {

constexpr int32_t kRoom = 307;
constexpr int32_t kTable = 12;
constexpr int32_t kHuman = conntest::kUserId; // 70011
constexpr int32_t kWatcher = 70031;
constexpr int32_t kCard215 = VKBR_CARDS - 1;

// Seats: the humans' chairs by their clients (user 70008 + chair; chair 3 is 70011), the
// others robots; a watcher of the first human.
inline std::string Room(const std::vector<int>& humans, const std::string& server = "")
{
    std::string text = "[Room]\nID=307\nTitle=五人牌\nOptions=0\nConfigs=0\nTable=12\n[Server]\n" + server;
    for (int c = 0; c < 5; ++c) {
        const bool bHuman = std::find(humans.begin(), humans.end(), c) != humans.end();
        text += "[Seat" + std::to_string(c) + "]\nUserID=" + std::to_string(bHuman ? 70008 + c : 20000 + c) +
                "\nName=座" + std::to_string(c) + "\nScore=100\n" + (bHuman ? "" : "Robot=1\n");
    }
    if (!humans.empty())
        text += "[Watcher0]\nUserID=70031\nName=看客\nChair=" + std::to_string(humans[0]) + "\n";
    return text;
}

// The deal the server makes from a seed, and its buy of three: what a chair holds before the call.
struct Predicted {
    int32_t nBanker;
    std::vector<int32_t> hands[VKBR_CHAIRS];
    BuyThreeNotice buys;
    int32_t nBuys = 0; // the used records
};
inline Predicted Predict(uint32_t seed)
{
    CVkBrTable table(kRoom, kTable);
    CRoundDriver driver(table);
    for (int32_t c = 0; c < VKBR_CHAIRS; ++c) {
        auto* p = new CGamePlayer;
        p->nUserID = 1 + c;
        p->nChairNO = c;
        table.AddPlayer(p);
    }
    table.SetDealSeed(seed);
    GameStartArgs args;
    args.nLeastScore = INT_MIN;
    args.nMostScore = INT_MAX;
    args.nMostPlayerBouts = INT_MAX;
    args.nMostTableBouts = INT_MAX;
    int32_t chair = -1;
    driver.StartRound(args, &chair);
    Predicted p{table.GetBankerChair(), {}, ChooseBuyThree(table, table.GetBankerChair())};
    while (p.nBuys < VKBR_CHAIRS && p.buys.records[p.nBuys].bUsed)
        ++p.nBuys;
    for (int32_t c = 0; c < VKBR_CHAIRS; ++c) {
        int32_t ids[UNITE_CARD_MAX];
        const int32_t n = table.GetHandCards(c, ids);
        p.hands[c].assign(ids, ids + n);
    }
    return p;
}

// Values 4 to 10 held three or four times.
inline std::vector<int32_t> CallableCopies(const std::vector<int32_t>& hand)
{
    for (int32_t value = 0; value < 54; ++value) {
        std::vector<int32_t> copies;
        for (int32_t id : hand)
            if (id % 54 == value && GetCardRank(id, 0) >= 3 && GetCardRank(id, 0) <= 9)
                copies.push_back(id);
        if (copies.size() >= 3)
            return copies;
    }
    return {};
}

// The chair that holds the card in the predicted deal; -1 when none does.
inline int32_t PredictedHolder(const Predicted& p, int32_t card)
{
    for (int32_t c = 0; c < VKBR_CHAIRS; ++c)
        if (std::count(p.hands[c].begin(), p.hands[c].end(), card))
            return c;
    return -1;
}

// A seed whose deal, kept without the buying of three, makes another chair, the holder of card
// 215, call this one as its ally: it holds three copies of a value that can call, and this
// chair the fourth. 0 when none is found.
inline uint32_t SeedWhereTheChairIsCalled(int32_t chair)
{
    for (uint32_t seed = 1; seed < 3000; ++seed) {
        const Predicted p = Predict(seed);
        const int32_t holder = PredictedHolder(p, kCard215);
        if (holder == -1 || holder == chair)
            continue;
        const std::vector<int32_t> copies = CallableCopies(p.hands[holder]);
        if (copies.size() != 3)
            continue;
        for (int32_t id = copies[0] % 54; id < VKBR_CARDS; id += 54)
            if (std::count(copies.begin(), copies.end(), id) == 0 && PredictedHolder(p, id) == chair)
                return seed;
    }
    return 0;
}

// What the scripted player does at its decisions; the defaults play like the robot.
struct Script {
    bool bCall = true;           // call when asked and able, else yield
    int32_t nChoice = PLAY_OPEN; // when it chooses open or dark
    bool bSilent = false;        // never acts at the call and the choice (its clock runs out)
    // Before each own throwing turn; returns false to skip the ordinary play this time.
    std::function<bool()> onTurn;
    // After each notification is applied, before the seat acts on it.
    std::function<void(const sockettest::Notice&)> onNotice;
};

// One client at the table and the table as its notifications show it.
struct Seat {
    Seat(gstest::SteppedServer& server, int nUser, int nChair, bool bWatcher)
        : host(nUser, nChair, bWatcher), conn(server), nChair(nChair), bWatcher(bWatcher)
    {
        conn.SetHost(&host);
        ResetTableInfo(&info);
        rules.SetTableInfo(&info);
    }
    gstest::TableHost host;
    gstest::SteppedConnection conn;
    int32_t nChair;
    bool bWatcher;
    Script script;

    // The table as seen.
    TableInfo info{};
    CVkBrTable rules{kRoom, kTable};
    std::set<int32_t> hand;
    std::set<int32_t> thrown;
    int32_t counts[VKBR_CHAIRS] = {};
    int32_t nExpectNext = -1;
    int32_t nLandlord = -1, nAlly = -1, nCalled = -1;
    bool bRound = false, bOver = false, bChecked = false;
    std::vector<uint32_t> seen; // every notification id, in order
    std::unique_ptr<VkBrGameResult> result;

    std::vector<int32_t> Hand() const { return {hand.begin(), hand.end()}; }
    // The chair is this client's own (a watcher holds no hand).
    bool Own(int32_t chair) const { return !bWatcher && chair == nChair; }
    // The rules' table holds the own hand and the last throw, as the card table keeps them.
    void SyncRules()
    {
        int32_t i = 0;
        for (CardRecord& r : info.CardRecords)
            r = CardRecord{-1, 0, 0, 0, CS_NOT_DEALT, -1, 0, 0};
        for (int32_t id : hand)
            info.CardRecords[i++] = CardRecord{id, 0, 0, 0, CS_IN_HAND, nChair, 0, 0};
        rules.SetSpecialCard(nCalled);
    }
};

class RoundTest : public ::testing::Test {
protected:
    void SetUp() override { qrwtest::UseOwnSystemFolder("round-system"); }

    // The table of the room (GBK), dealing from the seed; nSeries as --series; its hall folder
    // in the folder under.
    void Start(const std::string& room, uint32_t seed, int nSeries = 0,
               const std::filesystem::path& under = std::filesystem::temp_directory_path())
    {
        // One stepped clock at a time: the old table's goes first, or its end would stop the new one.
        m_seats.clear();
        m_notices.clear();
        m_server.reset();
        m_server = std::make_unique<gstest::SteppedServer>(room, seed, nSeries, true, under);
    }

    // Enters the table, or in a match room logs in to the match.
    Seat& Join(int nUser, int nChair, bool bWatcher = false, bool bMatchLogin = false)
    {
        m_seats.push_back(std::make_unique<Seat>(*m_server, nUser, nChair, bWatcher));
        Seat& s = *m_seats.back();
        EXPECT_TRUE(s.conn.Connect(nullptr, nullptr, 0, nullptr));
        std::string error;
        EXPECT_TRUE(bMatchLogin ? s.conn.Login(error) : s.conn.EnterGame(error)) << error << m_server->All();
        return s;
    }

    // A request waiting for its reply; the reply code (0 when none came) and its body.
    DWORD Send(Seat& s, uint32_t nId, const void* pBody, size_t nLength, std::string* pReplyBody = nullptr)
    {
        std::string error;
        DWORD n = static_cast<DWORD>(nLength), dwCode = 0;
        BYTE* pReply = nullptr;
        std::string copy(static_cast<const char*>(pBody), nLength);
        // A request that failed leaves the code 0, which is what the callers check.
        static_cast<void>(s.conn.ProcessRequest(error, nId, &n, nLength ? copy.data() : nullptr, &dwCode, &pReply, 1));
        if (pReplyBody)
            pReplyBody->assign(reinterpret_cast<const char*>(pReply), pReply ? n : 0);
        CGameConnection::FreeReply(pReply);
        return dwCode;
    }
    // A request that the client sends without waiting for a reply.
    void Post(Seat& s, uint32_t nId, const void* pBody, size_t nLength)
    {
        std::string error;
        DWORD n = static_cast<DWORD>(nLength), dwCode = 0;
        std::string copy(static_cast<const char*>(pBody), nLength);
        BYTE* pReply = nullptr;
        EXPECT_TRUE(s.conn.ProcessRequest(error, nId, &n, copy.data(), &dwCode, &pReply, 0)) << error;
        CGameConnection::FreeReply(pReply);
    }
    // The table info that 201140 answers to the seat.
    TableInfo TableInfoOf(Seat& s)
    {
        const HeadBody body{{s.host.nUserId, kRoom, kTable, s.nChair}, {}};
        std::string reply;
        EXPECT_EQ(Send(s, REQ_TABLE_INFO, &body, sizeof body, &reply), REPLY_OK);
        return As<TableInfo>(reply);
    }
    DWORD Relay(Seat& s, uint32_t nInner, const void* pInner, size_t nInnerLength, int32_t nUser = 0)
    {
        const RelayHead head{kRoom, nUser ? nUser : s.host.nUserId, static_cast<int32_t>(nInner), 0,
                             static_cast<int32_t>(nInnerLength)};
        std::string body(reinterpret_cast<const char*>(&head), sizeof head);
        body.append(static_cast<const char*>(pInner), nInnerLength);
        return Send(s, REQ_GAME_RELAY, body.data(), body.size());
    }
    DWORD Ready(Seat& s)
    {
        const RequestHead head{s.host.nUserId, kRoom, kTable, s.nChair};
        return Send(s, REQ_START_GAME, &head, sizeof head);
    }
    // Silver into the safe box (TRANSFER_TO_SAFEBOX) or out of it, without a protection answer.
    DWORD Transfer(Seat& s, int32_t nDirection, int32_t nAmount)
    {
        TransferBody body{};
        body.nUserId = s.host.nUserId;
        body.nRoomId = kRoom;
        body.nTableNo = kTable;
        body.nChairNo = s.nChair;
        body.nAmount = nAmount;
        body.nDirection = nDirection;
        return Send(s, nDirection == TRANSFER_TO_SAFEBOX ? REQ_SAVE_TO_SAFEBOX : REQ_TAKE_FROM_SAFEBOX, &body,
                    sizeof body);
    }
    // bTrustee: the client marks the throw as its trustee's.
    DWORD Throw(Seat& s, const CardUnite& unite, bool bTrustee = false)
    {
        CardsThrow t{};
        t.nAutoThrow = bTrustee ? 1 : 0;
        t.nUserID = s.host.nUserId;
        t.nRoomID = kRoom;
        t.nTableNO = kTable;
        t.nChairNO = s.nChair;
        t.nNextChair = (s.nChair + 4) % 5;
        t.Unite = unite;
        const size_t n = 64 + 4 * static_cast<size_t>(std::clamp(unite.nCardCount, 0, UNITE_CARD_MAX));
        return Send(s, REQ_THROW_CARDS, &t, n);
    }
    DWORD Pass(Seat& s)
    {
        CardsPass pass{};
        pass.nUserID = s.host.nUserId;
        pass.nRoomID = kRoom;
        pass.nChairNO = s.nChair;
        pass.nTableNO = kTable;
        pass.nNextChair = s.info.nLastThrowChair;
        return Send(s, REQ_PASS_CARDS, &pass, sizeof pass);
    }
    // The combination the rules make of these cards (type 0 when none).
    static CardUnite UniteOf(Seat& s, const std::vector<int32_t>& ids)
    {
        int32_t cards[UNITE_CARD_MAX];
        FillMinusOne(cards, UNITE_CARD_MAX);
        std::copy(ids.begin(), ids.end(), cards);
        s.rules.SetSpecialCard(s.nCalled);
        UniteDetails details{};
        if (!s.rules.GetUniteDetails(cards, UNITE_CARD_MAX, &details, UT_SINGLE))
            return CardUnite{};
        return details.uniteCards[0];
    }

    // The next notification to that client, in order (the bound in ms of clock time); id 0 when none.
    sockettest::Notice Next(Seat& s, DWORD dwMs = 20000)
    {
        for (;;) {
            for (size_t i = 0; i < m_notices.size(); ++i)
                if (m_notices[i].header.dwSocketId == s.conn.GetSocketId()) {
                    sockettest::Notice n = m_notices[i];
                    m_notices.erase(m_notices.begin() + static_cast<long>(i));
                    s.seen.push_back(n.dwId);
                    return n;
                }
            sockettest::Notice notice;
            if (!m_server->NextNotice(notice, dwMs))
                return {};
            m_notices.push_back(notice);
        }
    }
    // Reads that client's notifications up to one with the id (applied to its view); its body.
    std::string Until(Seat& s, uint32_t nId, DWORD dwMs = 20000)
    {
        for (;;) {
            sockettest::Notice n = Next(s, dwMs);
            if (n.dwId == 0) {
                ADD_FAILURE() << "no notification " << nId << " for chair " << s.nChair;
                return {};
            }
            Apply(s, n);
            if (n.dwId == nId)
                return n.body;
        }
    }
    template <class T> static T As(const std::string& body)
    {
        T record{};
        EXPECT_GE(body.size(), sizeof(T));
        std::memcpy(&record, body.data(), std::min(body.size(), sizeof(T)));
        return record;
    }

    // Plays the seats' round to its result: every notification applied and checked, every own
    // decision taken by the script, the seats' notifications taken in the order they came.
    void PlayRound(const std::vector<Seat*>& seats)
    {
        for (Seat* s : seats)
            s->bOver = false;
        for (;;) {
            if (::testing::Test::HasFatalFailure() ||
                std::all_of(seats.begin(), seats.end(), [](Seat* s) { return s->bOver; }))
                return;
            Seat* pSeat = nullptr;
            sockettest::Notice n;
            for (size_t i = 0; i < m_notices.size() && !pSeat; ++i)
                for (Seat* s : seats)
                    if (!s->bOver && m_notices[i].header.dwSocketId == s->conn.GetSocketId()) {
                        n = m_notices[i];
                        m_notices.erase(m_notices.begin() + static_cast<long>(i));
                        pSeat = s;
                        break;
                    }
            if (!pSeat) {
                sockettest::Notice notice;
                if (!m_server->NextNotice(notice, 20000)) {
                    std::string seen;
                    for (Seat* s : seats)
                        seen += " chair " + std::to_string(s->nChair) + (s->bOver ? " over" : " playing") + " last " +
                                std::to_string(s->seen.empty() ? 0 : s->seen.back());
                    ADD_FAILURE() << "the round stalled:" << seen << "\n" << m_server->All();
                    return;
                }
                m_notices.push_back(notice);
                continue;
            }
            pSeat->seen.push_back(n.dwId);
            Apply(*pSeat, n);
            if (pSeat->script.onNotice)
                pSeat->script.onNotice(n);
            if (!pSeat->bWatcher)
                Act(*pSeat, n);
        }
    }
    void PlayRound(Seat& s) { PlayRound(std::vector<Seat*>{&s}); }

    void Apply(Seat& s, const sockettest::Notice& n);
    void Act(Seat& s, const sockettest::Notice& n);
    void CheckCounts(Seat& s);
    void TakeTurn(Seat& s);

    std::unique_ptr<gstest::SteppedServer> m_server;
    std::vector<sockettest::Notice> m_notices;
    std::vector<std::unique_ptr<Seat>> m_seats; // last: their connections close on the table
};

inline void RoundTest::CheckCounts(Seat& s)
{
    if (!s.bRound)
        return;
    const int32_t inHands = std::accumulate(s.counts, s.counts + VKBR_CHAIRS, 0);
    EXPECT_EQ(inHands + static_cast<int32_t>(s.thrown.size()), VKBR_CARDS) << "every card in one hand or thrown";
    if (!s.bWatcher) {
        EXPECT_EQ(static_cast<int32_t>(s.hand.size()), s.counts[s.nChair]);
    }
}

inline void RoundTest::Apply(Seat& s, const sockettest::Notice& n)
{
    const std::string& b = n.body;
    switch (n.dwId) {
    case NOTIFY_GAME_START:
    case NOTIFY_RANDOM_TABLE: {
        // An arranged table's start: its five players, then the start record.
        const size_t nAt = n.dwId == NOTIFY_GAME_START ? 0 : sizeof(TablePlayersHead) + 5 * sizeof(PlayerInfo);
        ASSERT_EQ(b.size(), nAt + sizeof(GameStartRecord));
        if (nAt) {
            const TablePlayersHead head = As<TablePlayersHead>(b);
            EXPECT_EQ(head.nTableNO, kTable);
            EXPECT_EQ(head.nCount, 5);
            for (int32_t c = 0; c < VKBR_CHAIRS; ++c) {
                const PlayerInfo info = As<PlayerInfo>(b.substr(sizeof head + c * sizeof(PlayerInfo)));
                EXPECT_EQ(info.nUserID, head.nUserIDs[c]);
                EXPECT_EQ(info.nChairNO, c);
            }
            EXPECT_EQ(head.nUserIDs[s.nChair], s.bWatcher ? head.nUserIDs[s.nChair] : s.host.nUserId);
        }
        const GameStartRecord start = As<GameStartRecord>(b.substr(nAt));
        s.hand.clear();
        s.thrown.clear();
        s.bRound = true;
        s.bChecked = false;
        s.nExpectNext = -1;
        s.nLandlord = s.nAlly = s.nCalled = -1;
        ResetTableInfo(&s.info);
        EXPECT_EQ(start.nSpecialCard, -1);
        EXPECT_EQ(start.nMultiple, 1);
        EXPECT_EQ(start.dwStatus, TS_PLAYING | TS_WAITING_SELL_THREE);
        for (int32_t c = 0; c < VKBR_CHAIRS; ++c)
            s.counts[c] = start.nChairCards[c];
        for (int32_t i = 0; i < UNITE_CARD_MAX; ++i)
            if (start.nDealtCards[i] != -1) {
                EXPECT_FALSE(s.bWatcher) << "a watcher sees no hand";
                s.hand.insert(start.nDealtCards[i]);
            }
        break;
    }
    case GR_BUY_THREE: {
        ASSERT_EQ(b.size(), sizeof(BuyThreeNotice));
        for (const BuyThreeRecord& r : As<BuyThreeNotice>(b).records) {
            if (!r.bUsed)
                continue;
            EXPECT_EQ(GetCardRank(r.nSellerCard, 0), 2) << "a 3 is bought";
            ++s.counts[r.nBuyerChair];
            --s.counts[r.nSellerChair];
            if (s.Own(r.nSellerChair))
                s.hand.erase(r.nSellerCard);
            if (s.Own(r.nBuyerChair))
                s.hand.insert(r.nSellerCard);
            if (r.nBuyerCard != -1) {
                --s.counts[r.nBuyerChair];
                ++s.counts[r.nSellerChair];
                if (s.Own(r.nBuyerChair))
                    s.hand.erase(r.nBuyerCard);
                if (s.Own(r.nSellerChair))
                    s.hand.insert(r.nBuyerCard);
            }
        }
        break;
    }
    case GR_TRIBUTE:
    case GR_TRIBUTE_NOTICE: {
        ASSERT_EQ(b.size(), sizeof(TributeNotice));
        const TributeNotice notice = As<TributeNotice>(b);
        for (int32_t giver = 0; giver < VKBR_CHAIRS; ++giver) {
            const TributeRecord& r = notice.records[giver];
            for (int32_t k = 0; r.bUsed && k < TRIBUTE_CARDS_MAX && r.nCards[k] != -1; ++k) {
                --s.counts[giver];
                ++s.counts[r.nReceiver[k]];
                if (s.Own(giver))
                    s.hand.erase(r.nCards[k]);
                if (s.Own(r.nReceiver[k]))
                    s.hand.insert(r.nCards[k]);
            }
        }
        break;
    }
    case GR_CALL_PASS: {
        ASSERT_EQ(b.size(), sizeof(CallRecord));
        const CallRecord call = As<CallRecord>(b);
        if (call.nType == CALL_YIELD) {
            std::vector<int32_t> handed{kCard215};
            for (int32_t k = 0; k <= call.nHandedLast && k < CALL_HANDED_MAX; ++k)
                if (call.nHanded[k] != -1)
                    handed.push_back(call.nHanded[k]);
            for (int32_t id : handed) {
                --s.counts[call.nOtherChair];
                ++s.counts[call.nChair];
                if (s.Own(call.nOtherChair)) {
                    EXPECT_EQ(s.hand.erase(id), 1u) << "a yield hands over a card the yielder lacks: " << id;
                }
                if (s.Own(call.nChair))
                    s.hand.insert(id);
            }
        } else if (call.nType == CALL_ALLY) {
            s.nLandlord = call.nChair;
            s.nAlly = call.nOtherChair;
            s.nCalled = call.nCalledCard;
            EXPECT_EQ(call.nCalledCard % 54, call.nShown[0] % 54);
        }
        break;
    }
    case GR_OPEN_PLAY:
        ASSERT_EQ(b.size(), sizeof(OpenPlayRecord));
        EXPECT_EQ(As<OpenPlayRecord>(b).nChair, s.nAlly) << "the ally chooses (the landlord when alone)";
        s.nExpectNext = s.nLandlord;
        break;
    case GR_CHECK_CARDS: {
        ASSERT_EQ(b.size(), sizeof(CardCheckNotice));
        const CardCheckNotice check = As<CardCheckNotice>(b);
        int32_t held[VKBR_CHAIRS] = {};
        std::set<int32_t> own;
        for (const CardCheckRecord& r : check.cards) {
            if (r.nChairNO == s.nChair && r.nCardID != -1)
                own.insert(r.nCardID);
            else
                EXPECT_EQ(r.nCardID, -1) << "another chair's card shown";
            if (r.nChairNO >= 0 && r.nChairNO < VKBR_CHAIRS && !s.thrown.count(r.nCardID))
                ++held[r.nChairNO];
        }
        EXPECT_EQ(own, s.hand) << "the check equals the hand";
        for (int32_t c = 0; c < VKBR_CHAIRS; ++c)
            EXPECT_EQ(held[c], s.counts[c]) << "the check's holders, chair " << c;
        s.bChecked = true;
        break;
    }
    case NOTIFY_CARDS_THROWN: {
        ASSERT_EQ(b.size(), sizeof(CardsThrow));
        const CardsThrow t = As<CardsThrow>(b);
        EXPECT_EQ(t.nChairNO, s.nExpectNext) << "the chair accepted is the one named before";
        for (int32_t i = 0; i < t.Unite.nCardCount; ++i) {
            const int32_t id = t.Unite.nCardIDs[i];
            EXPECT_TRUE(s.thrown.insert(id).second) << "card " << id << " thrown twice";
            if (s.Own(t.nChairNO)) {
                EXPECT_EQ(s.hand.erase(id), 1u) << "an own card thrown that the hand lacks: " << id;
            }
        }
        s.counts[t.nChairNO] -= t.Unite.nCardCount;
        s.info.nLastThrowChair = t.nChairNO;
        s.info.LastUnite = t.Unite;
        s.nExpectNext = t.nNextChair;
        break;
    }
    case NOTIFY_TURN_AFTER_CHAIR:
        ASSERT_EQ(b.size(), sizeof(TurnAfterChairNotice));
        EXPECT_EQ((As<TurnAfterChairNotice>(b).nChair + 4) % 5, s.nExpectNext) << "the clock goes to the next chair";
        break;
    case NOTIFY_PLAYER_PASSED: {
        ASSERT_EQ(b.size(), sizeof(CardsPass));
        const CardsPass p = As<CardsPass>(b);
        EXPECT_EQ(p.nChairNO, s.nExpectNext) << "the chair that passed is the one named before";
        s.nExpectNext = p.nNextChair;
        if (p.bNewTrick)
            s.info.nLastThrowChair = -1;
        break;
    }
    case NOTIFY_GAME_DATA: {
        ASSERT_EQ(b.size(), sizeof(VkBrGameResult));
        s.result = std::make_unique<VkBrGameResult>(As<VkBrGameResult>(b));
        EXPECT_EQ(std::accumulate(s.result->Base.nScoreDiffs, s.result->Base.nScoreDiffs + VKBR_CHAIRS, 0), 0)
            << "zero-sum scores";
        s.bOver = true;
        s.bRound = false;
        break;
    }
    default:
        break;
    }
    CheckCounts(s);
}

inline void RoundTest::Act(Seat& s, const sockettest::Notice& n)
{
    switch (n.dwId) {
    case NOTIFY_GAME_START:
    case NOTIFY_RANDOM_TABLE:
        EXPECT_EQ(Relay(s, GR_BUY_THREE, nullptr, 0), REPLY_OK);
        break;
    case GR_BUY_THREE:
        EXPECT_EQ(Relay(s, GR_BUY_THREE_DONE, nullptr, 0), REPLY_OK);
        break;
    case GR_TRIBUTE:
    case GR_TRIBUTE_NOTICE: {
        const TributeAck ack{s.nChair};
        EXPECT_EQ(Relay(s, n.dwId, &ack, sizeof ack), REPLY_OK);
        break;
    }
    case GR_CALL_PASS: {
        const CallRecord ask = As<CallRecord>(n.body);
        if (ask.nType == CALL_ALLY && ask.nOtherChair == s.nChair && !s.script.bSilent) {
            const OpenPlayRecord open{s.script.nChoice, s.nChair, {}};
            EXPECT_EQ(Relay(s, GR_OPEN_PLAY, &open, sizeof open), REPLY_OK);
        }
        if (ask.nType != CALL_ASK || ask.nChair != s.nChair || s.script.bSilent)
            break;
        const std::vector<int32_t> copies = CallableCopies(s.Hand());
        CallRecord call{};
        call.nChair = s.nChair;
        FillMinusOne(call.nShown, CALL_SHOWN_MAX);
        if (s.script.bCall && !copies.empty()) {
            call.nType = CALL_ALLY;
            call.nShownCount = std::min<int32_t>(static_cast<int32_t>(copies.size()), 3);
            std::copy(copies.begin(), copies.begin() + call.nShownCount, call.nShown);
        } else {
            call.nType = CALL_YIELD;
        }
        EXPECT_EQ(Relay(s, GR_CALL_PASS, &call, sizeof call), REPLY_OK);
        break;
    }
    case GR_OPEN_PLAY: {
        const RequestHead head{s.host.nUserId, kRoom, kTable, s.nChair};
        EXPECT_EQ(Send(s, GR_CHECK_CARDS, &head, sizeof head), REPLY_OK);
        break;
    }
    case GR_CHECK_CARDS:
    case NOTIFY_CARDS_THROWN:
    case NOTIFY_PLAYER_PASSED:
    case NOTIFY_THROWING_STARTED:
        if (s.bChecked && s.bRound && s.nExpectNext == s.nChair)
            TakeTurn(s);
        break;
    default:
        break;
    }
}

inline void RoundTest::TakeTurn(Seat& s)
{
    s.SyncRules();
    if (s.script.onTurn && !s.script.onTurn())
        return;
    s.SyncRules();
    CardsThrow t{};
    if (ChooseRobotThrow(s.rules, s.nChair, &t))
        EXPECT_EQ(Throw(s, t.Unite), REPLY_OK) << m_server->All();
    else
        EXPECT_EQ(Pass(s), REPLY_OK);
}

} // namespace roundtest
