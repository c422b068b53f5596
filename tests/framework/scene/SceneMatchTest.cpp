// The match mode of the scene on the headless main window with the default skin: the boards
// of the match login's answers, the countdown, the begin animation, the promotion notice, the
// elimination round, and the ranking and result boards through the scene's event queue.

#include <cstring>
#include <string>
#include <vector>

#include "engine/objects/BitmapText.h"
#include "engine/objects/Button.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/EventQueue.h"
#include "engine/objects/PictureObject.h"
#include "framework/protocol/MatchRecords.h"
#include "framework/scene/SceneEvents.h"
#include "tests/engine/window/EngineWindowHarness.h"
#include "tests/framework/scene/SceneTestKit.h"

namespace {

// The login reply, the ranking entry and the result must all carry this id to count as the
// player's own. Other players in the tests use 12.
constexpr int kOwnUser = 11;

// A child that records the events it hears, with their data words.
class HearingChild : public WindowObject {
public:
    // Keeps the events in the order they arrive, as id and first data word: "80000028:35" is event
    // 80000028 with 35. The base handler is not called, so an event changes nothing in the child
    // itself.
    DWORD OnEvent(const ObjectEvent& event) override
    {
        heard.push_back(std::to_string(event.dwEventId) + ":" + std::to_string(event.param1));
        return 1;
    }
    std::vector<std::string> heard;
};

class MatchScene : public scenetest::SkinnedScene {
public:
    // Keeps the names in playing order and plays nothing.
    DWORD PlaySound(const char* name, int32_t, const ObjectEvent*) override
    {
        sounds.emplace_back(name);
        return 0;
    }
    PictureObject* Status() const { return m_pMatchStatus; }
    PictureObject* Animation() const { return m_pMatchAnimation; }
    Button* SignUp() const { return m_pBtnSignUp; }
    Button* GiveUp() const { return m_pBtnGiveUp; }
    BitmapText* Fee() const { return m_pSignUpFeeText; }
    BitmapText* Countdown() const { return m_pCountdownText; }
    BitmapText* Round() const { return m_pRoundText; }
    BitmapText* TablesLeft() const { return m_pTablesLeftText; }
    // Null until the first result is shown, so a test that waits for the board has to check the
    // pointer before asking whether it is visible.
    CanvasObject* ResultBoard() const { return m_pMatchResultBoard; }
    CanvasObject* Shade() const { return m_pMatchResultShade; }
    Button* ResultClose() const { return m_pBtnResultClose; }
    Button* Award() const { return m_pBtnAward; }
    // Null until a result without an award is shown for the first time; the button is created then
    // and kept.
    Button* Exchange() const { return m_pBtnExchange; }
    // The value 0 means that no countdown timer is running.
    uint64_t CountdownAction() const { return m_nCountdownAction; }
    // Whether the status picture shows the first frame of the image.
    bool StatusShows(const char* pszImage)
    {
        // Compares image records and not names, so the picture has to be at frame 0 of exactly
        // this image. A missing status picture counts as not showing it.
        return m_pMatchStatus && m_pMatchStatus->GetSprite()->GetRecord() == GetImageRef(pszImage, 0).record;
    }

    std::vector<std::string> sounds;
};

class MatchApp : public scenetest::SceneApp<MatchScene> {
public:
    using SceneApp::SceneApp;
    BOOL IsMatch() override { return TRUE; }
    // A plain flag replaces the real state, so a test can change it between arming a timer and the
    // moment it fires.
    BOOL IsGameRunning() override { return bRunning; }
    // Counts the login and sends nothing, which lets a test see that the scene asked to enter the
    // match again.
    BOOL EnterMatch() override
    {
        ++nLogins;
        return TRUE;
    }
    BOOL bRunning = FALSE;
    int nLogins = 0;
};

// Goes in steps of 1 ms and handles the messages after each, so timers that fall due in between
// run in their order, and one that arms another still gets its time.
void Advance(DWORD ms)
{
    for (DWORD i = 0; i < ms; ++i) {
        EngineUiClock().Advance(1);
        scenetest::PumpExceptClose();
    }
}

// Moves the clock until the condition holds; false after `ms`.
bool AdvanceUntil(const std::function<bool()>& done, DWORD ms)
{
    // The condition is tested before each step, so nothing moves if it already holds. The test
    // after the loop catches a condition that becomes true in the very last step.
    for (DWORD i = 0; i < ms && !done(); ++i) {
        EngineUiClock().Advance(1);
        scenetest::PumpExceptClose();
    }
    return done();
}

// The match login reply 210500 of the own user.
std::vector<BYTE> EnteredReply(int nSeconds, int nSignUps, int nNextBadge, int nBadge, int nPoints)
{
    // The body is the leading part of a seat record followed directly by the match info. The seat
    // is cut at MATCH_LOGIN_SEAT_PART, so a field set here must lie in front of that limit to be
    // sent. Everything not set stays 0.
    std::vector<BYTE> body(MATCH_LOGIN_REPLY_SIZE, 0);
    SeatRecord seat{};
    seat.nUserID = kOwnUser;
    seat.nBadge = nBadge;
    seat.nRankPoints = nPoints;
    std::memcpy(body.data(), &seat, MATCH_LOGIN_SEAT_PART);
    MatchInfo info{};
    info.nSecondsToStart = nSeconds;
    info.nNextBadgePoints = nNextBadge;
    info.nSignUpCount = nSignUps;
    std::memcpy(body.data() + MATCH_LOGIN_SEAT_PART, &info, sizeof info);
    return body;
}

// The status stays 0, so a different value later shows that a result was written into the entry.
MatchRankEntry Entry(int nUserID, int nRank)
{
    MatchRankEntry entry{};
    entry.nUserID = nUserID;
    entry.nRankKey = nRank;
    return entry;
}

// Builds a result for the own player. The caller chooses the place and the prizes, while the state
// and the seat values are fixed.
MatchResultRecord Result(int nPlace, int nAward, const char* pszAward, int nSilver, int nTickets, int nPoints)
{
    MatchResultRecord result{};
    result.nUserID = kOwnUser;
    result.nMatchState = -2;
    result.nPlace = nPlace;
    result.nAwardID = nAward;
    // Copies at most one byte less than the field holds. The record was zeroed, so the last byte
    // remains the terminator.
    std::strncpy(result.szAwardName, pszAward, sizeof result.szAwardName - 1);
    result.nSilver = nSilver;
    result.nTickets = nTickets;
    result.nRankPoints = nPoints;
    // The badge, points and word that the seat should have after the result. They differ from the
    // seat of the login reply, where badge and points are 0 in the test that checks them.
    result.nSeatBadge = 7;
    result.nSeatRankPoints = 321;
    result.nSeatWord264 = 400;
    return result;
}

const BYTE* Bytes(const void* p) { return static_cast<const BYTE*>(p); }

class SceneMatchTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        scenetest::SkinnedScene::s_bSkin = true;
    }

    // Starts the match scene for the own user with a recording child on each side and runs the
    // body on it. The scene holds the two children by pointer, and the body gets the same pointers
    // to read what they heard.
    void WithMatch(const std::function<void(MatchApp&, MatchScene*, HearingChild*, HearingChild*)>& body)
    {
        const std::string name = m_name;
        EXPECT_EQ(0, RunEngineUi([&] {
                      MatchApp app(name.c_str(), 22378, 1, 2);
                      app.SetReplayMode(TRUE);
                      // The own user is set before the main frame creates the scene. Login seat,
                      // ranking entry and result are matched against this id.
                      app.SetReplayUser(kOwnUser, 0);
                      ASSERT_TRUE(app.CreateMainFrame());
                      MatchScene* scene = app.scene;
                      auto* pMain = new HearingChild;
                      auto* pSide = new HearingChild;
                      scene->SetMainGame(pMain);
                      scene->SetSubSystem(pSide);
                      // The left edge 3 and the bottom edge 505 come back in the expected position
                      // of the give-up button.
                      pMain->SetRect(RECT{3, 25, 603, 505});
                      body(app, scene, pMain, pSide);
                      // A body may have ended the window already, so it is destroyed only if it
                      // still exists.
                      if (IsWindow(app.Hwnd()))
                          DestroyWindow(app.Hwnd());
                  }));
    }
};

} // namespace

// The server's answer code is used just to label a failure. The board is chosen by calling its
// method through the pointer in the row.
TEST_F(SceneMatchTest, EachLoginAnswerShowsItsBoard)
{
    const struct {
        const char* code;
        void (CGameFrame::*show)();
        const char* image;
        bool signUp; // the sign-up button is offered
    } cases[] = {
        {"210521", &CGameFrame::ShowSignUpPrompt, "animation_NoSignUp", true},
        {"210537", &CGameFrame::ShowSelfCancel, "bit_SelfCancel", true},
        {"210531", &CGameFrame::ShowWashout, "bit_Washout", false},
        {"210534", &CGameFrame::ShowMatchEnded, "bit_MatchEnd", false},
        {"210540", &CGameFrame::ShowMatchLate, "bit_MatchLate", false},
        {"210536", &CGameFrame::ShowSystemCancel, "bit_SystemCancel", false},
        {"210538", &CGameFrame::ShowWaitSignUpCheck, "bit_WaitSignUpCheck", false},
        {"210539", &CGameFrame::ShowSystemRejected, "bit_SystemRejected", false},
        {"210533", &CGameFrame::ShowMatchStarted, "bit_MatchStarted", false},
    };
    WithMatch([&](MatchApp&, MatchScene* scene, HearingChild*, HearingChild*) {
        ASSERT_NE(nullptr, scene->Status());
        ASSERT_NE(nullptr, scene->SignUp());
        EXPECT_FALSE(scene->Status()->IsShown()) << "nothing shows before the server answers";
        for (const auto& c : cases) {
            // Puts the picture and the button away before each row. Otherwise the sign-up button
            // of the first two rows could still be visible in the rows that expect none.
            scene->HideMatchWidgets();
            (scene->*c.show)();
            EXPECT_TRUE(scene->Status()->IsShown()) << c.code;
            EXPECT_TRUE(scene->StatusShows(c.image)) << c.code;
            EXPECT_EQ(c.signUp, scene->SignUp()->IsShown()) << c.code;
            if (c.signUp) {
                // Positions are centres, so the button's centre lies one button height below the
                // picture and half a height stays free between them. With a picture ending at 200
                // and a button 30 high, the centre is at 230 and the upper edge at 215.
                EXPECT_DOUBLE_EQ(scene->Status()->GetBottom() + scene->SignUp()->GetHeight(), scene->SignUp()->GetY())
                    << c.code;
            }
            // A fee of 0 leaves the fee text alone.
            EXPECT_FALSE(scene->Fee()->IsShown()) << c.code;
        }
    });
}

TEST_F(SceneMatchTest, EveryFinalBoardClosesTheWindowFifteenSecondsLater)
{
    WithMatch([](MatchApp& app, MatchScene* scene, HearingChild*, HearingChild*) {
        // The first board arms its close for 15000 ms and the second, shown at 8000 ms, for 23000
        // ms. The checks fall at 14900, 15100 and 23100 ms, just around these two moments.
        scene->ShowWashout();
        Advance(8000);
        scene->ShowSystemCancel(); // stops the picture's actions, not the armed close
        Advance(6900);
        EXPECT_FALSE(app.TakeClose());
        Advance(200);
        EXPECT_TRUE(app.TakeClose()) << "the first board's close";
        Advance(8000);
        EXPECT_TRUE(app.TakeClose()) << "the second board's close stays armed too";
        scene->ShowSignUpPrompt();
        // Longer than the 15 s of a final board, so a close armed by the prompt would have been
        // posted by now.
        Advance(16000);
        EXPECT_FALSE(app.TakeClose()) << "the sign-up prompt waits for the player";
    });
}

TEST(MatchCountdownText, SplitsTheSecondsLeft)
{
    // Units in front of the first one that is not zero are left out, those after it are written
    // even when zero. 90060 is 86400 + 3600 + 60, so one day, one hour, one minute and 0 seconds,
    // and 86400 still lists 0 hours, minutes and seconds. The seconds are written in all cases, as
    // the row with 0 shows.
    const struct {
        int seconds;
        const char* text;
    } cases[] = {
        {90060, "比赛倒计时:1天1小时1分0秒"},
        {86400, "比赛倒计时:1天0小时0分0秒"},
        {3600, "比赛倒计时:1小时0分0秒"},
        {60, "比赛倒计时:1分0秒"},
        {59, "比赛倒计时:59秒"},
        {0, "比赛倒计时:0秒"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, MatchCountdownText(c.seconds)) << c.seconds;
}

TEST_F(SceneMatchTest, EnteringStartsTheCountdownAndGiveUpGoesInTheLastMinute)
{
    WithMatch([](MatchApp& app, MatchScene* scene, HearingChild* main, HearingChild* side) {
        // 62 seconds are chosen so that the tick on entering leaves 61 and the next one 60, which
        // is where the give-up button has to go.
        const std::vector<BYTE> reply = EnteredReply(62, 35, 500, 3, 420);
        app.OnMatchEntered(reply.data(), static_cast<int>(reply.size()));
        // The first tick at once.
        EXPECT_EQ(61, app.GetMatchInfo().nSecondsToStart);
        EXPECT_TRUE(scene->Countdown()->IsShown());
        // The text is checked by its width: the widget measures the expected string in its own
        // font and must be exactly as wide.
        EXPECT_EQ(scene->Countdown()->MeasureText(MatchCountdownText(61).c_str()),
                  static_cast<int>(scene->Countdown()->GetWidth()));
        ASSERT_TRUE(scene->GiveUp()->IsShown());
        // Positions are centres, so half the button's size from the edges 3 and 505 puts it into
        // the lower left corner of the main game's rectangle.
        EXPECT_DOUBLE_EQ(3 + scene->GiveUp()->GetWidth() / 2, scene->GiveUp()->GetX());
        EXPECT_DOUBLE_EQ(505 - scene->GiveUp()->GetHeight() / 2, scene->GiveUp()->GetY());
        // Both children hear the same first two events, the second with the 35 sign-ups of the
        // reply. The side window gets one more. The order is part of the check.
        EXPECT_EQ((std::vector<std::string>{"80000030:0", "80000028:35"}), main->heard);
        EXPECT_EQ((std::vector<std::string>{"80000030:0", "80000028:35", "80000083:0"}), side->heard);
        ASSERT_EQ(1u, app.chat.size());
        // The chat line tells what is missing for the next badge: 500 points needed less 420 owned
        // leaves 80. The badge picture is the one after the current badge 3, so number 4.
        EXPECT_NE(std::string::npos, app.chat[0].find("<c=16711680>80段位分")) << app.chat[0];
        EXPECT_NE(std::string::npos, app.chat[0].find("<z=bit_Duan,4>")) << app.chat[0];

        // A little more than one second, so exactly one further tick runs and takes 61 to 60.
        Advance(1050);
        EXPECT_EQ(60, app.GetMatchInfo().nSecondsToStart);
        EXPECT_FALSE(scene->GiveUp()->IsShown()) << "no give-up in the last 60 s";
        EXPECT_TRUE(scene->Countdown()->IsShown());

        // The begin stops it.
        app.SetRoomKind(MATCH_ROOM_KIND_PLAYING);
        // The tick that follows sees the new room kind, hides the text and returns without
        // counting, so the seconds stay at 60.
        Advance(1000);
        EXPECT_EQ(60, app.GetMatchInfo().nSecondsToStart);
        EXPECT_FALSE(scene->Countdown()->IsShown());
    });
}

TEST_F(SceneMatchTest, ACountdownOfOneSecondOrNoneEndsAtOnce)
{
    WithMatch([](MatchApp& app, MatchScene* scene, HearingChild*, HearingChild*) {
        // The tick on entering takes the 1 to 0 at once. The text still shows that 0 for a second,
        // and the give-up button is skipped because less than a minute is left.
        std::vector<BYTE> reply = EnteredReply(1, 2, 0, 0, 0);
        app.OnMatchEntered(reply.data(), static_cast<int>(reply.size()));
        EXPECT_EQ(0, app.GetMatchInfo().nSecondsToStart);
        EXPECT_TRUE(scene->Countdown()->IsShown());
        EXPECT_FALSE(scene->GiveUp()->IsShown()) << "not even shown: the last minute began";
        Advance(1100);
        EXPECT_FALSE(scene->Countdown()->IsShown()) << "the next tick stops it";

        // With no seconds left the countdown is shown but not started. Its text has a fixed form
        // with hours, minutes and seconds, unlike the short one that MatchCountdownText gives for
        // 0.
        reply = EnteredReply(0, 2, 0, 0, 0);
        app.OnMatchEntered(reply.data(), static_cast<int>(reply.size()));
        EXPECT_TRUE(scene->Countdown()->IsShown());
        EXPECT_EQ(scene->Countdown()->MeasureText("比赛倒计时:0时0分0秒"),
                  static_cast<int>(scene->Countdown()->GetWidth()));
        // Also shows that the timer of the first reply was not left behind.
        EXPECT_EQ(0u, scene->CountdownAction()) << "no timer";
    });
}

TEST_F(SceneMatchTest, SignUpAndGiveUpConfirmedLogInAgain)
{
    WithMatch([](MatchApp& app, MatchScene* scene, HearingChild*, HearingChild*) {
        scene->ShowSignUpPrompt();
        // The confirmation clears the prompt away and enters the match again, so the next board
        // comes from a new login answer and not from the client's own guess.
        scene->OnSignUpSucceeded();
        EXPECT_FALSE(scene->SignUp()->IsShown());
        EXPECT_FALSE(scene->Status()->IsShown());
        EXPECT_EQ(1, app.nLogins);
        scene->OnGiveUpSucceeded();
        EXPECT_EQ(2, app.nLogins);
        EXPECT_EQ((std::vector<std::string>{"snd_dang", "snd_dang"}), scene->sounds) << "the two notices";
    });
}

TEST_F(SceneMatchTest, TheBeginAnimationEndsInTheTableRequest)
{
    WithMatch([](MatchApp& app, MatchScene* scene, HearingChild*, HearingChild* side) {
        scene->ShowSignUpPrompt();
        // The event's body is not needed, so a null pointer with length 0 has to be accepted.
        scene->OnMatchBegin(nullptr, 0);
        EXPECT_EQ(std::vector<std::string>{"80000025:0"}, side->heard);
        EXPECT_FALSE(scene->SignUp()->IsShown());
        EXPECT_FALSE(scene->Status()->IsShown()) << "hidden while the animation plays";
        ASSERT_NE(nullptr, scene->Animation());
        EXPECT_TRUE(scene->Animation()->IsShown());
        EXPECT_EQ(std::vector<std::string>{"Snd_GameStart"}, scene->sounds);
        // Nothing is sent at the begin itself. The table request belongs to the end of the
        // animation.
        EXPECT_TRUE(app.connection.log.empty());
        // Waits for the request and not for a set time, because the animation decides how long it
        // takes. The 20 s are just an upper limit that makes the test fail when nothing is sent.
        ASSERT_TRUE(AdvanceUntil([&] { return !app.connection.log.empty(); }, 20000));
        EXPECT_EQ(std::vector<std::string>{"SendRequest201221"}, app.connection.log);
        // The picture returns after the request, so it gets a short wait of its own.
        EXPECT_TRUE(AdvanceUntil([&] { return scene->Status()->IsShown(); }, 500)) << "then the arranging picture";
        EXPECT_TRUE(scene->StatusShows("animation_WaitArrangeTable"));
    });
}

TEST_F(SceneMatchTest, ARankingStopsTheBeginSequence)
{
    WithMatch([](MatchApp& app, MatchScene* scene, HearingChild*, HearingChild*) {
        // Left alone, this sequence ends in the table request, as the test before shows. The
        // ranking arrives before any time has passed and must cancel it.
        scene->OnMatchBegin(nullptr, 0);
        const BYTE ranking[40] = {};
        scene->OnMatchRanking(ranking, sizeof ranking);
        Advance(10000);
        EXPECT_TRUE(app.connection.log.empty()) << "no table request after the ranking";
    });
}

// The record's text has two uses. With bPicture set it names an image of the skin, and a name with
// path separators is refused and leaves the old picture. Without it the text is a chat line, and
// its angle brackets are escaped so that it cannot bring its own markup.
TEST_F(SceneMatchTest, PromotionNoticesTakeOnlyResourceNames)
{
    const struct {
        // With 1 the text is taken as an image name, with 0 as a chat line.
        int32_t picture;
        const char* text;
        int32_t tables, places;
        const char* image; // what the status picture shows afterwards
        const char* chat;  // the chat line, if any
        bool tablesLeft;
    } cases[] = {
        {1, "bit_Washout", 0, 0, "bit_Washout", nullptr, false},
        {1, "..\\..\\secret", 0, 0, "animation_WaitFinal", nullptr, false},
        {1, "skins/bit_Washout", 0, 0, "animation_WaitFinal", nullptr, false},
        {0, "第1轮<b>结束", 2, 3, "animation_WaitFinal", " <z=lx系统通知><c=255> 第1轮#<b#>结束", true},
        {0, "", 4, 0, "animation_WaitFinal", nullptr, true},
        {0, "", 0, 0, "animation_WaitFinal", nullptr, false},
    };
    WithMatch([&](MatchApp& app, MatchScene* scene, HearingChild*, HearingChild*) {
        for (const auto& c : cases) {
            // Puts the waiting picture back before each row. The rows that expect
            // animation_WaitFinal thus check that the notice did not replace it.
            scene->ShowMatchWaiting(4);
            // Hidden by hand, so its visibility afterwards depends on this row's notice. It comes
            // back when tables are left, as with 2 or 4, and stays hidden with 0.
            scene->TablesLeft()->Hide();
            app.chat.clear();
            MatchPromotionRecord record{};
            record.bPicture = c.picture;
            record.nTablesLeft = c.tables;
            record.nPromotedPlaces = c.places;
            std::strncpy(record.szText, c.text, sizeof record.szText - 1);
            scene->ShowPromotionNotice(Bytes(&record), sizeof record);
            EXPECT_TRUE(scene->StatusShows(c.image)) << c.text;
            EXPECT_EQ(c.chat ? std::vector<std::string>{c.chat} : std::vector<std::string>{}, app.chat) << c.text;
            EXPECT_EQ(c.tablesLeft, scene->TablesLeft()->IsShown()) << c.text;
        }
        // A text that fills its field ends with it.
        MatchPromotionRecord full{};
        // Fills the field to its last byte and leaves no terminator, so the reader has to stop at
        // the field's size. The picture flag is 0, which sends the text to the chat.
        std::memset(full.szText, 'a', sizeof full.szText);
        app.chat.clear();
        scene->ShowPromotionNotice(Bytes(&full), sizeof full);
        ASSERT_EQ(1u, app.chat.size());
        EXPECT_EQ(std::string(" <z=lx系统通知><c=255> ") + std::string(MATCH_PROMOTION_TEXT_SIZE, 'a'), app.chat[0]);
        // Once the ranking began nothing more.
        app.SetRoomKind(MATCH_ROOM_KIND_RANKING);
        app.chat.clear();
        // The same record that produced a chat line a moment ago is now ignored, so the room kind
        // alone makes the difference.
        scene->ShowPromotionNotice(Bytes(&full), sizeof full);
        EXPECT_TRUE(app.chat.empty());
    });
}

TEST_F(SceneMatchTest, TheEliminationRoundTellsTheViewAndAsksAgainAfterFifteenSeconds)
{
    WithMatch([](MatchApp& app, MatchScene* scene, HearingChild* main, HearingChild*) {
        // The state counts when the timer fires, not when the round is shown. This first half runs
        // with a game, the second without one.
        app.bRunning = TRUE;
        scene->ShowEliminationRound(); // round 0: no text
        EXPECT_FALSE(scene->Round()->IsShown());
        EXPECT_EQ(std::vector<std::string>{"80000002:0"}, main->heard);
        // The two steps end at 14900 and 15100 ms, on either side of the 15 s.
        Advance(14900);
        EXPECT_TRUE(app.connection.log.empty());
        Advance(200);
        EXPECT_EQ(std::vector<std::string>{"SendRequest201161"}, app.connection.log);

        // The round number is read from the table header, so a table made of nothing but a header
        // with round 2 is enough here.
        std::vector<BYTE> table(sizeof(TableHeader), 0);
        TableHeader header{};
        header.nEliminationRound = 2;
        std::memcpy(table.data(), &header, sizeof header);
        ASSERT_TRUE(app.SetTableHeader(table.data(), static_cast<int>(table.size())));
        // Cleared before the round is shown again, and so also before the new timer runs out.
        app.bRunning = FALSE;
        app.connection.log.clear();
        scene->ShowEliminationRound();
        EXPECT_TRUE(scene->Round()->IsShown());
        EXPECT_EQ(scene->Round()->MeasureText("定局淘汰第2轮"), static_cast<int>(scene->Round()->GetWidth()));
        Advance(2100);
        EXPECT_FALSE(scene->Round()->IsShown()) << "it hides itself after 2 s";
        // Together with the 2100 ms before, this is 15100 ms after the second call, past the time
        // at which the request went out in the first half.
        Advance(13000);
        EXPECT_TRUE(app.connection.log.empty()) << "no game runs: nothing asked";
    });
}

// A prize gets its line only when the result has one. The award depends on its id and not on its
// name: the second row has a name but id 0 and shows none. Silver and tickets of 0 are left out,
// and so are rank points of 0 or below. Markup in an award name is escaped.
TEST(MatchPrizeText, ListsThePrizesOfAResult)
{
    const struct {
        MatchResultRecord result;
        const char* text;
    } cases[] = {
        {Result(1, 5, "金杯", 500, 2, 10),
         "\r\n  <c=65535>金杯\r\n  银两   +500\r\n  奖券   +2\r\n\r\n  <c=16776960>段位分   +10"},
        {Result(4, 0, "金杯", 0, 0, 0), "\r\n\r\n"},
        {Result(4, 3, "<c=255>假", 0, -1, -5), "\r\n  <c=65535>#<c=255#>假\r\n  奖券   +-1\r\n\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, MatchPrizeText(Bytes(&c.result), sizeof c.result));
    // A name that fills its field stops there, whatever follows.
    MatchResultRecord full = Result(1, 9, "", 0, 0, 0);
    // No terminator is left in the field, so the length has to come from MATCH_AWARD_NAME_SIZE.
    std::memset(full.szAwardName, 'n', sizeof full.szAwardName);
    EXPECT_EQ("\r\n  <c=65535>" + std::string(MATCH_AWARD_NAME_SIZE, 'n') + "\r\n\r\n",
              MatchPrizeText(Bytes(&full), sizeof full));
}

TEST_F(SceneMatchTest, RankingAndResultAreShownInTurnFromTheQueue)
{
    WithMatch([](MatchApp& app, MatchScene* scene, HearingChild* main, HearingChild*) {
        // Entering also stores the own seat, which the last checks look up. With 0 seconds no
        // countdown runs beside the boards.
        const std::vector<BYTE> reply = EnteredReply(0, 1, 0, 0, 0);
        app.OnMatchEntered(reply.data(), static_cast<int>(reply.size()));
        // Drops the events of the entry, so that the list further down holds only those of the
        // ranking and the result.
        main->heard.clear();
        // The own entry is the second one.
        app.GetMatchRankHead().nEntryCount = 2;
        // Another player stands first, so the search for the own entry has to go past him and must
        // leave his values alone.
        app.GetMatchRankEntries()[0] = Entry(12, 1);
        app.GetMatchRankEntries()[1] = Entry(kOwnUser, 5);
        const BYTE ranking[40] = {};
        const MatchResultRecord result = Result(2, 0, "", 300, 0, 12);
        scene->OnMatchRanking(ranking, sizeof ranking);
        scene->OnMatchResult(Bytes(&result), sizeof result);
        // Two events were queued and one is left: the ranking has been taken out and its animation
        // plays, while the result stays behind it.
        EXPECT_EQ(1u, scene->GetEventQueue()->GetCount()) << "the result waits for the ranking";
        // The board does not exist until the result is handled, hence the null check in the
        // condition.
        ASSERT_TRUE(AdvanceUntil([&] { return scene->ResultBoard() && scene->ResultBoard()->IsShown(); }, 2000));
        EXPECT_EQ(std::vector<std::string>{"Snd_GameWin"}, scene->sounds) << "the end animation came first";
        ASSERT_NE(nullptr, scene->Animation());
        EXPECT_TRUE(scene->Animation()->GetSprite()->GetRecord() == scene->GetImageRef("animation_MatchEnd", 0).record);
        EXPECT_EQ(0u, scene->GetEventQueue()->GetCount());
        // The order is part of the check: the main game has to hear these three events one after
        // the other, each with the data word 0.
        EXPECT_EQ((std::vector<std::string>{"80000053:0", "80000022:0", "80000052:0"}), main->heard);
        EXPECT_TRUE(scene->Shade()->IsShown());
        EXPECT_EQ(0.7, scene->Shade()->GetAlpha());
        // The own ranking entry and seat took the result.
        EXPECT_EQ(-2, app.GetMatchRankEntries()[1].nStatus);
        // The place of the result replaces the 5 with which the entry began.
        EXPECT_EQ(2, app.GetMatchRankEntries()[1].nRankKey);
        EXPECT_EQ(1, app.GetMatchRankEntries()[0].nRankKey) << "another player's entry stays";
        const SeatRecord* seat = app.FindSeatInfo(kOwnUser);
        ASSERT_NE(nullptr, seat);
        EXPECT_EQ(7, seat->nBadge);
        EXPECT_EQ(321, seat->nRankPoints);
        EXPECT_EQ(400, seat->nWord264);
    });
}

// Goes from a result with an award to one without and back. The board and its buttons are created
// once and then shown or hidden, and the number of children reveals a button made twice.
TEST_F(SceneMatchTest, TheResultBoardKeepsOneSetOfButtons)
{
    WithMatch([](MatchApp& app, MatchScene* scene, HearingChild*, HearingChild*) {
        // The award id decides between the buttons: 8 offers the award button, the 0 of the plain
        // result the exchange button.
        const MatchResultRecord award = Result(1, 8, "金杯", 500, 1, 10);
        const MatchResultRecord plain = Result(3, 0, "", 0, 0, 0);
        // Without an own entry the ranking stays as it is.
        app.GetMatchRankEntries()[0] = Entry(12, 9);
        app.GetMatchRankHead().nEntryCount = 1;
        // The one entry belongs to player 12 here, so the result finds nothing to update and the 9
        // stays. The board is shown all the same.
        scene->ShowMatchResult(Bytes(&award), sizeof award);
        EXPECT_EQ(9, app.GetMatchRankEntries()[0].nRankKey);
        scene->HideMatchResult();
        // Turns the entry into the own one, so the same result now writes its place 1 into it.
        app.GetMatchRankEntries()[0].nUserID = kOwnUser;
        scene->ShowMatchResult(Bytes(&award), sizeof award);
        CanvasObject* board = scene->ResultBoard();
        ASSERT_NE(nullptr, board);
        // Counted while only the close and award buttons exist. Later counts are compared with
        // this one.
        const size_t nChildren = board->GetChildLinks().size();
        EXPECT_TRUE(scene->ResultClose()->IsShown());
        EXPECT_TRUE(scene->Award()->IsShown());
        EXPECT_EQ(nullptr, scene->Exchange());
        // The button's centre lies 20 to the left of the board's right edge.
        EXPECT_DOUBLE_EQ(board->GetRight() - 20, scene->ResultClose()->GetX());

        // A second result while the board shows is kept but changes nothing on screen.
        scene->ShowMatchResult(Bytes(&plain), sizeof plain);
        EXPECT_EQ(1, app.GetMatchRankEntries()[0].nRankKey);
        EXPECT_TRUE(scene->Award()->IsShown());

        // The board must be hidden first, since a result that arrives while it shows does not
        // change the screen.
        scene->HideMatchResult();
        EXPECT_FALSE(board->IsShown());
        EXPECT_FALSE(scene->Shade()->IsShown());
        scene->ShowMatchResult(Bytes(&plain), sizeof plain);
        // The same object is used again, which keeps the pointer taken above valid.
        EXPECT_EQ(board, scene->ResultBoard());
        EXPECT_EQ(3, app.GetMatchRankEntries()[0].nRankKey);
        EXPECT_FALSE(scene->Award()->IsShown());
        ASSERT_NE(nullptr, scene->Exchange());
        EXPECT_TRUE(scene->Exchange()->IsShown());
        EXPECT_EQ(nChildren + 1, board->GetChildLinks().size()) << "only the exchange button is new";
        scene->HideMatchResult();
        scene->ShowMatchResult(Bytes(&award), sizeof award);
        // Going back to the award creates nothing: the exchange button is hidden, not removed, so
        // it still counts as a child.
        EXPECT_EQ(nChildren + 1, board->GetChildLinks().size());
        EXPECT_TRUE(scene->Award()->IsShown());
        EXPECT_FALSE(scene->Exchange()->IsShown());

        // The close button closes the client.
        scene->ResultClose()->SendClickEvent();
        EXPECT_TRUE(app.TakeClose());
    });
}
