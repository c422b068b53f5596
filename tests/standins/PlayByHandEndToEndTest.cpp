// Rounds played by hand: the stand-in game server with its ordinary decision clocks and quick
// robots, the stand-in lobby and the vkbr client full-screen on a headless X display, driven
// only by real X input (xdotool): the call-or-yield and open-or-dark choices, clicks on the own
// cards where the hand shows them, the hint, throw and pass buttons and a right-click throw.
// The server's log says who made each of the player's throws and passes. On a failure the
// client's logs and the processes' output are printed.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/Clock.h"
#include "rules/CardHelpers.h"
#include "tests/standins/ClientFolder.h"
#include "tests/standins/EndToEndSession.h"
#include "tests/standins/RoundTestKit.h"
#include "tests/support/ScreenWait.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XServerShot.h"

namespace {

namespace fs = std::filesystem;
using e2etest::Session;
using e2etest::SessionOptions;

constexpr int SCREEN_WIDTH = 1280;
constexpr int SCREEN_HEIGHT = 1024;
// The places on a 1280 x 1024 screen: the table view is 1012 x 994 below the title bar.
constexpr int START_X = 491;
constexpr int START_Y = 745;
constexpr int TURN_CX = 493;  // the view's middle
constexpr int CHOICE_DX = 50; // the call and open-or-dark pairs, left and right of it
constexpr int PASS_DX = -120; // 不出, 提示 and 出牌 beside the middle
constexpr int HINT_DX = 40;
constexpr int THROW_DX = 120;
constexpr int TRUSTEE_X = 912; // the trustee button in the corner
constexpr int TRUSTEE_Y = 1001;
constexpr int AWAY_X = 700; // a place on the bare baize
constexpr int AWAY_Y = 330;
constexpr int CLOSE_X = 1262; // the frame's close button, top right
constexpr int CLOSE_Y = 14;
// The forced-exit box in the middle of the view: its reason field and its OK button.
constexpr int REASON_X = 494;
constexpr int REASON_Y = 540;
constexpr int BOX_OK_X = 448;
constexpr int BOX_OK_Y = 591;
constexpr int kTimeout = 30000;

bool Baize(const std::array<int, 3>& rgb) { return rgb[1] > rgb[0] + 20 && rgb[1] > rgb[2] + 20 && rgb[0] < 60; }
bool Ivory(const std::array<int, 3>& rgb) { return rgb[0] > 225 && rgb[1] > 225 && rgb[2] > 215; }
// The faces of the skin's buttons beside their captions: blue (不出, 让位, 暗打), the light
// green of 托管 and the red of 取消托管.
bool Blue(const std::array<int, 3>& rgb) { return rgb[2] > rgb[0] + 40 && rgb[2] > rgb[1] + 25; }
bool Red(const std::array<int, 3>& rgb) { return rgb[0] > rgb[1] + 50 && rgb[0] > rgb[2] + 50; }
bool Gold(const std::array<int, 3>& rgb) { return rgb[0] > 180 && rgb[0] > rgb[2] + 70 && rgb[1] > rgb[2] + 30; }
bool LightGreen(const std::array<int, 3>& rgb) { return rgb[1] > rgb[0] + 25 && rgb[1] > rgb[2] + 20 && rgb[0] > 80; }
// A point of the 80-pixel button centred at x beside its caption.
constexpr int BUTTON_SIDE = 30;
// The trustee button's face beside its glyph.
constexpr int TRUSTEE_FACE_X = 902;
constexpr int TRUSTEE_FACE_Y = 995;

bool FullScreenTable(const XScreenshot& shot) { return e2etest::FullScreenTable(shot, SCREEN_WIDTH, SCREEN_HEIGHT); }
// The start button's gold face beside its caption.
bool StartShown(const XScreenshot& shot) { return Gold(shot.Rgb(START_X - BUTTON_SIDE, START_Y)); }
// The forced-exit box: the green face of its OK button beside the caption, and the white of
// the reason field above it.
bool ForceQuitBoxShown(const XScreenshot& shot)
{
    const std::array<int, 3> ok = shot.Rgb(BOX_OK_X - 20, BOX_OK_Y);
    return ok[1] > ok[0] + 30 && ok[1] > ok[2] + 15 && ok[0] > 100 && Ivory(shot.Rgb(REASON_X, REASON_Y));
}

// The rightmost card of the own hand: the right edge of the ivory across row 880 (it crosses
// the upper row of a large hand and the one row of a smaller one), and its top edge there.
struct HandCard {
    int x = -1;   // a point inside the card, near its right edge
    int top = -1; // the card's top edge at that x
};
HandCard RightmostCard(const XScreenshot& shot)
{
    HandCard card;
    for (int x = 990; x > 100 && card.x < 0; --x)
        if (Ivory(shot.Rgb(x, 880)) && Ivory(shot.Rgb(x - 4, 880)))
            card.x = x - 8;
    if (card.x < 0)
        return card;
    for (int y = 760; y < 880; ++y)
        if (Ivory(shot.Rgb(card.x, y)) && Ivory(shot.Rgb(card.x, y + 2))) {
            card.top = y;
            break;
        }
    return card;
}

// The left edges of the own hand's cards from the rightmost leftwards, in the row of that card:
// halfway down the row each card's one-pixel border stands dark against the ivory of the card
// under it (the cards' own faces show there only on the rightmost one).
bool Ink(const std::array<int, 3>& rgb) { return std::max({rgb[0], rgb[1], rgb[2]}) < 140 && !Baize(rgb); }
std::vector<int> CardEdges(const XScreenshot& shot, const HandCard& card)
{
    std::vector<int> edges;
    const int y = card.top + 50;
    for (int x = card.x; x > 102; --x)
        if (Ink(shot.Rgb(x, y)) && Ivory(shot.Rgb(x - 2, y)) && Ivory(shot.Rgb(x + 2, y)))
            edges.push_back(x);
    return edges;
}
// A raised card's border shows just above the row's top, where the baize or the card beside it
// shows otherwise.
bool RaisedAt(const XScreenshot& shot, int edge, int top) { return Ink(shot.Rgb(edge, top - 4)); }

// The row of a button of that face whose side is at x: the buttons sit above the hand, higher
// over a large one; -1 when none shows.
template <typename Face> int ButtonRow(const XScreenshot& shot, int x, Face face)
{
    for (int y = 730; y < 880; ++y)
        if (face(shot.Rgb(x, y)) && face(shot.Rgb(x, y + 4)))
            return y + 10;
    return -1;
}
int PassRow(const XScreenshot& shot) { return ButtonRow(shot, TURN_CX + PASS_DX - BUTTON_SIDE, Blue); }

// The seeds of the rounds (rooms without buying three keep the deal): here the player holds
// card 215 and something to call with, so the call comes to him first; in
// roundtest::SeedWhereTheChairIsCalled a robot calls and the called card is the player's, so
// the open-or-dark choice is his.
uint32_t SeedWhereThePlayerIsAsked()
{
    for (uint32_t seed = 1; seed < 3000; ++seed) {
        const roundtest::Predicted p = roundtest::Predict(seed);
        const std::vector<int32_t>& hand = p.hands[0];
        if (std::count(hand.begin(), hand.end(), roundtest::kCard215) && !roundtest::CallableCopies(hand).empty())
            return seed;
    }
    return 0;
}

// No robot holds three cards that can call, and the player does (so his client does not yield
// by itself): when he yields, all five have.
uint32_t SeedWhereNobodyElseCalls()
{
    for (uint32_t seed = 1; seed < 3000; ++seed) {
        const roundtest::Predicted p = roundtest::Predict(seed);
        bool bOthers = false;
        for (int c = 1; c < VKBR_CHAIRS; ++c)
            bOthers = bOthers || !roundtest::CallableCopies(p.hands[c]).empty();
        if (!bOthers && !roundtest::CallableCopies(p.hands[0]).empty())
            return seed;
    }
    return 0;
}

class PlayByHandEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
#if defined(__SANITIZE_ADDRESS__)
        // The turns run on the server's real clocks, at a person's pace: a client under
        // AddressSanitizer, beside the whole sanitised test run, misses them. The release
        // tree plays these rounds; the sanitised trees cover the same paths in the round tests.
        GTEST_SKIP() << "played by hand in the release tree only";
#endif
        m_xvfb = FindOnPath("Xvfb");
        m_xwd = FindOnPath("xwd");
        m_xdotool = FindOnPath("xdotool");
        if (m_xvfb.empty() || m_xwd.empty() || m_xdotool.empty())
            GTEST_SKIP() << "Xvfb, xwd or xdotool is not installed (Debian packages xvfb, x11-apps, xdotool)";
        ASSERT_TRUE(m_x.Start(m_xvfb, SCREEN_WIDTH, SCREEN_HEIGHT)) << "Xvfb did not start";
        m_player = e2etest::MakeProgramFolder(m_folder, "player");
    }

    void TearDown() override
    {
        if (!HasFailure() || m_player.empty())
            return;
        std::printf("== seed %u\n", m_nSeed);
        for (const fs::directory_entry& entry : fs::directory_iterator(m_player.parent_path()))
            if (entry.path().extension() == ".log")
                std::printf("== %s\n%s\n", entry.path().c_str(), lobbytest::ReadFile(entry.path()).c_str());
        if (m_session) {
            m_session->server->Wait("(every line read)", 1000);
            std::printf("== processes\n%s\n", m_session->Everything().c_str());
        }
    }

    // The server deals from the seed, without the buying of three, its robots think nThinkMs
    // for each decision; `server` holds more lines of its settings.
    Session& Start(uint32_t seed, int nThinkMs = 100, const std::string& server = "")
    {
        SessionOptions options{.bStay = true,
                               .env = {"DISPLAY=" + m_x.Display(), "SDL_VIDEODRIVER=x11", "ASAN_OPTIONS=detect_leaks=0",
                                       "VKBR_REGISTRY_FILE=" + m_folder.File("registry.ini")},
                               .client = m_player.string(),
                               .serverArgs = {"--seed", std::to_string(seed)},
                               .bFastServer = false};
        const std::string think = std::to_string(nThinkMs);
        m_session = std::make_unique<Session>(
            "Major=1\nMinor=0\nBuyThree=0\nThinkMinMs=" + think + "\nThinkMaxMs=" + think + "\n" + server, options);
        return *m_session;
    }

    // Screenshots every 100 ms until one shows what `shown` looks for, within the bound and
    // while the client runs; when none does, says why on the output.
    template <typename Test> std::optional<XScreenshot> ShotShowing(Test shown, int boundMs = kTimeout)
    {
        ScreenSeen seen = WaitForScreen(m_xwd, m_x.Display(), m_folder.File("screen.xwd"), shown,
                                        {.ms = boundMs, .what = "the screen waited for", .ended = [&] {
                                             return m_session->lobby->Saw("exit uid=");
                                         }});
        if (!seen.shown)
            std::printf("%s\n", seen.failure.c_str());
        return std::move(seen.shown);
    }

    bool Xdotool(const std::string& commands)
    {
        const std::string line = "DISPLAY=" + m_x.Display() + " " + m_xdotool + " " + commands;
        return std::system(line.c_str()) == 0;
    }
    bool Click(int x, int y, int button = 1)
    {
        // The pointer leaves the place afterwards, so that no button there shows its hover face.
        return Xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click " + std::to_string(button) +
                       " mousemove " + std::to_string(AWAY_X) + " " + std::to_string(AWAY_Y));
    }

    // Waits for the button of that face centred at x (seen at its left side, or its right one
    // with nSide) and clicks it.
    template <typename Face> bool ClickButton(int x, Face face, int nSide = -BUTTON_SIDE)
    {
        const auto row = [&](const XScreenshot& shot) { return ButtonRow(shot, x + nSide, face); };
        const std::optional<XScreenshot> shot = ShotShowing([&](const XScreenshot& s) { return row(s) > 0; });
        return shot && Click(x, row(*shot));
    }

    // A session on the deal of the seed (Start), in which the player presses start and the
    // round begins; the session is m_session.
    void StartRound(uint32_t seed, int nThinkMs = 100, const std::string& server = "")
    {
        ASSERT_NE(seed, 0u) << "no deal found";
        m_nSeed = seed;
        Session& s = Start(seed, nThinkMs, server);
        ASSERT_NE(s.server->WaitAll({"entered uid=11", "chair=0 watcher=0"}, kTimeout), "");
        ASSERT_TRUE(ShotShowing(FullScreenTable)) << "no full-screen table";
        ASSERT_TRUE(Click(START_X, START_Y));
        ASSERT_NE(s.server->Wait("round starts", kTimeout), "") << "the start button was not pressed";
    }

    // The own hand's rightmost card is clicked and rises; with bBack it is clicked again and
    // goes back down, then raised once more.
    HandCard SelectRightmostCard(bool bBack)
    {
        std::optional<XScreenshot> shot = ShotShowing([](const XScreenshot& s) { return RightmostCard(s).top > 0; });
        if (!shot)
            return {};
        const HandCard card = RightmostCard(*shot);
        // A raised card covers the baize just above where its top was.
        const auto raised = [&card](const XScreenshot& s) { return !Baize(s.Rgb(card.x, card.top - 4)); };
        const auto lowered = [&card](const XScreenshot& s) { return Baize(s.Rgb(card.x, card.top - 4)); };
        // The turn's notice may still be on its way to the client: one more try, long after.
        bool bRaised = false;
        for (int attempt = 0; attempt < 2 && !bRaised; ++attempt)
            bRaised = Click(card.x, card.top + 40) && ShotShowing(raised, 15000).has_value();
        EXPECT_TRUE(bRaised) << "a click did not raise the card";
        if (bBack) {
            Click(card.x, card.top + 20);
            EXPECT_TRUE(ShotShowing(lowered, 10000)) << "a second click did not lower the card";
            Click(card.x, card.top + 40);
            EXPECT_TRUE(ShotShowing(raised, 10000)) << "a third click did not raise the card";
        }
        return card;
    }

    // The next line of the player's throw or pass, once the turn was his.
    std::string OwnPlay(Session& s) { return s.server->WaitAll({"chair=0 ", " by="}, kTimeout); }

    // Plays the throwing phase by hand until the round is over: a lead is the rightmost card
    // (the first one selected, deselected and selected again) thrown with a right click; an
    // answer is the hint and the throw button, or the pass button, by turns.
    // The clock readings at the own passes, from the client's daily log.
    std::vector<int> PassClocks() const
    {
        std::vector<int> clocks;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_player.parent_path())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("Game2", 0) != 0 || entry.path().extension() != ".log")
                continue;
            const std::string text = lobbytest::ReadFile(entry.path());
            const std::string key = "own pass clock=";
            for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1))
                clocks.push_back(std::atoi(text.c_str() + at + key.size()));
        }
        return clocks;
    }

    struct Played {
        int leads = 0, hints = 0, passes = 0, fromClient = 0, fromElsewhere = 0;
        int timedClock = -100; // the clock at a pass pressed 10 s into a 20-second turn
    };
    // With bTimed, the first answer that the client does not pass by itself waits 10 s of
    // wall clock before its pass.
    Played PlayToTheEnd(Session& s, int nTurns, bool bLeadsFirst, bool bTimed = false)
    {
        Played played;
        for (int turn = 0; turn < nTurns; ++turn) {
            const std::string line = turn == 0 && bLeadsFirst ? "throwing starts" : s.server->Wait("next=0", kTimeout);
            const ULONGLONG nTurnAt = GetTickCount64();
            if (line.empty() || s.server->Saw("round over"))
                break;
            const bool bLeads = line.find("throwing starts") != std::string::npos ||
                                line.find("new=1") != std::string::npos ||
                                line.find("throw chair=0 ") != std::string::npos;
            if (line.find("chair=0 ") != std::string::npos && line.find("throw") == 0 && !bLeads)
                continue;
            if (bLeads) {
                const HandCard card = SelectRightmostCard(played.leads == 0);
                if (card.x > 0 && Click(card.x, card.top + 40, 3))
                    ++played.leads;
            } else {
                const std::optional<XScreenshot> shot =
                    ShotShowing([](const XScreenshot& shown) { return PassRow(shown) > 0; }, 10000);
                if (shot && bTimed && played.timedClock == -100 && played.hints > 0) {
                    const ULONGLONG nWaited = GetTickCount64() - nTurnAt;
                    const std::string early = s.server->WaitAll(
                        {"chair=0 ", " by="}, nWaited < 10000 ? static_cast<int>(10000 - nWaited) : 0);
                    if (!early.empty()) {
                        (early.find("by=client") != std::string::npos ? played.fromClient : played.fromElsewhere)++;
                        continue;
                    }
                    const size_t nBefore = PassClocks().size();
                    Click(TURN_CX + PASS_DX, PassRow(*shot));
                    ++played.passes;
                    for (int waited = 0; waited < kTimeout && PassClocks().size() == nBefore; waited += 100)
                        m_session->lobby->Wait("exit uid=", 100);
                    if (PassClocks().size() > nBefore)
                        played.timedClock = PassClocks()[nBefore];
                } else if (shot) {
                    const int y = PassRow(*shot);
                    if (played.hints <= played.passes) {
                        Click(TURN_CX + HINT_DX, y);
                        Click(TURN_CX + THROW_DX, y);
                        ++played.hints;
                    } else {
                        Click(TURN_CX + PASS_DX, y);
                        ++played.passes;
                    }
                }
            }
            const std::string own = OwnPlay(s);
            if (own.empty())
                break;
            (own.find("by=client") != std::string::npos ? played.fromClient : played.fromElsewhere)++;
        }
        return played;
    }

    std::string m_xvfb;
    std::string m_xwd;
    std::string m_xdotool;
    qrwtest::TempFolder m_folder{"byhand"};
    XServer m_x;
    fs::path m_player;
    std::unique_ptr<Session> m_session;
    uint32_t m_nSeed = 0;
};

// The call comes to the player, who yields with the button (and chooses open play when he is
// called as the ally); then he plays his turns by hand, and every throw and pass of his was his
// client's request.
TEST_F(PlayByHandEndToEndTest, ThePlayerYieldsAndPlaysTheRoundByHand)
{
    ASSERT_NO_FATAL_FAILURE(StartRound(SeedWhereThePlayerIsAsked()));
    Session& s = *m_session;
    ASSERT_NE(s.server->Wait("call asked chair=0", kTimeout), "") << "the call did not come to the player";
    // 让位, the left one of the pair.
    ASSERT_TRUE(ClickButton(TURN_CX - CHOICE_DX, Blue)) << "no yield button";
    ASSERT_NE(s.server->Wait("relayed id=19930429 chair=0", kTimeout), "") << "the yield was not sent";
    ASSERT_NE(s.server->Wait("yield chair=0", kTimeout), "");
    // The next caller calls the player as his ally: open play, the left button of the pair.
    const std::string ally = s.server->Wait("ally called", 60000);
    ASSERT_NE(ally, "");
    if (ally.find(" ally=0 ") != std::string::npos) {
        ASSERT_TRUE(ClickButton(TURN_CX - CHOICE_DX, Gold)) << "no open-or-dark buttons";
        ASSERT_NE(s.server->Wait("open play choice=1 chair=0", kTimeout), "") << "the open play was not chosen";
    }
    const std::string throwing = s.server->Wait("throwing starts", 60000);
    ASSERT_NE(throwing, "");
    // The sort and trustee buttons are in the table's corner through the throwing.
    EXPECT_TRUE(ShotShowing([](const XScreenshot& shot) {
        return LightGreen(shot.Rgb(TRUSTEE_FACE_X, TRUSTEE_FACE_Y));
    })) << "no trustee button in the corner";

    // Sixteen own turns, or the round's end when it comes first (a whole round by hand takes
    // longer than a test may under the sanitizers).
    const Played played = PlayToTheEnd(s, 16, throwing.find("landlord=0") != std::string::npos, true);
    EXPECT_GE(played.leads, 1);
    EXPECT_GE(played.hints, 1);
    EXPECT_GE(played.passes, 1);
    EXPECT_GE(played.fromClient, played.leads + played.hints + played.passes - 1);
    EXPECT_EQ(played.fromElsewhere, 0) << "the server played the player's chair";
    // The clock after the call step keeps time: 10 s of a 20-second turn leave it at 10.
    EXPECT_NEAR(played.timedClock, 10, 1);
    EXPECT_FALSE(s.server->Saw("by=trustee"));
    EXPECT_FALSE(s.server->Saw("trustee chair=0"));
}

// The player is the ally and chooses dark play with the button; his first turn runs out on
// purpose: trustee comes on and shows, a click on 取消托管 ends it, and he plays the next turn
// by hand.
TEST_F(PlayByHandEndToEndTest, TheAllyChoosesAndEndsTheTrusteeOfATimedOutTurn)
{
    ASSERT_NO_FATAL_FAILURE(StartRound(roundtest::SeedWhereTheChairIsCalled(0)));
    Session& s = *m_session;
    ASSERT_NE(s.server->Wait("ally called", 60000), "");
    // 暗打, the right one of the pair.
    ASSERT_TRUE(ClickButton(TURN_CX + CHOICE_DX, Blue, BUTTON_SIDE)) << "no open-or-dark buttons";
    ASSERT_NE(s.server->Wait("open play choice=2 chair=0", kTimeout), "") << "the dark play was not chosen";
    ASSERT_NE(s.server->Wait("throwing starts", kTimeout), "");

    // The first own turn is let go: the clock runs out, trustee comes on.
    ASSERT_NE(s.server->Wait("next=0", 60000), "");
    const std::string timedOut = s.server->WaitAll({"chair=0 ", " by="}, 60000);
    ASSERT_NE(timedOut, "") << "the player's turn did not time out";
    EXPECT_TRUE(ShotShowing([](const XScreenshot& shot) { return Red(shot.Rgb(TRUSTEE_FACE_X, TRUSTEE_FACE_Y)); }))
        << "the client does not show trustee";
    ASSERT_TRUE(Click(TRUSTEE_X, TRUSTEE_Y));
    EXPECT_TRUE(ShotShowing([](const XScreenshot& shot) {
        return LightGreen(shot.Rgb(TRUSTEE_FACE_X, TRUSTEE_FACE_Y));
    })) << "a click on the trustee button did not end trustee";

    // The next turns are his again.
    const Played played = PlayToTheEnd(s, 3, false);
    EXPECT_GE(played.fromClient, 1);
    EXPECT_EQ(played.fromElsewhere, 0) << "the server played the player's chair after trustee ended";
}

// A round that all five yield: the player yields with the button, the robots cannot call, and
// the round ends without a result box. The table stopped there once, the start button never
// drawn: now it stands alone on the table, and a click on it starts the next round.
TEST_F(PlayByHandEndToEndTest, AfterAllFiveYieldedAClickOnStartStartsTheNextRound)
{
    ASSERT_NO_FATAL_FAILURE(StartRound(SeedWhereNobodyElseCalls()));
    Session& s = *m_session;
    ASSERT_NE(s.server->Wait("ready chair=0"), "");
    ASSERT_NE(s.server->Wait("call asked chair=0", 60000), "") << "the call did not come to the player";
    ASSERT_TRUE(ClickButton(TURN_CX - CHOICE_DX, Blue)) << "no yield button";
    EXPECT_NE(s.server->WaitAll({"yield chair=0 ", "by=client"}, kTimeout), "");
    ASSERT_NE(s.server->Wait("round over all yielded", 60000), "");
    ASSERT_TRUE(ShotShowing(StartShown)) << "no start button after the round";
    ASSERT_TRUE(Click(START_X, START_Y));
    EXPECT_NE(s.server->Wait("ready chair=0", kTimeout), "") << "the click on the start button sent nothing";
    EXPECT_NE(s.server->Wait("round starts", kTimeout), "") << "the next round did not start";
}

// The player lets the clock of a decision run out: his client answers by itself, the call with
// a yield and the choice with dark play, before the server's deadline; the server does not
// take the decision and puts nobody in trustee, and the client shows no trustee either once
// the throwing has begun.
struct ClockRow {
    const char* name;
    uint32_t (*seed)();
    std::vector<std::string> asked;   // the server's line: the decision is the player's
    std::vector<std::string> decided; // its line of the decision
};

void PrintTo(const ClockRow& row, std::ostream* pOut) { *pOut << row.name; }

class PlayByHandClockRunsOut : public PlayByHandEndToEndTest, public ::testing::WithParamInterface<ClockRow> {};

TEST_P(PlayByHandClockRunsOut, TheClientAnswersByItselfAndNobodyIsInTrustee)
{
    const ClockRow& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartRound(row.seed()));
    Session& s = *m_session;
    ASSERT_NE(s.server->WaitAll(row.asked, 60000), "") << "the decision did not come to the player";
    const std::string decided = s.server->WaitAll(row.decided, 60000);
    ASSERT_NE(decided, "") << "nobody decided for the player";
    EXPECT_NE(decided.find("by=client"), std::string::npos) << decided;
    ASSERT_NE(s.server->Wait("throwing starts", 60000), "");
    EXPECT_TRUE(ShotShowing([](const XScreenshot& shot) {
        return LightGreen(shot.Rgb(TRUSTEE_FACE_X, TRUSTEE_FACE_Y));
    })) << "the client shows trustee";
    EXPECT_FALSE(s.server->Saw("trustee chair=0 on=1")) << "the server put the player in trustee";
}

uint32_t SeedWhereThePlayerIsCalled() { return roundtest::SeedWhereTheChairIsCalled(0); }

INSTANTIATE_TEST_SUITE_P(
    Decisions, PlayByHandClockRunsOut,
    ::testing::Values(ClockRow{"Call", SeedWhereThePlayerIsAsked, {"call asked chair=0"}, {"yield chair=0 ", " by="}},
                      ClockRow{"OpenOrDark",
                               SeedWhereThePlayerIsCalled,
                               {"ally called", " ally=0 "},
                               {"open play choice=2 chair=0 ", " by="}}),
    [](const ::testing::TestParamInfo<ClockRow>& info) { return std::string(info.param.name); });

// The player asks to leave during a round with a reason: the robots answer after their think
// time. While they think, a second close asks nothing again and opens no box. When they agree
// (the default), the next close leaves at once; when they refuse, it opens the box again.
class PlayByHandLeaveRequest : public PlayByHandEndToEndTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PlayByHandLeaveRequest, TheRobotsAnswerAndTheNextCloseShowsIt)
{
    const bool bLet = GetParam();
    // Robots slow enough that the second close comes while they think.
    ASSERT_NO_FATAL_FAILURE(StartRound(SeedWhereThePlayerIsAsked(), 3000, bLet ? "" : "RobotsLetLeave=0\n"));
    Session& s = *m_session;
    ASSERT_NE(s.server->Wait("call asked", 60000), "");
    ASSERT_TRUE(Click(CLOSE_X, CLOSE_Y));
    ASSERT_TRUE(ShotShowing(ForceQuitBoxShown)) << "no forced-exit box";
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string(REASON_X) + " " + std::to_string(REASON_Y) +
                        " click 1 type --delay 20 busy"));
    ASSERT_TRUE(Click(BOX_OK_X, BOX_OK_Y));
    ASSERT_NE(s.server->Wait("leave asked chair=0", kTimeout), "") << "the request did not go out";

    ASSERT_TRUE(Click(CLOSE_X, CLOSE_Y));
    ASSERT_NE(s.server->WaitAll({"reply id=201130", "code=210030"}, kTimeout), "") << "the close did not ask";
    EXPECT_FALSE(s.server->Saw("leave answer")) << "the robots answered before the second close";
    EXPECT_FALSE(ShotShowing(ForceQuitBoxShown, 1000)) << "a second box while the request waits";

    ASSERT_NE(s.server->Wait(bLet ? "leave granted chair=0" : "leave refused chair=0", kTimeout), "");
    EXPECT_NE(s.server->Wait(bLet ? "leave answer chair=0 agree=1 by=robot" : "leave answer chair=0 agree=0 by=robot"),
              "");
    ASSERT_TRUE(Click(CLOSE_X, CLOSE_Y));
    if (bLet) {
        EXPECT_NE(s.server->WaitAll({"left uid=11 ", "why=leave"}, kTimeout), "") << "the close did not leave";
        EXPECT_NE(s.lobby->Wait("exit uid=11", kTimeout), "");
    } else {
        EXPECT_TRUE(ShotShowing(ForceQuitBoxShown)) << "the refused player may not ask again at once";
        EXPECT_FALSE(s.server->Saw("left uid=11 "));
    }
}

INSTANTIATE_TEST_SUITE_P(AgreeOrRefuse, PlayByHandLeaveRequest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Agreed" : "Refused");
                         });

// Five neighbouring cards of the own hand clicked 0.25 s apart, each with its own move, press
// and release, as a person picks a set; the robots think 2 s each, so that no turn of the
// player's comes meanwhile. All five rise and the sixth stays down (the clicks once raised only
// the first).
TEST_F(PlayByHandEndToEndTest, FiveNeighbouringCardsClickedQuicklyAllRise)
{
    ASSERT_NO_FATAL_FAILURE(StartRound(SeedWhereThePlayerIsAsked(), 2000));
    Session& s = *m_session;
    ASSERT_NE(s.server->Wait("call asked chair=0", kTimeout), "") << "the call did not come to the player";
    ASSERT_TRUE(ClickButton(TURN_CX - CHOICE_DX, Blue)) << "no yield button";
    const std::string ally = s.server->Wait("ally called", 60000);
    ASSERT_NE(ally, "");
    if (ally.find(" ally=0 ") != std::string::npos) {
        ASSERT_TRUE(ClickButton(TURN_CX + CHOICE_DX, Blue, BUTTON_SIDE)) << "no open-or-dark buttons";
    }
    ASSERT_NE(s.server->Wait("throwing starts", 60000), "");
    // The player's first turn passes (by the button, or by itself before a throw that nothing
    // beats); the four robots' turns follow.
    ASSERT_NE(s.server->Wait("next=0", 60000), "");
    const auto passed = [&s] { return s.server->Saw("pass chair=0 "); };
    const std::optional<XScreenshot> turn =
        ShotShowing([&](const XScreenshot& shot) { return PassRow(shot) > 0 || passed(); }, 10000);
    ASSERT_TRUE(turn) << "no pass button";
    if (!passed()) {
        ASSERT_TRUE(Click(TURN_CX + PASS_DX, PassRow(*turn)));
        ASSERT_NE(s.server->WaitAll({"pass chair=0 ", "by=client"}, kTimeout), "") << "the pass was not sent";
    }
    const std::optional<XScreenshot> hand =
        ShotShowing([](const XScreenshot& shot) { return PassRow(shot) < 0 && RightmostCard(shot).top > 0; }, 10000);
    ASSERT_TRUE(hand) << "the turn's buttons stayed";
    const HandCard card = RightmostCard(*hand);
    const std::vector<int> edges = CardEdges(*hand, card);
    ASSERT_GE(edges.size(), 6u) << "the hand's cards were not found";
    for (int k = 0; k < 6; ++k)
        ASSERT_FALSE(RaisedAt(*hand, edges[k], card.top)) << "card " << k << " stood raised before the clicks";
    std::string clicks;
    for (int k = 0; k < 5; ++k)
        clicks +=
            "mousemove " + std::to_string(edges[k] + 8) + " " + std::to_string(card.top + 40) + " click 1 sleep 0.25 ";
    ASSERT_TRUE(Xdotool(clicks + "mousemove " + std::to_string(AWAY_X) + " " + std::to_string(AWAY_Y)));
    const auto fiveRaised = [&](const XScreenshot& shot) {
        for (int k = 0; k < 5; ++k)
            if (!RaisedAt(shot, edges[k], card.top))
                return false;
        return !RaisedAt(shot, edges[5], card.top);
    };
    const std::optional<XScreenshot> after = ShotShowing(fiveRaised, 5000);
    EXPECT_TRUE(after) << "not exactly the five clicked cards rose";
    EXPECT_EQ(s.server->WaitAll({"next=0"}, 0), "") << "a turn of the player's came during the clicks";
}

} // namespace
