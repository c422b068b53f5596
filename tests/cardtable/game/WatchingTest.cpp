// Watching through the game's sink: the ask-to-see request and its 15-second lock, the
// player's request box and answer with its local line, the watched hand shown face up and
// turned down again on a refusal, and the records that are refused.

#include <gtest/gtest.h>

#include "engine/objects/ObjectModule.h"
#include "framework/panels/RequestBoxes.h"
#include "framework/panels/SystemInfoBox.h"
#include "tests/cardtable/game/NoticeTestKit.h"

namespace {

using noticetest::Bytes;
using noticetest::NoticeApp;
using noticetest::Pass;
using noticetest::Words;

// Passed to the view's OnEvent together with the view's own id, this starts an ask-to-see request.
constexpr DWORD EV_ASK_CARDS = 80000129;
// Lies well away from the players' ids, which are 1000 plus the chair here, so a watcher can't be
// mistaken for someone seated.
constexpr int WATCHER_ID = 5000;

class WatchingTest : public noticetest::NoticeFixture {};

// Probes the ids 1 to 19999 one by one. An id with no object, or with one of another type, gives
// null from the cast and is skipped; an object with an id of 20000 or more would be missed.
template <class T> std::vector<T*> ObjectsOf(CVkBrGameView& view)
{
    std::vector<T*> found;
    for (DWORD id = 1; id < 20000; ++id)
        if (T* object = dynamic_cast<T*>(view.GetObjectModule()->FindObject(id)))
            found.push_back(object);
    return found;
}

// A watcher of chair 2 while the table plays, the ask button shown.
void WatchChairTwo(NoticeApp& app, CVkBrGameView& view)
{
    app.bLookOn = TRUE;
    app.nChair = 2;
    app.nUserID = WATCHER_ID;
    app.Watch(WATCHER_ID, 2, "看客");
    // The ask event sends nothing while the status is 0, so the table has to be in play first.
    app.GetVkBrGameData().SetTableStatus(1);
    // A watched hand that arrives while this button is hidden is ignored, so tests that expect
    // cards to turn up depend on this line.
    view.GetAskCardsButton()->Show();
}

// Compares the request id alone, so direct and relayed sends both count.
int CountSent(NoticeApp& app, DWORD dwId)
{
    int n = 0;
    for (const auto& s : app.connection.sent)
        n += s.dwId == dwId ? 1 : 0;
    return n;
}

// Runs the lock through time: asks at 0 ms and 14900 ms after the first are dropped, and the one
// at 15100 ms goes out.
TEST_F(WatchingTest, AskingSendsOneRequestPerFifteenSeconds)
{
    WithTable([](NoticeApp& app, CVkBrGameView& view) {
        WatchChairTwo(app, view);
        const ObjectEvent ask{view.GetId(), EV_ASK_CARDS, 0, 0};
        view.OnEvent(ask);
        ASSERT_EQ(1, CountSent(app, REQ_SEE_CARDS));
        const noticetest::SentRequest& sent = app.connection.sent.back();
        EXPECT_FALSE(sent.bRelayed);
        // The first 16 bytes are four 4-byte words: the watcher's id, two zeros and the chair
        // asked about.
        EXPECT_EQ(sent.body.substr(0, 16), Words({WATCHER_ID, 0, 0, 2}));
        EXPECT_EQ(app.lines, std::vector<std::string>{" <c=2906200>请求丙给我看牌\r\n"});
        EXPECT_FALSE(view.GetAskCardsButton()->IsInputEnabled());

        // The event goes straight to the view and not through the disabled button, so the
        // unchanged count shows that the view itself drops a repeat.
        view.OnEvent(ask);
        Pass(14900);
        view.OnEvent(ask);
        EXPECT_EQ(1, CountSent(app, REQ_SEE_CARDS)) << "locked for 15 seconds";
        Pass(200);
        EXPECT_TRUE(view.GetAskCardsButton()->IsInputEnabled());
        view.OnEvent(ask);
        EXPECT_EQ(2, CountSent(app, REQ_SEE_CARDS));
    });
}

// Each row breaks one condition of the setup that WatchChairTwo makes, so an empty send list can
// be put down to that condition alone.
TEST_F(WatchingTest, NoRequestFromAPlayerInARoomWithBit3OrAnIdleTable)
{
    const struct {
        const char* what;
        BOOL bLookOn, bRoomBit3;
        DWORD dwStatus;
    } cases[] = {
        {"a player", FALSE, FALSE, 1},
        {"room bit 0x8", TRUE, TRUE, 1},
        {"no game", TRUE, FALSE, 0},
    };
    for (const auto& c : cases) {
        WithTable([&](NoticeApp& app, CVkBrGameView& view) {
            WatchChairTwo(app, view);
            // These lines must follow WatchChairTwo, which sets the look-on flag and the table
            // status itself.
            app.bLookOn = c.bLookOn;
            app.bRoomBit3 = c.bRoomBit3;
            app.GetVkBrGameData().SetTableStatus(c.dwStatus);
            view.OnEvent(ObjectEvent{view.GetId(), EV_ASK_CARDS, 0, 0});
            EXPECT_TRUE(app.connection.sent.empty()) << c.what;
            EXPECT_TRUE(app.lines.empty()) << c.what;
        });
    }
}

// Follows one request from the notice to the box, from the box's button to the permission request,
// and then to the chat line.
TEST_F(WatchingTest, TheRequestBoxAnswersAndEchoesTheAnswerLocally)
{
    const struct {
        DWORD dwButton;
        int nAnswer;
        const char* line;
    } cases[] = {
        {EVENT_INFO_BOX_OK, 1, " <c=2906200>甲允许#<看#>客看牌 \r\n"},
        {EVENT_INFO_BOX_CANCEL, 0, " <c=2906200>甲禁止#<看#>客看牌 \r\n"},
    };
    for (const auto& c : cases) {
        WithTable([&](NoticeApp& app, CVkBrGameView& view) {
            // The brackets in the name come out as #< and #> in the expected line, which keeps
            // them apart from the <c=...> tag at its start.
            app.Watch(WATCHER_ID, 0, "<看>客");
            app.Dispatch(NOTIFY_SEE_CARDS_ASKED, Words({WATCHER_ID}));
            const auto boxes = ObjectsOf<CWatchRequestBox>(view);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_TRUE(boxes[0]->IsShown());
            boxes[0]->OnEvent(ObjectEvent{boxes[0]->GetId(), c.dwButton, 0, 0});
            ASSERT_EQ(1, CountSent(app, REQ_WATCH_PERMISSION)) << c.nAnswer;
            // Bytes 16 to 23 hold the watcher's id and then the answer, 1 for OK and 0 for cancel.
            EXPECT_EQ(app.connection.sent.back().body.substr(16, 8), Words({WATCHER_ID, c.nAnswer}));
            EXPECT_EQ(app.lines, std::vector<std::string>{c.line});
            // The server's copy for everybody writes the same line.
            app.lines.clear();
            // Zero initialization leaves the chair at 0, the seat this watcher was added to.
            SeeCardsAnswer answer{};
            answer.nUserID = 1000;
            answer.nWatcherID = WATCHER_ID;
            answer.bAllow = c.nAnswer;
            app.Dispatch(NOTIFY_SEE_CARDS_ANSWERED, Bytes(answer));
            EXPECT_EQ(app.lines, std::vector<std::string>{c.line});
        });
    }
}

// Two separate reasons keep the box away: 4242 was never added as a watcher, and the second asker
// is known but the player's reject setting is on.
TEST_F(WatchingTest, NoBoxForAnUnknownAskerOrARefusingPlayer)
{
    WithTable([](NoticeApp& app, CVkBrGameView& view) {
        app.Dispatch(NOTIFY_SEE_CARDS_ASKED, Words({4242}));
        app.Watch(WATCHER_ID, 0, "看客");
        app.nRejectKanPaiAsk = 1;
        app.Dispatch(NOTIFY_SEE_CARDS_ASKED, Words({WATCHER_ID}));
        EXPECT_TRUE(ObjectsOf<CWatchRequestBox>(view).empty());
    });
}

// Builds a notice with card ids counting up from 10 and -1 in the unused slots: Hand(2, 5) is user
// 1002 with cards 10 to 14. The loop is bounded by the array size and not by nCount, so an
// oversized count can't write past the end.
WatchedCardsNotice Hand(int nChair, int nCount)
{
    WatchedCardsNotice notice{};
    notice.nUserID = 1000 + nChair;
    notice.nChairNO = nChair;
    notice.nCount = nCount;
    for (int i = 0; i < UNITE_CARD_MAX; ++i)
        notice.nCards[i] = i < nCount ? 10 + i : -1;
    return notice;
}

// Counts a sprite only if it is in the chair's hand, face up and has a card id, so a sprite turned
// up without a known card does not pass for a shown one.
int FaceUpCards(CVkBrGameView& view, int nChair)
{
    int n = 0;
    for (int i = 0; i < CARD_SPRITE_COUNT; ++i) {
        const CCardSprite* pCard = view.GetCardSprite(i);
        n +=
            pCard->m_nChair == nChair && pCard->m_nState == CARD_STATE_HAND && pCard->m_bFaceUp && pCard->m_nCardID >= 0
                ? 1
                : 0;
    }
    return n;
}

// Both ways of delivering the hand must give the same result, so the two rows share every check.
TEST_F(WatchingTest, TheWatchedHandShowsFaceUpAndTurnsDownOnARefusal)
{
    const struct {
        const char* what;
        bool bRelayed;
    } ways[] = {{"229580", false}, {"relayed 19840337", true}};
    for (const auto& w : ways) {
        WithTable([&](NoticeApp& app, CVkBrGameView& view) {
            WatchChairTwo(app, view);
            // The hand needs five sprites at chair 2 before the notice comes, since the notice is
            // expected to turn up cards that are already there.
            noticetest::GiveHiddenHand(view, 2, 5);
            if (w.bRelayed)
                app.Relay(19840337, Bytes(Hand(2, 5)));
            else
                app.Dispatch(NOTIFY_WATCHED_CARDS, Bytes(Hand(2, 5)));
            EXPECT_EQ(FaceUpCards(view, 2), 5) << w.what;
            EXPECT_TRUE(view.HasVisibleWatchedCards()) << w.what;
            EXPECT_FALSE(view.GetAskCardsButton()->IsShown()) << w.what;

            // Refused later: the view of that hand turns face down at once.
            SeeCardsAnswer answer{};
            // User 1002 is the player at chair 2, whose name opens the refusal line checked below.
            answer.nUserID = 1002;
            answer.nChairNO = 2;
            answer.nWatcherID = WATCHER_ID;
            answer.bAllow = 0;
            app.Dispatch(NOTIFY_SEE_CARDS_ANSWERED, Bytes(answer));
            EXPECT_EQ(FaceUpCards(view, 2), 0) << w.what;
            EXPECT_FALSE(view.HasVisibleWatchedCards()) << w.what;
            EXPECT_EQ(app.lines.back(), " <c=2906200>丙禁止看客看牌 \r\n") << w.what;
        });
    }
}

// Each row spoils one thing in a notice that would otherwise turn up five cards.
TEST_F(WatchingTest, WatchedHandsOutOfBoundsOrWithTheButtonHiddenChangeNothing)
{
    const struct {
        const char* what;
        int nChair, nCount;
        bool bButtonShown;
        int nRelayLength; // 0: sent as 229580
    } cases[] = {
        {"count 65", 2, 65, true, 0},
        {"count -1", 2, -1, true, 0},
        {"chair 5", 5, 5, true, 0},
        {"button hidden", 2, 5, false, 0},
        {"relay of 267 bytes", 2, 5, true, 267},
    };
    for (const auto& c : cases) {
        WithTable([&](NoticeApp& app, CVkBrGameView& view) {
            WatchChairTwo(app, view);
            noticetest::GiveHiddenHand(view, 2, 5);
            // The hand is built with five proper cards and the count is overwritten afterwards, so
            // in the count rows nothing but the count is wrong.
            WatchedCardsNotice notice = Hand(c.nChair, 5);
            notice.nCount = c.nCount;
            if (!c.bButtonShown)
                view.GetAskCardsButton()->Hide();
            if (c.nRelayLength)
                app.Relay(19840337, Bytes(notice).substr(0, c.nRelayLength));
            else
                app.Dispatch(NOTIFY_WATCHED_CARDS, Bytes(notice));
            EXPECT_EQ(FaceUpCards(view, 2), 0) << c.what;
            // Matters for the chair 5 row, where the named chair differs from the watched one; the
            // other rows look at chair 2 again.
            EXPECT_EQ(FaceUpCards(view, c.nChair), 0) << c.what;
        });
    }
}

} // namespace

namespace {

// A refusal must match both this watcher and a real chair before it hides anything. The one for
// watcher 5001 still writes its line, while a chair of 5 or -1 makes the whole record ignored.
TEST_F(WatchingTest, AnAnswerForAnotherWatcherOrNoChairLeavesTheCardsShown)
{
    const struct {
        const char* what;
        int nChair, nWatcher;
        size_t nLines;
    } cases[] = {
        {"another watcher refused", 2, 5001, 1},
        {"chair 5", 5, WATCHER_ID, 0},
        {"chair -1", -1, WATCHER_ID, 0},
    };
    for (const auto& c : cases) {
        WithTable([&](NoticeApp& app, CVkBrGameView& view) {
            WatchChairTwo(app, view);
            noticetest::GiveHiddenHand(view, 2, 5);
            app.Dispatch(NOTIFY_WATCHED_CARDS, Bytes(Hand(2, 5)));
            // Drops earlier lines so that the count below covers the answer alone.
            app.lines.clear();
            // bAllow stays 0, so every row sends a refusal.
            SeeCardsAnswer answer{};
            answer.nUserID = 1002;
            answer.nChairNO = c.nChair;
            answer.nWatcherID = c.nWatcher;
            app.Dispatch(NOTIFY_SEE_CARDS_ANSWERED, Bytes(answer));
            EXPECT_EQ(FaceUpCards(view, 2), 5) << c.what;
            EXPECT_EQ(app.lines.size(), c.nLines) << c.what;
        });
    }
}

} // namespace
