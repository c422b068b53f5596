// A whole round of the game's phases fed as the server's notifications through the real
// routing, on the table of the headless main window, checked step by step: the table
// status, the chat lines, the own hand, the table state of the call and of open play, the
// players' result box, and the requests the client sends, in order and byte for byte.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <unistd.h>

#include "cardtable/game/VkBrCard.h"
#include "cardtable/game/VkBrGameView.h"
#include "cardtable/game/VkBrPlayerBoard.h"
#include "cardtable/protocol/CardRequests.h"
#include "engine/objects/Button.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/NumberText.h"
#include "engine/objects/PictureObject.h"
#include "framework/protocol/RequestIds.h"
#include "net/Log.h"
#include "tests/cardtable/game/RoundScript.h"
#include "tests/support/DealRecord.h"

namespace {

using namespace roundtest;

// The chair the client sits on. It differs from 0 so that a field left at zero cannot pass for the
// own chair.
constexpr int kOwn = 1;
// The tests send these ids to the view through SendEvent, with the view's own id as source, in
// place of a press on a choice button.
constexpr DWORD EV_YIELD = 80000156;
constexpr DWORD EV_FIND_ALLY = 80000157;
constexpr DWORD EV_OPEN_PLAY_ALONE = 80000160;

bool Has(const std::vector<int>& hand, int nCard) { return std::find(hand.begin(), hand.end(), nCard) != hand.end(); }

class ScriptedRound : public RoundFixture {
public:
    // The deal most tests here start from. They rely on its exact ids, so a changed card also
    // changes the hand sizes and the calls expected further down.
    static GameStartRecord Start()
    {
        // The own 44 cards: 10 to 50, then three of the value 3 (the face "5"), which can call.
        std::vector<int32_t> cards;
        // Both ends count: 41 cards, which with the three below make 44.
        for (int id = 10; id <= 50; ++id)
            cards.push_back(id);
        // Ids 54 apart share a face: 3, 3 + 54 = 57 and 57 + 54 = 111.
        cards.insert(cards.end(), {3, 57, 111});
        return DealRecord(kOwn, cards);
    }

    static DWORD Status(RoundApp& app) { return app.GetGameData()->GetTableStatus(); }

protected:
    // The requests sent since the mark.
    static std::vector<SentRequest> SentSince(RoundApp& app, size_t nMark)
    {
        // A copy of the tail of the list. The mark must be a size taken earlier from the same
        // list, and a pointer into the returned vector is good only within the expression that
        // made the call.
        return {app.connection.sent.begin() + static_cast<std::ptrdiff_t>(nMark), app.connection.sent.end()};
    }

    // Looks at the id alone and ignores how often it was sent; tests that care check SentSince for
    // the count and the body.
    static bool Sent(RoundApp& app, size_t nMark, DWORD dwId)
    {
        for (const SentRequest& r : SentSince(app, nMark))
            if (r.dwId == dwId)
                return true;
        return false;
    }
};

// The phases build on each other: hand, status and table state carry over from one block to the
// next, so a step changed in the middle shifts the expected numbers after it.
TEST_F(ScriptedRound, EveryPhaseShowsAndAnswersAsTheServerDrivesIt)
{
    WithRound([](RoundApp& app, CVkBrGameView& view) {
        // Set before the first notification, because the deal and what follows are shown from the
        // own chair's side.
        app.nChair = kOwn;
        CGameData* pData = app.GetGameData();
        TableInfo* pTable = view.GetTableInfo();
        ASSERT_NE(pTable, nullptr);

        //---- The deal, then the buy-three request once ----
        Notify(app, NOTIFY_GAME_START, Start());
        EXPECT_EQ(Status(app), 0x20001u);
        // The request does not come with the notification but some time into the deal, so engine
        // time is run until it appears. The further 500 then show that no second one follows.
        ASSERT_TRUE(RunUntil([&] { return !app.connection.sent.empty(); }, 6000));
        Run(500);
        ASSERT_EQ(app.connection.sent.size(), 1u);
        EXPECT_EQ(app.connection.sent[0].dwId, GR_BUY_THREE);
        EXPECT_TRUE(app.connection.sent[0].bRelayed);
        EXPECT_EQ(app.connection.sent[0].body, "");
        EXPECT_EQ(OwnHand(view).size(), 44u);

        //---- Buying three: chair 1 gives card 10 to chair 3 and gets card 200 ----
        BuyThreeNotice buy{};
        // Chair 1 gives card 10 and receives 200, so the hand keeps its 44 cards; the checks must
        // look at the ids, not just the count.
        buy.records[2] = {1, kOwn, 3, 200, 10};
        buy.records[4] = {1, 5, 0, 201, -1}; // a buyer outside the table: nothing moves
        // Marks are taken before the notification, so requests and chat lines counted from them
        // can only come from this phase.
        size_t nMark = app.connection.sent.size();
        size_t nChat = app.chat.size();
        Notify(app, GR_BUY_THREE, buy);
        EXPECT_EQ(Status(app), 0x20001u);
        // Nothing is sent at once; the done request may come only after the exchange has been
        // played out.
        EXPECT_EQ(SentSince(app, nMark).size(), 0u);
        ASSERT_TRUE(RunUntil([&] { return Sent(app, nMark, GR_BUY_THREE_DONE); }, 8000));
        // Comparing the whole tail of the chat also proves that the record with chair 5 wrote no
        // line.
        EXPECT_EQ((std::vector<std::string>(app.chat.begin() + static_cast<std::ptrdiff_t>(nChat), app.chat.end())),
                  (std::vector<std::string>{"【买三】<c=16711680>p1<c=0>用<z=牌角,10>向<c=16711680>p3<c=0>买三\r\n"}));
        ASSERT_EQ(SentSince(app, nMark).size(), 1u);
        EXPECT_EQ(SentSince(app, nMark)[0].body, "");
        std::vector<int> hand = OwnHand(view);
        EXPECT_EQ(hand.size(), 44u);
        EXPECT_TRUE(Has(hand, 200));
        EXPECT_FALSE(Has(hand, 10));

        //---- A "拉贡" tribute: chair 2 gives card 201 to chair 1 ----
        TributeNotice tribute{};
        // Receivers and cards are set to -1 first, since 0 is both a chair and a card and would
        // read as a real tribute.
        for (TributeRecord& r : tribute.records) {
            std::fill(std::begin(r.nReceiver), std::end(r.nReceiver), -1);
            std::fill(std::begin(r.nCards), std::end(r.nCards), -1);
        }
        // The index of the record is the giving chair: record 2 makes p2 the giver in the chat
        // line. The card corner there reads 39 because 201 = 3 * 54 + 39.
        tribute.records[2].bUsed = 1;
        tribute.records[2].nReceiver[0] = kOwn;
        tribute.records[2].nCards[0] = 201;
        nMark = app.connection.sent.size();
        nChat = app.chat.size();
        Notify(app, GR_TRIBUTE, tribute);
        EXPECT_EQ(Status(app), 0x100001u);
        EXPECT_EQ((std::vector<std::string>(app.chat.begin() + static_cast<std::ptrdiff_t>(nChat), app.chat.end())),
                  (std::vector<std::string>{"【拉贡】<c=16711680>p2<c=0>向<c=16711680>p1<c=0>进拉贡<z=牌角,39>\r\n"}));
        ASSERT_TRUE(RunUntil([&] { return Sent(app, nMark, GR_TRIBUTE); }, 6000));
        ASSERT_EQ(SentSince(app, nMark).size(), 1u);
        // The answer names the own chair as one 32-bit word and nothing more.
        EXPECT_EQ(SentSince(app, nMark)[0].body, Bytes(int32_t{kOwn}));
        hand = OwnHand(view);
        // A tribute is a gift without return, so the hand grows from 44 to 45.
        EXPECT_EQ(hand.size(), 45u);
        EXPECT_TRUE(Has(hand, 201));

        //---- Chair 1 is asked to call and yields ----
        CallRecord ask{};
        ask.nType = CALL_ASK;
        ask.nChair = kOwn;
        Notify(app, GR_CALL_PASS, ask);
        EXPECT_EQ(Status(app), 0x200001u);
        Button* pYield = view.GetChoiceButton(0);
        Button* pFindAlly = view.GetChoiceButton(1);
        ASSERT_TRUE(pYield && pFindAlly);
        EXPECT_TRUE(pYield->IsShown());
        EXPECT_TRUE(pFindAlly->IsShown());
        nMark = app.connection.sent.size();
        // Only the request is expected from this. The hand does not change until the server's own
        // yield notice arrives.
        view.SendEvent({view.GetId(), EV_YIELD, 0, 0});
        // The whole record is compared, so the fields not set here must be sent as zeros.
        CallRecord yieldRequest{};
        yieldRequest.nChair = kOwn;
        yieldRequest.nType = CALL_YIELD;
        ASSERT_EQ(SentSince(app, nMark).size(), 1u);
        EXPECT_EQ(SentSince(app, nMark)[0].dwId, GR_CALL_PASS);
        EXPECT_EQ(SentSince(app, nMark)[0].body, Bytes(yieldRequest));

        //---- The yield: card 215 and card 12 go from chair 1 to chair 2, who is asked next ----
        CallRecord yield{};
        yield.nType = CALL_YIELD;
        yield.nChair = 2;
        yield.nOtherChair = kOwn;
        // Unused places hold -1, so that only card 12 is listed.
        std::fill(std::begin(yield.nHanded), std::end(yield.nHanded), -1);
        // An index, not a count: 0 stands for one listed card, as 16 stands for 17 in the refused
        // yields further down.
        yield.nHandedLast = 0;
        yield.nHanded[0] = 12;
        Notify(app, GR_CALL_PASS, yield);
        EXPECT_EQ(Status(app), 0x200001u);
        // The turn passes to chair 2 only when the cards have arrived, so the hand is read after
        // this wait and not right after the notice.
        ASSERT_TRUE(RunUntil([&] { return pData->GetCurrentChair() == 2; }, 6000));
        hand = OwnHand(view);
        // Down from 45: two cards leave, although the list names just card 12.
        EXPECT_EQ(hand.size(), 43u);
        EXPECT_FALSE(Has(hand, 12));

        //---- Asked again, chair 1 shows its three 5s and finds an ally ----
        Notify(app, GR_CALL_PASS, ask);
        // Sets the selection on the sprites directly, as clicks on the three cards would. Without
        // it the call would have no cards to show.
        for (int id : {3, 57, 111}) {
            CCardSprite* pCard = view.FindCardSprite(id);
            ASSERT_NE(pCard, nullptr);
            pCard->m_bSelected = TRUE;
        }
        nMark = app.connection.sent.size();
        view.SendEvent({view.GetId(), EV_FIND_ALLY, 0, 0});
        ASSERT_EQ(SentSince(app, nMark).size(), 1u);
        CallRecord sentCall{};
        // Copied inside one expression because SentSince returns a temporary. The full compare
        // below also checks the length of the body.
        std::memcpy(&sentCall, SentSince(app, nMark)[0].body.data(), sizeof sentCall);
        std::vector<int> shown(sentCall.nShown, sentCall.nShown + 3);
        // The client may list the three cards in any order, so they are sorted for this check. The
        // expected record below then takes over the client's own order, which leaves every other
        // field to be compared exactly.
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, (std::vector<int>{3, 57, 111}));
        CallRecord findAlly{};
        findAlly.nChair = kOwn;
        findAlly.nType = CALL_ALLY;
        std::copy(sentCall.nShown, sentCall.nShown + 3, findAlly.nShown);
        // -1 closes the list after the third card, and the count of 3 is sent besides.
        findAlly.nShown[3] = -1;
        findAlly.nShownCount = 3;
        EXPECT_EQ(SentSince(app, nMark)[0].body, Bytes(findAlly));

        //---- The ally is called: chair 1 holds the called card 111 itself and plays alone ----
        CallRecord called{};
        called.nType = CALL_ALLY;
        called.nChair = kOwn;
        // Calling chair and ally are the same chair, which is how the notice says that the caller
        // plays alone.
        called.nOtherChair = kOwn;
        called.nCalledCard = 111;
        called.nShown[0] = 3;
        called.nShown[1] = 57;
        called.nShown[2] = 111;
        called.nShown[3] = -1;
        Notify(app, GR_CALL_PASS, called);
        EXPECT_EQ(Status(app), 0x400001u);
        // The call is written into the table at once, before any button appears, and landlord and
        // ally both name chair 1.
        EXPECT_EQ(pTable->Start.nLandlordChair, kOwn);
        EXPECT_EQ(pTable->Start.nAllyChair, kOwn);
        EXPECT_EQ(pTable->Start.nSpecialCard, 111);
        EXPECT_EQ(pTable->Start.nChairRole[kOwn], ROLE_LANDLORD);
        Button* pOpenAlone = view.GetChoiceButton(4);
        ASSERT_NE(pOpenAlone, nullptr);
        // The choice for playing alone comes up after a delay, hence the wait. Button 2 must stay
        // hidden, so the two kinds of choice are not offered together.
        ASSERT_TRUE(RunUntil([&] { return pOpenAlone->IsShown(); }, 4000));
        EXPECT_FALSE(view.GetChoiceButton(2)->IsShown());
        nMark = app.connection.sent.size();
        view.SendEvent({view.GetId(), EV_OPEN_PLAY_ALONE, 0, 0});
        OpenPlayRecord openRequest{};
        openRequest.nChoice = PLAY_OPEN;
        openRequest.nChair = kOwn;
        ASSERT_EQ(SentSince(app, nMark).size(), 1u);
        EXPECT_EQ(SentSince(app, nMark)[0].dwId, GR_OPEN_PLAY);
        EXPECT_EQ(SentSince(app, nMark)[0].body, Bytes(openRequest));

        //---- Open play: the multiplier doubles, the roles are known, then the card check ----
        nMark = app.connection.sent.size();
        // Marked before the notice, so the chat check sees the choice's line and nothing older.
        nChat = app.chat.size();
        Notify(app, GR_OPEN_PLAY, OpenPlayRecord{PLAY_OPEN, kOwn, {}});
        EXPECT_EQ((std::vector<std::string>(app.chat.begin() + static_cast<std::ptrdiff_t>(nChat), app.chat.end())),
                  (std::vector<std::string>{"【系统】玩家<c=16711680>p1<c=0>选择了明打！\r\n"}));
        EXPECT_EQ(pTable->Start.nPlayMode, 3);
        // Doubled from the 1 that dark play leaves in place in a later test.
        EXPECT_EQ(pTable->Start.nMultiple, 2);
        // Chair 1 is the landlord with role 1 and the four others get 3. No ally role is given,
        // since the landlord called himself.
        EXPECT_EQ((std::vector<int>(pTable->Start.nChairRole, pTable->Start.nChairRole + 5)),
                  (std::vector<int>{3, 1, 3, 3, 3}));
        EXPECT_EQ(pData->GetCurrentChair(), kOwn);
        ASSERT_TRUE(RunUntil([&] { return Sent(app, nMark, GR_CHECK_CARDS); }, 5000));
        Run(100);
        EXPECT_EQ(Status(app), 0x101u);
        // The card check is the last request sent, so back() is the one wanted even if another
        // went out before it.
        const SentRequest check = SentSince(app, nMark).back();
        // Sent as a request of its own, not wrapped in the game relay like the buy, call and play
        // requests. Its body therefore carries user, room, table and chair itself.
        EXPECT_FALSE(check.bRelayed);
        const CardCheckRequestBody checkBody{app.GetUserID(), app.GetRoomID(), app.GetTableNO(), kOwn};
        EXPECT_EQ(check.body, Bytes(checkBody));

        //---- A wrong hand is repaired from the server's deal ----
        hand = OwnHand(view);
        // Builds a complete deal that first agrees with the view, so that the swap below is its
        // one difference.
        CardCheckNotice deal{};
        std::vector<int> others;
        for (int id = 0; id < VKBR_CARDS; ++id)
            if (!Has(hand, id))
                others.push_back(id);
        int n = 0;
        for (int id : hand)
            deal.cards[n++] = {id, 0, kOwn};
        // The other chairs' cards as many as the view holds for each, wherever they lie.
        size_t nOther = 0;
        // How many cards each other chair has is taken from the view, but which ids they are is
        // free, as the client cannot know them. The free ids are used up in rising order.
        for (int i = 0; i < VKBR_CARDS; ++i) {
            const int c = view.GetCardSprite(i)->m_nChair;
            if (c != kOwn && c >= 0 && c < VKBR_CHAIRS && nOther < others.size())
                deal.cards[n++] = {others[nOther++], 0, c};
        }
        // The notice must be full: a record left at zero would give card 0 to chair 0 a second
        // time.
        ASSERT_EQ(n, VKBR_CARDS);
        // The server gives the own card 20 to the previous chair and that chair's card to chair 1.
        const int nPrev = view.GetPrevChair(kOwn);
        int nTaken = -1;
        // Takes the first card of the previous chair for chair 1; the test for -1 stops it after
        // one.
        for (CardCheckRecord& r : deal.cards)
            if (r.nChairNO == nPrev && nTaken == -1) {
                nTaken = r.nCardID;
                r.nChairNO = kOwn;
            }
        // Must run after the loop above. Done first, card 20 would itself be a card of the
        // previous chair, and standing among the own records at the front it would be picked as
        // the card to take.
        for (CardCheckRecord& r : deal.cards)
            if (r.nCardID == 20)
                r.nChairNO = nPrev;
        // The process id keeps test runs that go on at the same time from reading each other's
        // log.
        const std::string logName = "ct4round" + std::to_string(getpid());
        LogInit(logName.c_str(), 0);
        Notify(app, GR_CHECK_CARDS, deal);
        // Ends logging before the file is read back, so the search below works on a finished log.
        LogExit();
        hand = OwnHand(view);
        EXPECT_TRUE(Has(hand, nTaken));
        EXPECT_FALSE(Has(hand, 20));
        // One card out and one in, so the count stays at 43 and only the ids tell that the hand
        // was repaired.
        EXPECT_EQ(hand.size(), 43u);
        std::string log;
        // The file is found by the start of its name, since the log adds to the name it is given.
        // It is removed after reading so nothing is left for a later run.
        for (const auto& entry : std::filesystem::directory_iterator(QRW_BIN_DIR))
            if (entry.path().filename().string().rfind(logName, 0) == 0) {
                std::ifstream in(entry.path());
                log.assign(std::istreambuf_iterator<char>(in), {});
                std::filesystem::remove(entry.path());
            }
        EXPECT_NE(log.find("check card not same, updata!"), std::string::npos) << log;

        //---- The result: the players' result box, then the start request ----
        VkBrGameResult result{};
        result.nEndFlag = 0;
        result.nEndKind = 0;
        for (int c = 0; c < VKBR_CHAIRS; ++c) {
            result.nResult[c] = c == kOwn ? 1 : 2;
            // One winner with 40 and four losers with -10 each, which sums to 0.
            result.Base.nScoreDiffs[c] = c == kOwn ? 40 : -10;
            result.nPlace[c] = c == kOwn ? 1 : c + 1;
            // No cards are listed for any chair; zeros would mean card 0 in every place.
            std::fill(std::begin(result.nChairCards[c]), std::end(result.nChairCards[c]), -1);
        }
        // The start request further down belongs to a player's table and not to a replay, so the
        // mode is set before the result arrives.
        app.SetReplayMode(FALSE);
        nMark = app.connection.sent.size();
        Notify(app, NOTIFY_GAME_DATA, result);
        EXPECT_EQ(Status(app), 0u);
        CanvasObject* pBox = view.GetPlayerResult().GetCanvas();
        ASSERT_NE(pBox, nullptr);
        EXPECT_TRUE(pBox->IsShown());
        EXPECT_EQ(view.GetPlayerResult().GetCountdown()->GetValue(), 10);
        EXPECT_EQ(view.GetReadySeconds(), 30);
        RECT rc{};
        view.GetRect(&rc);
        // The box is centred on the view: its left edge plus half its width, in whole pixels.
        EXPECT_EQ(static_cast<int>(pBox->GetX()), rc.left + (rc.right - rc.left) / 2);
        // The result alone must not start the next round. The request comes when the countdown of
        // 10 has run out, which the limit of 10500 covers with a little room.
        EXPECT_FALSE(Sent(app, nMark, REQ_START_GAME));
        ASSERT_TRUE(RunUntil([&] { return Sent(app, nMark, REQ_START_GAME); }, 10500));
        EXPECT_EQ(view.GetPlayerResult().GetCountdown()->GetValue(), 0);
    });
}

} // namespace

namespace {

// What must not change when a record is refused. The defaulted comparison takes in all three
// fields.
struct CardState {
    int nCardID, nChair, nState;
    bool operator==(const CardState&) const = default;
};

// Listed by sprite index, so two sprites that trade their cards count as a change even if every
// chair keeps the same set.
std::vector<CardState> Cards(CVkBrGameView& view)
{
    std::vector<CardState> cards;
    for (int i = 0; i < VKBR_CARDS; ++i) {
        const CCardSprite* pCard = view.GetCardSprite(i);
        cards.push_back({pCard->m_nCardID, pCard->m_nChair, pCard->m_nState});
    }
    return cards;
}

// The table state but its status word.
std::string TableBytes(const TableInfo& table)
{
    // Works on a copy, so the live table keeps its status. The word is blanked because this
    // comparison is meant for the rest of the table.
    TableInfo copy = table;
    copy.Start.dwStatus = 0;
    return Bytes(copy);
}

// A tribute in which nobody gives: bUsed is 0 and every receiver and card is -1. Tests fill in
// just the records they need.
TributeNotice NoTribute()
{
    TributeNotice notice{};
    for (TributeRecord& r : notice.records) {
        std::fill(std::begin(r.nReceiver), std::end(r.nReceiver), -1);
        std::fill(std::begin(r.nCards), std::end(r.nCards), -1);
    }
    return notice;
}

// Builds a call notice with one value wrong at a time. nCountWord is the index of the last handed
// card, so 16 claims 17 cards and 63 claims 64.
CallRecord Call(int nType, int nChair, int nOther, int nCountWord, int nCard)
{
    CallRecord record{};
    record.nType = nType;
    record.nChair = nChair;
    record.nOtherChair = nOther;
    record.nHandedLast = nCountWord;
    // Card 7 is a real card, so a yield that was carried out by mistake would have something to
    // move and would show in the sprites.
    std::fill(std::begin(record.nHanded), std::end(record.nHanded), 7);
    record.nCalledCard = nCard;
    std::fill(std::begin(record.nShown), std::end(record.nShown), -1);
    return record;
}

TEST_F(ScriptedRound, RecordsOutsideTheTableChangeNothing)
{
    WithRound([](RoundApp& app, CVkBrGameView& view) {
        app.nChair = kOwn;
        Notify(app, NOTIFY_GAME_START, ScriptedRound::Start());
        // The deal must be over before the snapshots, or its own moving cards would look like
        // changes made by a refused record.
        ASSERT_TRUE(RunUntil([&] { return !app.connection.sent.empty(); }, 6000));

        BuyThreeNotice badBuy{};
        // One record with a chair past the table and one with a chair of -1, each beside a valid
        // partner and valid cards, so the chair alone is what rules it out.
        badBuy.records[0] = {1, 5, 3, 200, 10};
        badBuy.records[1] = {1, kOwn, -1, 200, 10};
        TributeNotice badTribute = NoTribute();
        // Three reasons in one notice: receiver 5, receiver -1, and a good receiver with card 300,
        // which is past the deck.
        badTribute.records[2].bUsed = 1;
        badTribute.records[2].nReceiver[0] = 5;
        badTribute.records[2].nCards[0] = 201;
        badTribute.records[3].bUsed = 1;
        badTribute.records[3].nReceiver[0] = -1;
        badTribute.records[3].nCards[0] = 40;
        badTribute.records[4].bUsed = 1;
        badTribute.records[4].nReceiver[0] = kOwn;
        badTribute.records[4].nCards[0] = 300;
        CardCheckNotice badCheck{};
        {
            // The true deal, then one other chair's record naming chair 7.
            int32_t ids[CARD_SPRITE_COUNT];
            const int nOwnCards = view.GetOwnHandCards(ids);
            std::vector<int> own(ids, ids + nOwnCards);
            int n = 0;
            for (int id : own)
                badCheck.cards[n++] = {id, 0, kOwn};
            // Runs through the ids the own hand does not hold, so the other chairs' records get
            // distinct cards.
            int nNext = 0;
            for (int i = 0; i < VKBR_CARDS; ++i) {
                const int c = view.GetCardSprite(i)->m_nChair;
                if (c == kOwn)
                    continue;
                // Skips ids of the own hand, which already have their records at the front of the
                // notice.
                while (std::find(own.begin(), own.end(), nNext) != own.end())
                    ++nNext;
                badCheck.cards[n++] = {nNext++, 0, c};
            }
        }
        // Own records were written first, so the last one belongs to another chair. Changing just
        // this record leaves the own hand in the notice correct.
        CardCheckNotice farChair = badCheck;
        farChair.cards[VKBR_CARDS - 1].nChairNO = 7;
        // Another chair's record turned into an own card outside the deck: never taken.
        CardCheckNotice farCard = badCheck;
        farCard.cards[VKBR_CARDS - 1] = {999, 0, kOwn};
        // Some rows are cut short by a byte or more, others have full length and a bad value. The
        // open play by chair 1 is well formed but comes before anyone is landlord.
        struct Case {
            const char* name;
            DWORD dwId;
            std::string body;
        } cases[] = {
            {"short buy three", GR_BUY_THREE, Bytes(badBuy).substr(0, 99)},
            {"short call", GR_CALL_PASS, Bytes(Call(CALL_ASK, kOwn, 0, 0, 0)).substr(0, 123)},
            {"short open play", GR_OPEN_PLAY, Bytes(OpenPlayRecord{PLAY_OPEN, kOwn, {}}).substr(0, 23)},
            {"short tribute", GR_TRIBUTE, Bytes(badTribute).substr(0, 339)},
            {"short hold tribute", GR_TRIBUTE_NOTICE, Bytes(badTribute).substr(0, 1)},
            {"short card check", GR_CHECK_CARDS, Bytes(badCheck).substr(0, 2591)},
            {"buy three chairs 5 and -1", GR_BUY_THREE, Bytes(badBuy)},
            {"ask chair 5", GR_CALL_PASS, Bytes(Call(CALL_ASK, 5, 0, 0, 0))},
            {"ask chair -1", GR_CALL_PASS, Bytes(Call(CALL_ASK, -1, 0, 0, 0))},
            {"yield of 17 cards", GR_CALL_PASS, Bytes(Call(CALL_YIELD, 2, kOwn, 16, 0))},
            {"yield of 64 cards", GR_CALL_PASS, Bytes(Call(CALL_YIELD, 2, kOwn, 63, 0))},
            {"yield to chair 5", GR_CALL_PASS, Bytes(Call(CALL_YIELD, 5, kOwn, 0, 0))},
            {"yield from chair -1", GR_CALL_PASS, Bytes(Call(CALL_YIELD, 2, -1, 0, 0))},
            {"ally call by chair 5", GR_CALL_PASS, Bytes(Call(CALL_ALLY, 5, 1, 0, 111))},
            {"ally chair -1", GR_CALL_PASS, Bytes(Call(CALL_ALLY, kOwn, -1, 0, 111))},
            {"called card 216", GR_CALL_PASS, Bytes(Call(CALL_ALLY, kOwn, 2, 0, 216))},
            {"pass of chair 7", GR_CALL_PASS, Bytes(Call(CALL_PASS, 7, 0, 0, 0))},
            {"open play by chair 5", GR_OPEN_PLAY, Bytes(OpenPlayRecord{PLAY_OPEN, 5, {}})},
            {"open play without a landlord", GR_OPEN_PLAY, Bytes(OpenPlayRecord{PLAY_OPEN, kOwn, {}})},
            {"tribute to chairs 5 and -1, card 300", GR_TRIBUTE, Bytes(badTribute)},
            {"hold tribute to chairs 5 and -1", GR_TRIBUTE_NOTICE, Bytes(badTribute)},
            {"card check with chair 7", GR_CHECK_CARDS, Bytes(farChair)},
            {"card check with an own card 999", GR_CHECK_CARDS, Bytes(farCard)},
        };
        TableInfo* pTable = view.GetTableInfo();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Taken anew for each row, so a change is blamed on the row that made it and not on
            // all that follow.
            const std::vector<CardState> cards = Cards(view);
            const std::string table = TableBytes(*pTable);
            const size_t nChat = app.chat.size();
            // Goes to the notify object directly because the bodies are byte strings, some of them
            // cut, and not whole records.
            app.GetNotify()->DispatchNotify(c.dwId, reinterpret_cast<const BYTE*>(c.body.data()),
                                            static_cast<int>(c.body.size()));
            // Leaves time for a delayed effect: a card sent flying by mistake would have moved by
            // the time of the comparison.
            Run(3000);
            EXPECT_EQ(Cards(view), cards);
            EXPECT_EQ(TableBytes(*pTable), table);
            EXPECT_EQ(app.chat.size(), nChat);
        }
    });
}

} // namespace

namespace {

TEST_F(ScriptedRound, AHandThatCannotCallYieldsByItselfAndDarkPlayHidesTheSides)
{
    WithRound([](RoundApp& app, CVkBrGameView& view) {
        app.nChair = kOwn;
        // Keeps the ready deal and replaces its cards with 10 to 53. These lie within one run of
        // 54, so no two share a face.
        GameStartRecord start = ScriptedRound::Start();
        // 44 cards of 44 values: no face is held three times.
        for (int i = 0; i < 44; ++i)
            start.nDealtCards[i] = 10 + i;
        Notify(app, NOTIFY_GAME_START, start);
        ASSERT_TRUE(RunUntil([&] { return !app.connection.sent.empty(); }, 6000));

        CallRecord ask{};
        ask.nType = CALL_ASK;
        ask.nChair = kOwn;
        // Marked before the ask, because the automatic yield is measured from there.
        size_t nMark = app.connection.sent.size();
        Notify(app, GR_CALL_PASS, ask);
        int nGrey = 0;
        for (int i = 0; i < VKBR_CARDS; ++i)
            if (auto* pCard = dynamic_cast<CVkBrCard*>(view.GetCardSprite(i)); pCard->m_nChair == kOwn)
                nGrey += pCard->m_bGreyMark ? 1 : 0;
        // Every own card is greyed, the sign that none of them can be used for a call.
        EXPECT_EQ(nGrey, 44);
        // Brackets the delay: nothing may be sent in the first 4900, and the yield must come
        // within the next 300, so it falls due at about 5000.
        Run(4900);
        EXPECT_EQ(app.connection.sent.size(), nMark);
        ASSERT_TRUE(RunUntil([&] { return app.connection.sent.size() > nMark; }, 300));
        // The same bytes as a yield chosen by hand, so the request does not tell the two apart.
        CallRecord yieldRequest{};
        yieldRequest.nChair = kOwn;
        yieldRequest.nType = CALL_YIELD;
        EXPECT_EQ(app.connection.sent.back().dwId, GR_CALL_PASS);
        EXPECT_EQ(app.connection.sent.back().body, Bytes(yieldRequest));

        // Chair 3 calls chair 4 with the card 120, which chair 1 does not hold; dark play.
        CallRecord called{};
        // Caller and ally are two different chairs here, and neither is the own one, so the client
        // has to guess who the ally is.
        called.nType = CALL_ALLY;
        called.nChair = 3;
        called.nOtherChair = 4;
        called.nCalledCard = 120;
        called.nShown[0] = called.nShown[1] = called.nShown[2] = 120;
        called.nShown[3] = -1;
        Notify(app, GR_CALL_PASS, called);
        // Time enough for a choice to come up, as it did for the landlord in the full round; the
        // own chair has no part in this decision.
        Run(2100);
        EXPECT_FALSE(view.GetChoiceButton(2)->IsShown());
        const size_t nChat = app.chat.size();
        Notify(app, GR_OPEN_PLAY, OpenPlayRecord{PLAY_DARK, 4, {}});
        const TableInfo* pTable = view.GetTableInfo();
        // Dark play is mode 2, where open play was 3. The multiplier is not doubled and no line is
        // written to the chat.
        EXPECT_EQ(pTable->Start.nPlayMode, 2);
        EXPECT_EQ(pTable->Start.nMultiple, 1);
        EXPECT_EQ(app.chat.size(), nChat);
        // Only the landlord, chair 3, is known with role 1. The ally, chair 4, gets the same 4 as
        // the rest, so nothing on the table gives him away.
        EXPECT_EQ((std::vector<int>(view.GetSeenRoles(), view.GetSeenRoles() + 5)), (std::vector<int>{4, 4, 4, 1, 4}));
        // The first guess mark beside every undecided chair but the own one, none beside the landlord.
        for (int nChair = 0; nChair < VKBR_CHAIRS; ++nChair) {
            // Icons belong to seats, not chairs, so each chair is first turned into its seat on
            // the screen.
            const int nSeat = view.GetSeatOfChair(nChair);
            EXPECT_EQ(view.GetSeatIcon(nSeat, 0)->IsShown() != 0, nChair != kOwn && nChair != 3) << nChair;
            EXPECT_FALSE(view.GetSeatIcon(nSeat, 1)->IsShown());
        }
        EXPECT_EQ(view.GetVkBrBoard(0)->GetRole(), ROLE_OTHER);
    });
}

// The give-way notice of a yield to the own chair goes with the call prompt however the call
// ends: a server that decided for the chair (at its deadline, in trustee) sends no request of
// the client's own, and the notice stayed over the hand into the next rounds.
TEST_F(ScriptedRound, TheGiveWayNoticeEndsWithTheCallWhoeverDecides)
{
    // nNext is the chair asked after the yield, nYielder the one that gave up the call. No card is
    // listed.
    auto yield = [](int nNext, int nYielder) {
        CallRecord r{};
        r.nType = CALL_YIELD;
        r.nChair = nNext;
        r.nOtherChair = nYielder;
        std::fill(std::begin(r.nHanded), std::end(r.nHanded), -1);
        return r;
    };
    // Same cards and ally as in the full round: chair 1 holds card 111 and so calls itself.
    CallRecord called{};
    called.nType = CALL_ALLY;
    called.nChair = called.nOtherChair = kOwn;
    called.nCalledCard = 111;
    called.nShown[0] = 3;
    called.nShown[1] = 57;
    called.nShown[2] = 111;
    called.nShown[3] = -1;
    CallRecord allYielded{};
    allYielded.nType = CALL_PASS;
    const struct {
        const char* name;
        CallRecord end;
    } cases[] = {
        {"the server yields for the own chair", yield(2, kOwn)},
        {"the server calls the ally for the own chair", called},
        {"all five have yielded", allYielded},
    };
    // Every ending gets a round of its own, since the call can end just once in a round.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WithRound([&](RoundApp& app, CVkBrGameView& view) {
            app.nChair = kOwn;
            Notify(app, NOTIFY_GAME_START, Start());
            ASSERT_TRUE(RunUntil([&] { return !app.connection.sent.empty(); }, 6000));
            PictureObject* pNotice = view.GetGiveWayNotice();
            ASSERT_NE(pNotice, nullptr);

            // Chair 0 yields to the own chair, which brings up both the notice and the call
            // prompt.
            Notify(app, GR_CALL_PASS, yield(kOwn, 0));
            // Waits until the notice is fully visible, so that the check below is about hiding it
            // and not about one that never finished appearing.
            ASSERT_TRUE(RunUntil([&] { return pNotice->IsShown() && pNotice->GetAlpha() == 1.0; }, 6000));
            ASSERT_TRUE(view.GetChoiceButton(0)->IsShown());

            const size_t nMark = app.connection.sent.size();
            Notify(app, GR_CALL_PASS, c.end);
            Run(100);
            // No request went out, which shows that the prompt and the notice were ended by the
            // server's record and not by a choice of the client.
            EXPECT_EQ(app.connection.sent.size(), nMark);
            EXPECT_FALSE(view.GetChoiceButton(0)->IsShown());
            EXPECT_FALSE(pNotice->IsShown());
            // A yield's cards fly on to the next caller, who is not the own chair.
            if (c.end.nType == CALL_YIELD) {
                // Looks once more after the cards have landed, since the end of a hand-over is
                // also the moment a notice could be raised again.
                ASSERT_TRUE(RunUntil([&] { return app.GetGameData()->GetCurrentChair() == c.end.nChair; }, 6000));
                EXPECT_FALSE(pNotice->IsShown());
            }
        });
    }
}

// The last yield's cards are still flying when the round ends with every chair yielded, as the
// server sends it: the yield, the calling's pass and the result at once, then the other chairs'
// ready marks. The hand-over's end asks nobody, the table keeps no waiting text, and the start
// button stands alone on the table and takes a click: the table stopped there once, the button
// shown but never drawn, so nothing under the pointer answered.
TEST_F(ScriptedRound, AfterAllFiveYieldedTheStartButtonStartsTheNextRound)
{
    CallRecord yield{};
    yield.nType = CALL_YIELD;
    yield.nChair = 2;
    yield.nOtherChair = 0;
    std::fill(std::begin(yield.nHanded), std::end(yield.nHanded), -1);
    // The chair stays 0, so the ask goes to another player and the client shows its waiting text
    // instead of the call buttons.
    CallRecord ask{};
    ask.nType = CALL_ASK;
    CallRecord passed{};
    passed.nType = CALL_PASS;
    VkBrGameResult allYielded{};
    allYielded.nEndKind = 3;
    allYielded.nEndFlag = 1;
    // Fills the card lists with -1, so the result shows no cards left in any hand.
    for (int c = 0; c < VKBR_CHAIRS; ++c)
        std::fill(std::begin(allYielded.nChairCards[c]), std::end(allYielded.nChairCards[c]), -1);
    WithRound([&](RoundApp& app, CVkBrGameView& view) {
        // A player's table, not a replay's: the start button is his.
        app.SetReplayMode(FALSE);
        app.nChair = kOwn;
        Notify(app, NOTIFY_GAME_START, Start());
        ASSERT_TRUE(RunUntil([&] { return !app.connection.sent.empty(); }, 6000));
        // Puts the waiting text up first; otherwise its absence later would prove nothing.
        Notify(app, GR_CALL_PASS, ask);
        PictureObject* pWaiting = view.GetWaitingPicture();
        ASSERT_NE(pWaiting, nullptr);
        ASSERT_TRUE(pWaiting->IsShown());

        // The three records are fed without running the engine in between, so the yield's cards
        // are still on their way when the calling and the round end.
        Notify(app, GR_CALL_PASS, yield);
        Notify(app, GR_CALL_PASS, passed);
        Notify(app, NOTIFY_GAME_DATA, allYielded);
        // Gone as soon as the result is in, before any engine time has passed. The later check
        // then shows that the end of the hand-over does not bring it back.
        ASSERT_FALSE(pWaiting->IsShown());
        // The whole hand-over, in engine time: its steps take little more than a second.
        Run(3000);
        EXPECT_FALSE(pWaiting->IsShown()) << "a waiting text after the calling ended";
        EXPECT_FALSE(view.GetClock()->IsShown()) << "a turn clock after the calling ended";
        EXPECT_NE(app.GetGameData()->GetCurrentChair(), 2) << "the next chair was never asked";
        // The four other chairs; the own chair 1 is left out, because its player still has to
        // press start.
        for (int nChair : {2, 3, 4, 0}) {
            // The chair is the fourth word of the head, the one the started notice is read from.
            const RequestHead ready{100 + nChair, 0, 0, nChair};
            Notify(app, NOTIFY_PLAYER_STARTED, ready);
        }
        CanvasObject* pResult = view.GetPlayerResult().GetCanvas();
        // A box that was never created counts as not shown, hence the test for null first. The
        // ready clock below is treated the same way.
        EXPECT_FALSE(pResult && pResult->IsShown()) << "no result box";
        EXPECT_FALSE(view.GetReadyClock() && view.GetReadyClock()->IsShown()) << "no ready clock";
        Button* pStart = view.GetStartButton();
        ASSERT_TRUE(pStart->IsShown());
        const size_t nMark = app.connection.sent.size();
        // The pointer goes to the button's own position, so the click follows the button if the
        // layout moves it.
        const LPARAM at = MAKELPARAM(static_cast<LONG>(pStart->GetX()), static_cast<LONG>(pStart->GetY()));
        // The move comes first and gets time to be handled, so the button is already under the
        // pointer when the press arrives. The messages are only posted and take effect while Run
        // goes on.
        PostMessageA(app.Hwnd(), WM_MOUSEMOVE, 0, at);
        Run(50);
        PostMessageA(app.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageA(app.Hwnd(), WM_LBUTTONUP, 0, at);
        Run(100);
        // A real click through the window is used here, because sending the button's event
        // directly would also work on a button that is shown but not reachable.
        EXPECT_TRUE(Sent(app, nMark, REQ_START_GAME)) << "a click on the start button asked for no round";
        EXPECT_FALSE(pStart->IsShown());
    });
}

} // namespace
