// Notification routing: each id reaches its handler with the body's bytes, a body shorter
// than what its handler reads reaches nothing, the thrown cards come padded, and the table
// records land in the game data.

#include "cardtable/cardgame/CardGameApp.h"
#include "cardtable/cardgame/CardGameConnection.h"
#include "cardtable/game/VkBrGameData.h"
#include "cardtable/game/VkBrGameView.h"
#include "cardtable/game/VkBrNotify.h"
#include "cardtable/protocol/CardLayerIds.h"
#include "framework/panels/SystemLayer.h"
#include "framework/protocol/RequestIds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Copies the record's memory as it lies, padding included. Comparing two results is therefore a
// compare of whole records, which is why expected records are built from {} before their fields
// are set.
template <typename T> std::string Bytes(const T& record)
{
    // The explicit length keeps zero bytes inside the string; without it the copy would end at the
    // first one.
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// Every handler call as "name" and the bytes it was given.
class RecordingGameView : public CVkBrGameView {
public:
    struct Call {
        std::string name;
        // Empty for handlers that take no argument, so for those a test can check the name alone.
        std::string bytes;
    };
    void OnPlayerStarted(int nChair) override { Add("OnPlayerStarted", nChair); }
    void OnPlayerOffline(int nUserID) override { Add("OnPlayerOffline", nUserID); }
    void HideReadyMarks() override { calls.push_back({"HideReadyMarks", {}}); }
    void OnTurnAfterChair(int nChair) override { Add("OnTurnAfterChair", nChair); }
    void OnThrowingStarted() override { calls.push_back({"OnThrowingStarted", {}}); }
    void OnCardsThrown(const CardsThrow& r) override { calls.push_back({"OnCardsThrown", Bytes(r)}); }
    void OnPlayerPassed(const CardsPass& r) override { calls.push_back({"OnPlayerPassed", Bytes(r)}); }
    void RouteCardNotify(const RelayHead& head, const BYTE* p, int n) override
    {
        // Head and inner body are joined in the order they travel, so a test can compare the
        // result with the very bytes it dispatched.
        calls.push_back({"RouteCardNotify", Bytes(head) + std::string(reinterpret_cast<const char*>(p), n)});
    }
    void ShowSeeCardsRequest(int, const BYTE* p, int n) override
    {
        calls.push_back({"ShowSeeCardsRequest", std::string(reinterpret_cast<const char*>(p), n)});
    }
    void OnSeeCardsReply(const SeeCardsAnswer& r) override
    {
        // Just the first 24 bytes are kept, the length of the body the routing test sends for this
        // id. What the rest of the record holds is not compared.
        calls.push_back({"OnSeeCardsReply", Bytes(r).substr(0, 24)});
    }
    void OnShowWatchedCards(const WatchedCardsNotice& r) override { calls.push_back({"OnShowWatchedCards", Bytes(r)}); }
    void ResetCards() override { calls.push_back({"ResetCards", {}}); }
    void RefreshBoards() override { calls.push_back({"RefreshBoards", {}}); }
    void ShowGameHeader() override { calls.push_back({"ShowGameHeader", {}}); }
    void OnBuyThree(const BuyThreeNotice& r) override { calls.push_back({"OnBuyThree", Bytes(r)}); }
    void OnCallPass(const CallRecord& r) override { calls.push_back({"OnCallPass", Bytes(r)}); }
    void OnOpenPlay(const OpenPlayRecord& r) override { calls.push_back({"OnOpenPlay", Bytes(r)}); }
    void OnTributeNotice(const TributeNotice& r) override { calls.push_back({"OnTributeNotice", Bytes(r)}); }
    void OnTribute(const TributeNotice& r) override { calls.push_back({"OnTribute", Bytes(r)}); }
    void OnVoicePhrase(const VoiceRecord& r) override { calls.push_back({"OnVoicePhrase", Bytes(r)}); }
    void OnCheckCards(const CardCheckNotice& r) override { calls.push_back({"OnCheckCards", Bytes(r)}); }
    void ShowRoundSummary() override { calls.push_back({"ShowRoundSummary", {}}); }
    void ShowChatBubble(const PlayerStatusNotice& r) override { calls.push_back({"ShowChatBubble", Bytes(r)}); }

    // In call order. Dispatch empties it first, so after a Dispatch it holds what that one body
    // caused.
    std::vector<Call> calls;

private:
    // The int32_t parameter fixes the recorded size at four bytes, the same form that Word and a
    // four-byte substr of a body have.
    void Add(const char* pszName, int32_t n) { calls.push_back({pszName, Bytes(n)}); }
};

// A side column that counts its match list refreshes.
class RecordingLayer : public CSystemLayer {
public:
    void RefreshMatchList() override { ++refreshes; }
    int refreshes = 0;
};

// A connection that answers each request at once, a waited one with the reply set here, and
// keeps the ids of the refused notifications it is asked to report.
class AnsweringConnection : public CCardGameConnection {
public:
    // The base gets a null pointer and zeros because requests end in the overrides below and need
    // no peer.
    AnsweringConnection() : CCardGameConnection(nullptr, 0, 0, 0) {}
    BOOL ProcessRequest(std::string&, DWORD dwRequestId, DWORD* pnLength, void*, DWORD* pdwReplyCode, BYTE** ppReply,
                        int nWait) override
    {
        // Noted before the failure check, so a refused request also shows up in the list; the
        // failing case of the waited request test expects exactly that.
        sent.push_back({dwRequestId, nWait});
        // Returns before any output parameter is written, so the caller gets neither a reply code
        // nor a reply.
        if (bFail)
            return FALSE;
        *pdwReplyCode = REPLY_OK;
        *pnLength = 0;
        // A reply goes out for a waited request and a non-empty reply string; otherwise the length
        // stays 0 and ppReply is left as the caller set it. The buffer comes from new[] and no
        // pointer to it is kept here, so it belongs to the caller.
        if (nWait && !reply.empty()) {
            *ppReply = new BYTE[reply.size()];
            std::memcpy(*ppReply, reply.data(), reply.size());
            *pnLength = static_cast<DWORD>(reply.size());
        }
        return TRUE;
    }
    // Appends and is never emptied by the tests, so they compare the count before and after a
    // dispatch and look at back() for the latest id.
    BOOL ReportNotifyFailure(DWORD dwNotifyId, const void*, DWORD, const LastNotifyRecord&) override
    {
        refused.push_back(dwNotifyId);
        return TRUE;
    }
    std::vector<std::pair<DWORD, int>> sent;
    std::vector<DWORD> refused;
    std::string reply;
    bool bFail = false;
};

// Hands out its own members wherever the routing asks the application for game data, view, side
// column, connection or notify object. A test sets the public fields and reads the effects back
// from them, with no window or server involved.
class RoutingApp : public CCardGameApp {
public:
    RoutingApp() : CCardGameApp("vkbrroute", 22378, 1, 0) {}
    // Makes 0 to 4 the chairs of the table; the chairs used in these tests stay in that range.
    int GetChairCount() override { return 5; }
    CGameData* GetGameData() override { return &data; }
    GameObject* GetGameView() override { return pView; }
    GameObject* GetSubSystem() override { return &layer; }
    CGameConnection* GetConnection() override { return &connection; }
    CGameNotify* GetNotify() override { return &notify; }
    BOOL IsRejectKanPaiAsk() override { return bReject; }
    BOOL IsMatch() override { return bMatch; }
    CVkBrGameData data;
    RecordingLayer layer;
    AnsweringConnection connection;
    CVkBrNotify notify;
    // Stays null until the fixture's SetUp fills it. The last test sets it back to null to run the
    // handlers with no view.
    GameObject* pView = nullptr;
    BOOL bReject = FALSE;
    BOOL bMatch = FALSE;
};

// A body of n bytes counting up from a seed, so that every byte tells where it came from.
std::string Pattern(size_t n, int nSeed = 1)
{
    std::string body(n, '\0');
    // The defaults give 1, 8, 15, 22 and so on. Since 7 is odd, the low byte repeats only after
    // 256 steps, so a body read from a slightly wrong offset gives different bytes. The cast keeps
    // the low byte of a large seed.
    for (size_t i = 0; i < n; ++i)
        body[i] = static_cast<char>(nSeed + i * 7);
    return body;
}

// One 32-bit field of a body, used to put small bodies together word by word.
std::string Word(int32_t n) { return Bytes(n); }

class Routing : public ::testing::Test {
protected:
    void SetUp() override { m_app.pView = &m_view; }
    // Forgets earlier view calls first, so an empty list afterwards means that this body reached
    // no recorded handler. The refused ids in the connection are not reset.
    void Dispatch(DWORD dwId, const std::string& body)
    {
        m_view.calls.clear();
        m_notify.DispatchNotify(dwId, reinterpret_cast<const BYTE*>(body.data()), static_cast<int>(body.size()));
    }
    // Declared first, so the app is constructed before the view and the notify object and
    // destroyed after them. The notify object is never handed the app by the test.
    RoutingApp m_app;
    RecordingGameView m_view;
    CVkBrNotify m_notify;
};

} // namespace

// Sends every row twice: the whole body must cause exactly one call with the right bytes, and the
// same body without its last byte must cause none.
TEST_F(Routing, EachIdReachesItsHandlerWholeAndShortBodiesNothing)
{
    struct Case {
        DWORD dwId;
        size_t nSize; // the body the handler reads
        const char* pszHandler;
        size_t nKept; // bytes of the body the handler sees from the start; 0: a word at nWordAt
        size_t nWordAt;
    };
    // A row with nKept 0 checks a single word. For NOTIFY_PLAYER_STARTED the body has 16 bytes and
    // the handler must get bytes 12 to 15, the fourth word; for 221165 it must get bytes 4 to 7 of
    // 8.
    const Case cases[] = {
        {NOTIFY_PLAYER_STARTED, 16, "OnPlayerStarted", 0, 12},
        {NOTIFY_PLAYER_OFFLINE, 4, "OnPlayerOffline", 0, 0},
        {221165, 8, "OnTurnAfterChair", 0, 4},
        {NOTIFY_PLAYER_PASSED, sizeof(CardsPass), "OnPlayerPassed", sizeof(CardsPass), 0},
        {NOTIFY_SEE_CARDS_ANSWERED, 24, "OnSeeCardsReply", 24, 0},
        {NOTIFY_WATCHED_CARDS, sizeof(WatchedCardsNotice), "OnShowWatchedCards", sizeof(WatchedCardsNotice), 0},
        {GR_BUY_THREE, 100, "OnBuyThree", 100, 0},
        {GR_CALL_PASS, 124, "OnCallPass", 124, 0},
        {GR_OPEN_PLAY, 24, "OnOpenPlay", 24, 0},
        {GR_TRIBUTE_NOTICE, 340, "OnTributeNotice", 340, 0},
        {GR_TRIBUTE, 340, "OnTribute", 340, 0},
        {GR_VOICE_PHRASE, 8, "OnVoicePhrase", 8, 0},
        {GR_CHECK_CARDS, 2592, "OnCheckCards", 2592, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszHandler);
        // The id seeds the pattern, so the bytes of one row are not simply those of the next.
        const std::string body = Pattern(c.nSize, static_cast<int>(c.dwId));
        Dispatch(c.dwId, body);
        // An ASSERT, because the lines below index the first call.
        ASSERT_EQ(m_view.calls.size(), 1u);
        EXPECT_EQ(m_view.calls[0].name, c.pszHandler);
        const std::string expected = c.nKept ? body.substr(0, c.nKept) : body.substr(c.nWordAt, 4);
        EXPECT_EQ(m_view.calls[0].bytes, expected);
        // One byte under the size read, for example 123 instead of 124 for GR_CALL_PASS. This pins
        // the limit from below as the first dispatch pins it from above.
        Dispatch(c.dwId, body.substr(0, c.nSize - 1));
        EXPECT_TRUE(m_view.calls.empty());
    }
}

// Walks the real handler table instead of a copy, so a new row is tested with its own minimum size
// as soon as it is added.
TEST_F(Routing, EveryCardIdTakesItsMinimumAndRefusesOneByteLess)
{
    std::set<DWORD> ids;
    const auto reports = [&] { return m_app.connection.refused.size(); };
    for (const CCardGameNotify::CardNotifyEntry& entry : CCardGameNotify::GetCardNotifyTable()) {
        const DWORD id = entry.dwId;
        SCOPED_TRACE(id);
        // insert reports false when the id is already in the set, which catches two rows for one
        // id.
        EXPECT_TRUE(ids.insert(id).second) << "two rows";
        ASSERT_NE(entry.pHandler, nullptr);
        ASSERT_GE(entry.nMinSize, 0);
        const size_t nBefore = reports();
        // Zeroed bodies of the minimum size are read within their bytes and never refused.
        Dispatch(id, std::string(static_cast<size_t>(entry.nMinSize), '\0'));
        EXPECT_EQ(reports(), nBefore);
        // With a minimum of 0 there is no shorter body, and nMinSize - 1 would turn into a huge
        // size_t for the string below.
        if (entry.nMinSize == 0)
            continue;
        Dispatch(id, std::string(static_cast<size_t>(entry.nMinSize - 1), '\0'));
        // Exactly one report for each refusal: neither a silent drop nor a double report passes.
        ASSERT_EQ(reports(), nBefore + 1);
        EXPECT_EQ(m_app.connection.refused.back(), id);
        EXPECT_TRUE(m_view.calls.empty());
    }
    // The number of rows is fixed here, so adding or removing a card id needs this count changed
    // too.
    EXPECT_EQ(ids.size(), 11u);
}

// The body has 64 bytes, so the silence cannot be put down to an empty body.
TEST_F(Routing, UnroutedGameIdsReachNothing)
{
    for (DWORD dwId : {GR_READY_TIMEOUT, GR_BUY_THREE_DONE, 19930428u, 19930433u}) {
        SCOPED_TRACE(dwId);
        Dispatch(dwId, Pattern(64));
        EXPECT_TRUE(m_view.calls.empty());
    }
}

TEST_F(Routing, ThrownCardsArePaddedAndCut)
{
    // 12 header words and a combination of 4 cards: the rest of the record as prepared.
    std::string body = Pattern(48);
    // A combination that says it holds 4 cards. Its first 16 bytes go into the body, and the four
    // card words follow at once, so the body ends in the middle of the card array: 48 + 16 + 16 =
    // 80 bytes.
    CardUnite unite{};
    unite.nCardCount = 4;
    body += Bytes(unite).substr(0, 16) + Word(10) + Word(11) + Word(12) + Word(13);
    ASSERT_EQ(body.size(), 80u);
    Dispatch(NOTIFY_CARDS_THROWN, body);
    ASSERT_EQ(m_view.calls.size(), 1u);
    CardsThrow seen{};
    std::memcpy(&seen, m_view.calls[0].bytes.data(), sizeof seen);
    EXPECT_EQ(m_view.calls[0].bytes.substr(0, 80), body);
    // Card 13 is the last word of the body, at offset 76. Finding it in slot 3 shows that the
    // cards start 16 bytes into the combination.
    EXPECT_EQ(seen.Unite.nCardIDs[3], 13);
    for (int i = 4; i < UNITE_CARD_MAX; ++i)
        EXPECT_EQ(seen.Unite.nCardIDs[i], -1);

    // A body longer than the record is not refused but cut: of 400 bytes the handler sees the
    // first 320.
    const std::string longBody = Pattern(400);
    Dispatch(NOTIFY_CARDS_THROWN, longBody);
    ASSERT_EQ(m_view.calls.size(), 1u);
    EXPECT_EQ(m_view.calls[0].bytes, longBody.substr(0, 320));

    // Even an empty body reaches the handler, unlike the records of fixed size above. The header
    // reads as zeros and the card slots as -1, which matters because 0 is a card id.
    Dispatch(NOTIFY_CARDS_THROWN, std::string());
    ASSERT_EQ(m_view.calls.size(), 1u);
    std::memcpy(&seen, m_view.calls[0].bytes.data(), sizeof seen);
    EXPECT_EQ(seen.nChairNO, 0);
    EXPECT_EQ(seen.Unite.nCardIDs[0], -1);
}

TEST_F(Routing, RelayedNoticesPassOnlyWhenTheirInnerBodyFits)
{
    struct Case {
        int32_t nInnerLength;
        size_t nInnerBytes;
        bool bPassed;
    };
    // Inner length as stated, then inner bytes really there. Surplus bytes are allowed (8 stated,
    // 12 sent); a missing byte (9 stated, 8 sent) or a negative length refuses the notice.
    const Case cases[] = {{8, 8, true}, {0, 0, true}, {8, 12, true}, {9, 8, false}, {-1, 8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nInnerLength);
        RelayHead head{1, 2, static_cast<int32_t>(CARD_NOTE_TRUSTEE), 0, c.nInnerLength};
        const std::string inner = Pattern(c.nInnerBytes);
        Dispatch(NOTIFY_RELAYED, Bytes(head) + inner);
        ASSERT_EQ(m_view.calls.size(), c.bPassed ? 1u : 0u);
        if (c.bPassed) {
            // The view gets just the stated length, so with 12 bytes sent the last 4 are left off.
            EXPECT_EQ(m_view.calls[0].bytes, Bytes(head) + inner.substr(0, c.nInnerLength));
        }
        // The joined string is a temporary that lives until the end of this full expression, so
        // the pointer is good for the call but must not be used after it.
        m_notify.NoteDispatched(NOTIFY_RELAYED, reinterpret_cast<const BYTE*>((Bytes(head) + inner).data()),
                                static_cast<int>(sizeof head + inner.size()));
        // A refused notice must leave 0 here. The {9, 8} case follows one that passed, so a value
        // kept from the earlier notice would show.
        EXPECT_EQ(m_notify.GetLastNotify().dwZero, c.bPassed ? CARD_NOTE_TRUSTEE : 0u);
    }
    // One byte less than the head of five 32-bit words, so not even the inner length can be read
    // whole.
    Dispatch(NOTIFY_RELAYED, Pattern(19));
    EXPECT_TRUE(m_view.calls.empty());
}

TEST_F(Routing, ReadyMarksThrowingAndSeeCardsFollowTheTable)
{
    // The chair is the fourth word; the three before it are zero, so reading the wrong word would
    // mark chair 0 instead of 3.
    Dispatch(NOTIFY_PLAYER_STARTED, Word(0) + Word(0) + Word(0) + Word(3));
    EXPECT_TRUE(m_app.data.IsChairReady(3));

    Dispatch(NOTIFY_THROWING_STARTED, std::string());
    EXPECT_EQ(m_app.data.GetTableStatus(), 0x101u);
    ASSERT_EQ(m_view.calls.size(), 1u);

    // The same id is sent twice and only the running flag differs: ignored during a game, it hides
    // the ready marks once the flag is cleared.
    m_app.SetGameRunning();
    Dispatch(211300, std::string());
    EXPECT_TRUE(m_view.calls.empty());
    m_app.ClearGameRunning();
    Dispatch(211300, std::string());
    ASSERT_EQ(m_view.calls.size(), 1u);
    EXPECT_EQ(m_view.calls[0].name, "HideReadyMarks");

    const std::string ask = Word(90001) + Pattern(28);
    Dispatch(NOTIFY_SEE_CARDS_ASKED, ask);
    ASSERT_EQ(m_view.calls.size(), 1u);
    EXPECT_EQ(m_view.calls[0].bytes, ask);
    // With asks rejected, the same body that was shown just before must not reach the view.
    m_app.bReject = TRUE;
    Dispatch(NOTIFY_SEE_CARDS_ASKED, ask);
    EXPECT_TRUE(m_view.calls.empty());
}

TEST_F(Routing, TableRecordsLandInTheGameData)
{
    TableInfo info{};
    info.Start.nBoutNO = 4;
    info.nLastThrowChair = 2;
    // A mark in a part of the table outside its start record. It is read again after the game
    // start below.
    info.CardRecords[9].nChairNO = 3;
    Dispatch(NOTIFY_TABLE_INFO, Bytes(info));
    ASSERT_EQ(m_view.calls.size(), 2u);
    EXPECT_EQ(m_view.calls[0].name, "ResetCards");
    EXPECT_EQ(m_view.calls[1].name, "RefreshBoards");
    EXPECT_EQ(std::memcmp(m_app.data.GetTableInfo(), &info, sizeof info), 0);
    // Only a match room's side column reads its list again.
    EXPECT_EQ(m_app.layer.refreshes, 0);
    m_app.bMatch = TRUE;
    Dispatch(NOTIFY_TABLE_INFO, Bytes(info));
    EXPECT_EQ(m_app.layer.refreshes, 1);
    m_app.bMatch = FALSE;

    GameStartRecord start{};
    start.nBoutNO = 5;
    start.dwStatus = 0x1;
    // Sets the ready flag by hand, so that the check after the game start proves the flag was
    // cleared and not merely never set.
    m_app.data.GetEnterReply()->Base.dwChairFlags[1] = CHAIR_STATUS_READY;
    Dispatch(NOTIFY_GAME_START, Bytes(start));
    EXPECT_TRUE(m_app.IsGameRunning());
    EXPECT_FALSE(m_app.data.IsChairReady(1));
    EXPECT_EQ(m_app.data.GetBoutNO(), 5);
    // The game start replaces the start record and leaves the rest of the table as the table info
    // set it.
    EXPECT_EQ(m_app.data.GetTableInfo()->CardRecords[9].nChairNO, 3);
    ASSERT_EQ(m_view.calls.size(), 1u);
    EXPECT_EQ(m_view.calls[0].name, "ShowGameHeader");

    VkBrGameResult result{};
    result.nPlace[0] = 2;
    Dispatch(NOTIFY_GAME_DATA, Bytes(result));
    EXPECT_FALSE(m_app.IsGameRunning());
    EXPECT_EQ(m_app.data.GetTableStatus(), 0u);
    EXPECT_EQ(m_app.data.GetGameDataBlock()->nPlace[0], 2);
    ASSERT_EQ(m_view.calls.size(), 1u);
    EXPECT_EQ(m_view.calls[0].name, "ShowRoundSummary");

    // Short records change nothing.
    for (DWORD dwId : {NOTIFY_TABLE_INFO, NOTIFY_GAME_START, NOTIFY_GAME_DATA}) {
        // 423 bytes are one less than a start record. The bout number checked after the loop is
        // still 5, so nothing was copied from the pattern.
        Dispatch(dwId, Pattern(423));
        EXPECT_TRUE(m_view.calls.empty());
    }
    EXPECT_EQ(m_app.data.GetBoutNO(), 5);
}

// The table view's game requests: a waited one hands its reply on as a relayed notice; one
// not waited for, or one that fails, hands nothing on.
TEST_F(Routing, AWaitedGameRequestsReplyIsRoutedAsARelayedNotice)
{
    // The reply is itself a complete relayed notice, head and 8 inner bytes, with the length in
    // the head matching. Otherwise the routing would drop it and the waited case would see no
    // call.
    const RelayHead head{1, 2, static_cast<int32_t>(CARD_NOTE_TRUSTEE), 0, 8};
    const std::string reply = Bytes(head) + Pattern(8);
    m_app.connection.reply = reply;
    const int32_t body[2] = {5, 6};
    const struct {
        int nWait;
        bool bFail;
        DWORD dwCode;
        bool bRouted;
    } cases[] = {
        {0, false, REPLY_OK, false},
        {1, false, REPLY_OK, true},
        {1, true, CODE_REQUEST_FAILED, false},
    };
    for (const auto& c : cases) {
        // Gives 0, 10 and 11 for the three rows, so a failure names its row.
        SCOPED_TRACE(c.nWait * 10 + c.bFail);
        m_view.calls.clear();
        m_app.connection.sent.clear();
        m_app.connection.bFail = c.bFail;
        EXPECT_EQ(m_view.SendGameRequest(GR_OPEN_PLAY, sizeof body, body, c.nWait), c.dwCode);
        // The game id does not appear here: the request travels inside REQ_GAME_RELAY, and the
        // wait flag reaches the connection unchanged. The failing case is also sent once and not
        // repeated.
        EXPECT_EQ(m_app.connection.sent, (std::vector<std::pair<DWORD, int>>{{REQ_GAME_RELAY, c.nWait}}));
        ASSERT_EQ(m_view.calls.size(), c.bRouted ? 1u : 0u);
        if (c.bRouted) {
            EXPECT_EQ(m_view.calls[0].name, "RouteCardNotify");
            EXPECT_EQ(m_view.calls[0].bytes, reply);
        }
    }
}

// Calls the hook directly. The buffer holds the full record both times, so only the length passed,
// 423 or 424, decides whether it is taken.
TEST_F(Routing, TableRecordHookTakesOnlyAWholeStartRecord)
{
    GameStartRecord start{};
    start.nBoutNO = 8;
    const std::string body = Bytes(start);
    m_notify.OnGameStartData(reinterpret_cast<const BYTE*>(body.data()), 423);
    EXPECT_EQ(m_app.data.GetBoutNO(), 0);
    EXPECT_FALSE(m_app.IsGameRunning());
    m_notify.OnGameStartData(reinterpret_cast<const BYTE*>(body.data()), 424);
    EXPECT_EQ(m_app.data.GetBoutNO(), 8);
    EXPECT_TRUE(m_app.IsGameRunning());
}

// The view's part is skipped, while the table data is still kept up to date: chair 2 becomes ready
// although no view can show it.
TEST_F(Routing, NothingBreaksWithoutAView)
{
    m_app.pView = nullptr;
    Dispatch(GR_CALL_PASS, Pattern(124));
    Dispatch(NOTIFY_PLAYER_PASSED, Pattern(56));
    Dispatch(NOTIFY_PLAYER_STARTED, Word(0) + Word(0) + Word(0) + Word(2));
    EXPECT_TRUE(m_app.data.IsChairReady(2));
}
