// The card layer's and the game's requests as they leave the client: id, every byte, and
// whether they wait for the reply; and the failure rule of the card layer's ids.

#include "cardtable/game/VkBrConnection.h"
#include "cardtable/protocol/CardLayerIds.h"
#include "cardtable/protocol/GameRecords.h"
#include "framework/protocol/RequestIds.h"
#include "tests/framework/connection/ConnectionTestKit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

using namespace conntest;

namespace {

// One request as ProcessRequest received it. The body is a copy, so it stays valid after the
// sender's buffer is gone.
struct Sent {
    DWORD dwId;
    std::string body;
    int nWait;
};

// The game's connection, never connected: every request is kept as it was handed on.
class CapturingConnection : public CVkBrConnection {
public:
    CapturingConnection() : CVkBrConnection(nullptr, 0, 0, 0) {}
    BOOL ProcessRequest(std::string& strError, DWORD dwRequestId, DWORD* pnLength, void* pBody, DWORD* pdwReplyCode,
                        BYTE** ppReply, int nWait) override
    {
        // Recorded before the base class runs, since that call fails on a connection that is down
        // and may change the length.
        sent.push_back({dwRequestId, std::string(static_cast<const char*>(pBody), *pnLength), nWait});
        return CVkBrConnection::ProcessRequest(strError, dwRequestId, pnLength, pBody, pdwReplyCode, ppReply, nWait);
    }
    std::vector<Sent> sent;
};

// The 32-bit word at index nWord, so word 3 starts at byte 12. memcpy avoids an unaligned read;
// the caller must have checked that the body is long enough.
int32_t WordOf(const std::string& body, size_t nWord)
{
    int32_t n = 0;
    std::memcpy(&n, body.data() + nWord * 4, 4);
    return n;
}

// A throw whose first nCards slots hold 100, 101 and so on, with -1 in the rest. The loop is
// bounded by UNITE_CARD_MAX and not by nCards, so counts outside the record, such as 65 or -3, can
// be built without writing past the array.
CardsThrow ThrowOf(int nCards)
{
    CardsThrow record{};
    record.nUserID = kUserId;
    record.nRoomID = kRoomId;
    record.nTableNO = kTableNo;
    record.nChairNO = kChairNo;
    // Adding 4 modulo 5 steps one chair back without a negative remainder: chair 0 gives 4, chair
    // 3 gives 2.
    record.nNextChair = (kChairNo + 4) % 5;
    record.nAutoThrow = 1;
    record.Unite.dwType = 0x4;
    record.Unite.nCardCount = nCards;
    for (int i = 0; i < UNITE_CARD_MAX; ++i)
        record.Unite.nCardIDs[i] = i < nCards ? 100 + i : -1;
    return record;
}

// The host is declared before the connection and so destroyed after it, which keeps the pointer
// given to SetHost valid for the connection's whole life.
class CardRequests : public ::testing::Test {
protected:
    void SetUp() override { m_connection.SetHost(&m_host); }
    RecordingHost m_host;
    CapturingConnection m_connection;
};

} // namespace

TEST_F(CardRequests, EveryRequestSendsItsBodyAndWaitsOnlyForThrowAndPass)
{
    std::string e;
    const int32_t inner[3] = {7, 8, 9};
    // The fields set here show up in the expected body by position: chair at word 2, table at word
    // 3, nNextChair at word 4 and bYield at word 10. The other words stay zero from the
    // initialiser.
    CardsPass pass{};
    pass.nUserID = kUserId;
    pass.nRoomID = kRoomId;
    pass.nChairNO = kChairNo;
    pass.nTableNO = kTableNo;
    pass.nNextChair = 1;
    pass.bYield = 1;

    // Never connected: no request succeeds, but each is handed on.
    struct Case {
        const char* pszName;
        std::function<void()> send;
        DWORD dwId;
        std::string body;
        int nWait;
    };
    const CardsThrow throw1Record = ThrowOf(1);
    // A throw is sent cut to its cards: 64 bytes plus 4 for each card, so 68 for one card and 64 +
    // 176 = 240 for 44. The expected body is therefore a prefix of the record.
    std::string throw1 = std::string(reinterpret_cast<const char*>(&throw1Record), 68);
    const CardsThrow throw44Record = ThrowOf(44);
    std::string throw44 = std::string(reinterpret_cast<const char*>(&throw44Record), 240);
    // The lambdas capture by reference, so the records, the pass and the error string must outlive
    // this table. A relay's body is a head of five words (room, user, inner id, 0, byte count) and
    // then the data; with an empty body the head goes alone.
    const std::vector<Case> cases = {
        {"throw of 1 card", [&] { EXPECT_NE(m_connection.RequestThrow(e, throw1Record), REPLY_OK); }, REQ_THROW_CARDS,
         throw1, 1},
        {"throw of 44 cards", [&] { EXPECT_NE(m_connection.RequestThrow(e, throw44Record), REPLY_OK); },
         REQ_THROW_CARDS, throw44, 1},
        {"pass, chair before table", [&] { EXPECT_NE(m_connection.RequestPass(e, pass), REPLY_OK); }, REQ_PASS_CARDS,
         Words({kUserId, kRoomId, kChairNo, kTableNo, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0}), 1},
        {"relay of 12 bytes",
         [&] { EXPECT_NE(m_connection.SendGameRequest(GR_OPEN_PLAY, sizeof inner, inner, 0), REPLY_OK); },
         REQ_GAME_RELAY, Words({kRoomId, kUserId, static_cast<int32_t>(GR_OPEN_PLAY), 0, 12, 7, 8, 9}), 0},
        {"relay of an empty body",
         [&] { EXPECT_NE(m_connection.SendGameRequest(CARD_NOTE_TABLE_SHOWN, 0, nullptr, 0), REPLY_OK); },
         REQ_GAME_RELAY, Words({kRoomId, kUserId, static_cast<int32_t>(CARD_NOTE_TABLE_SHOWN), 0, 0}), 0},
        {"see cards", [&] { m_connection.RequestSeeCards(); }, REQ_SEE_CARDS,
         Words({kUserId, kRoomId, kTableNo, kChairNo, 0, 0, 0, 0}), 0},
        {"card check", [&] { EXPECT_TRUE(m_connection.RequestCardCheck()); }, GR_CHECK_CARDS,
         Words({kUserId, kRoomId, kTableNo, kChairNo}), 0},
        {"ready time-out, room and table first", [&] { EXPECT_TRUE(m_connection.RequestReadyTimeout()); },
         GR_READY_TIMEOUT, Words({kRoomId, kTableNo, kUserId, kChairNo}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Emptied for each case so that the size check below proves one call hands on exactly one
        // request. That check is fatal because the lines after it index the first entry.
        m_connection.sent.clear();
        c.send();
        ASSERT_EQ(m_connection.sent.size(), 1u);
        EXPECT_EQ(m_connection.sent[0].dwId, c.dwId);
        EXPECT_EQ(m_connection.sent[0].body, c.body);
        EXPECT_EQ(m_connection.sent[0].nWait, c.nWait);
    }
}

TEST_F(CardRequests, ThrowLengthFollowsTheCardCountWithinTheRecord)
{
    // The count is held to 0 through 64 before the length is worked out: 64 cards give 64 + 256 =
    // 320 bytes, 65 give the same, and -3 counts as none.
    EXPECT_EQ(CCardGameConnection::ThrowLength(ThrowOf(0)), 64u);
    EXPECT_EQ(CCardGameConnection::ThrowLength(ThrowOf(64)), 320u);
    EXPECT_EQ(CCardGameConnection::ThrowLength(ThrowOf(65)), 320u);
    EXPECT_EQ(CCardGameConnection::ThrowLength(ThrowOf(-3)), 64u);
}

TEST_F(CardRequests, NotificationReportNamesTheRelayedInnerId)
{
    // A relayed notification of 24 bytes: the five-word head with the inner id at word 2 and a
    // byte count of 4, then one data word.
    std::vector<int32_t> relay = {kRoomId, kUserId, static_cast<int32_t>(CARD_NOTE_TRUSTEE), 0, 4, 2};
    LastNotifyRecord last{NOTIFY_RELAYED, static_cast<uint32_t>(CARD_NOTE_BACK), 24, 1234};
    struct Case {
        DWORD dwId;
        int nBytes;
        int32_t nInner;
    };
    // The inner id is reported only for a relay with its whole head of 20 bytes. At 12 bytes the
    // id itself would fit, yet 0 is expected; the third case has enough bytes but is no relay.
    const Case cases[] = {{NOTIFY_RELAYED, 24, CARD_NOTE_TRUSTEE},
                          {NOTIFY_RELAYED, 12, 0}, // no whole head: nothing read
                          {NOTIFY_CARDS_THROWN, 24, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nBytes);
        m_connection.sent.clear();
        m_connection.ReportNotifyFailure(c.dwId, relay.data(), c.nBytes, last);
        ASSERT_EQ(m_connection.sent.size(), 1u);
        const std::string& body = m_connection.sent[0].body;
        // 128 bytes are 32 words, the limit of the loop below. This must be fatal, as WordOf does
        // not check its index.
        ASSERT_EQ(body.size(), 128u);
        EXPECT_EQ(m_connection.sent[0].dwId, REQ_NOTIFY_FAILURE);
        EXPECT_EQ(m_connection.sent[0].nWait, 0);
        EXPECT_EQ(WordOf(body, 0), kUserId);
        EXPECT_EQ(WordOf(body, 1), kRoomId);
        EXPECT_EQ(WordOf(body, 2), kTableNo);
        EXPECT_EQ(WordOf(body, 3), kTableNo);
        // Words 5 to 7 describe the notification that failed; words 9, 10 and 12 repeat the id,
        // inner id and last field of the earlier one in last.
        EXPECT_EQ(WordOf(body, 5), static_cast<int32_t>(c.dwId));
        EXPECT_EQ(WordOf(body, 6), c.nInner);
        EXPECT_EQ(WordOf(body, 7), c.nBytes);
        EXPECT_EQ(WordOf(body, 9), static_cast<int32_t>(NOTIFY_RELAYED));
        EXPECT_EQ(WordOf(body, 10), static_cast<int32_t>(CARD_NOTE_BACK));
        EXPECT_EQ(WordOf(body, 12), 1234);
        // The unused tail must go out as zeros, not as leftover memory.
        for (size_t i = 13; i < 32; ++i)
            EXPECT_EQ(WordOf(body, i), 0);
    }
}

TEST_F(CardRequests, CardIdsFailOnlyWhenTheCallerWaits)
{
    // The connection is down: every send fails in the framework.
    std::string e;
    DWORD nLength = 0;
    DWORD dwCode = 0;
    BYTE* pReply = nullptr;
    // The same dead connection gives different results: a throw that waits fails, a relay that
    // does not wait passes as sent. REQ_NOTIFY_FAILURE fails even without waiting, so the leniency
    // does not reach that id.
    EXPECT_FALSE(m_connection.ProcessRequest(e, REQ_THROW_CARDS, &nLength, nullptr, &dwCode, &pReply, 1));
    EXPECT_TRUE(m_connection.ProcessRequest(e, REQ_GAME_RELAY, &nLength, nullptr, &dwCode, &pReply, 0));
    EXPECT_FALSE(m_connection.ProcessRequest(e, REQ_NOTIFY_FAILURE, &nLength, nullptr, &dwCode, &pReply, 0));
    EXPECT_EQ(m_connection.RequestThrow(e, ThrowOf(2)), CODE_REQUEST_FAILED);
    // The caller of a relay still learns of the dead connection, through the reply code instead of
    // a failed request.
    EXPECT_EQ(m_connection.SendGameRequest(GR_VOICE_PHRASE, 0, nullptr, 0), REPLY_DISCONNECTED);

    // The outputs start with values a failure must not leave behind, so the checks below prove
    // that the call resets both. The pointer is a marker and is never dereferenced.
    BYTE* pWaited = reinterpret_cast<BYTE*>(1);
    DWORD nInner = 0;
    int bSuccess = 1;
    EXPECT_EQ(m_connection.SendGameRequestWait(GR_CALL_PASS, &pWaited, &nInner, nullptr, &bSuccess),
              CODE_REQUEST_FAILED);
    EXPECT_EQ(pWaited, nullptr);
    EXPECT_EQ(bSuccess, 0);
    EXPECT_EQ(m_connection.sent.back().nWait, 1);

    // Card layer and game ids share the card time-out; the version check keeps a different one, 15
    // seconds.
    EXPECT_EQ(m_connection.GetRequestTimeout(REQ_THROW_CARDS), CARD_REQUEST_TIMEOUT_SEC);
    EXPECT_EQ(m_connection.GetRequestTimeout(GR_READY_TIMEOUT), CARD_REQUEST_TIMEOUT_SEC);
    EXPECT_EQ(m_connection.GetRequestTimeout(REQ_CHECK_VERSION), 15u);
}
