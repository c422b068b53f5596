// The whole client in real processes: the stand-in game server on a free port, the stand-in
// lobby, and two vkbr clients each from its own program folder, the player of chair 0 and a
// watcher of that chair, each full-screen on its own headless X display, in a room without
// table changes or idle kick. On a failure both clients' daily logs and the server's and
// lobby's output are printed.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/standins/ClientFolder.h"
#include "tests/standins/EndToEndSession.h"
#include "tests/support/ScreenWait.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XServerShot.h"

namespace {

namespace fs = std::filesystem;
using e2etest::OthersBacks;
using e2etest::OwnHandFaces;
using e2etest::ResultBoxShown;
using e2etest::Session;
using e2etest::SessionOptions;

constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;

bool FullScreenTable(const XScreenshot& shot) { return e2etest::FullScreenTable(shot, SCREEN_WIDTH, SCREEN_HEIGHT); }

class ClientEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_xvfb = FindOnPath("Xvfb");
        m_xwd = FindOnPath("xwd");
        if (m_xvfb.empty() || m_xwd.empty())
            GTEST_SKIP() << "Xvfb or xwd is not installed (Debian packages xvfb, x11-apps)";
        ASSERT_TRUE(m_playerX.Start(m_xvfb, SCREEN_WIDTH, SCREEN_HEIGHT)) << "Xvfb did not start";
        ASSERT_TRUE(m_watcherX.Start(m_xvfb, SCREEN_WIDTH, SCREEN_HEIGHT)) << "Xvfb did not start";
        m_player = e2etest::MakeProgramFolder(m_folder, "player");
        m_watcher = e2etest::MakeProgramFolder(m_folder, "watcher");
    }

    void TearDown() override
    {
        if (!HasFailure())
            return;
        for (const fs::path& program : {m_player, m_watcher})
            if (!program.empty())
                for (const fs::directory_entry& entry : fs::directory_iterator(program.parent_path()))
                    if (entry.path().extension() == ".log")
                        std::printf("== %s\n%s\n", entry.path().c_str(), lobbytest::ReadFile(entry.path()).c_str());
        if (m_session)
            std::printf("== processes\n%s\n", m_session->Everything().c_str());
        if (!m_shotFailures.empty())
            std::printf("== screens\n%s", m_shotFailures.c_str());
    }

    // The player's and the watcher's clients against a server with these arguments and controls.
    // With kind and server, the room's words and more [Server] lines.
    Session& Start(const std::vector<std::string>& serverArgs, const std::vector<std::string>& controls = {},
                   const e2etest::RoomKind& kind = {}, const std::string& server = "")
    {
        // SDL's X11 backend leaves allocations of the libraries it unloads: no leak check on X.
        SessionOptions options{.bStay = true,
                               .env = {"DISPLAY=" + m_playerX.Display(), "SDL_VIDEODRIVER=x11",
                                       "ASAN_OPTIONS=detect_leaks=0",
                                       "VKBR_REGISTRY_FILE=" + m_folder.File("registry.ini")},
                               .controls = controls,
                               .kind = kind,
                               .client = m_player.string(),
                               .watcher = e2etest::SecondPlayer{m_watcher.string(), m_watcherX.Display()},
                               .serverArgs = serverArgs};
        m_session = std::make_unique<Session>("Major=1\nMinor=0\n" + server, options);
        return *m_session;
    }

    // Screenshots of the display until one shows what `shown` looks for, within the bound and
    // while no client has ended; nothing when none does (the failure's output says why).
    template <typename Test> std::optional<XScreenshot> ShotShowing(const XServer& x, Test shown, int boundMs = 60000)
    {
        ScreenSeen seen =
            WaitForScreen(m_xwd, x.Display(), m_folder.File("screen.xwd"), shown,
                          {.ms = boundMs, .what = "the screen waited for on " + x.Display(), .ended = [&] {
                               return m_session->lobby->Saw("exit uid=");
                           }});
        if (!seen.shown)
            m_shotFailures += seen.failure + "\n";
        return std::move(seen.shown);
    }
    bool TableShown(const XServer& x) { return ShotShowing(x, FullScreenTable).has_value(); }

    std::string m_xvfb;
    std::string m_xwd;
    // Before the X servers: removed once they are gone, and with them the clients that write in it.
    qrwtest::TempFolder m_folder{"e2e-client"};
    XServer m_playerX;
    XServer m_watcherX;
    fs::path m_player;
    fs::path m_watcher;
    std::unique_ptr<Session> m_session;
    std::string m_shotFailures;
};

TEST_F(ClientEndToEndTest, ThePlayerAndTheWatcherSitAtTheTableFullScreen)
{
    Session& s = Start({});
    ASSERT_NE(s.server->WaitAll({"entered uid=11", "chair=0 watcher=0"}), "");
    ASSERT_NE(s.server->WaitAll({"entered uid=32", "chair=0 watcher=1"}), "");
    EXPECT_TRUE(TableShown(m_playerX)) << "no full-screen table on the player's display";
    EXPECT_TRUE(TableShown(m_watcherX)) << "no full-screen table on the watcher's display";
    EXPECT_FALSE(s.lobby->Saw("exit uid="));
}

// The lost box: its light title bar across the middle of the table.
bool LostBoxShown(const XScreenshot& shot)
{
    for (const int x : {420, 500, 600}) {
        const std::array<int, 3> rgb = shot.Rgb(x, 318);
        if (rgb[0] < 180 || rgb[1] < 180 || rgb[2] < 180)
            return false;
    }
    return true;
}

// The pixels of a rectangle, to tell two screenshots' regions apart.
std::vector<std::array<int, 3>> Region(const XScreenshot& shot, int left, int top, int right, int bottom)
{
    std::vector<std::array<int, 3>> pixels;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            pixels.push_back(shot.Rgb(x, y));
    return pixels;
}

// Where the lost box shows its seconds.
constexpr int COUNT_LEFT = 625, COUNT_TOP = 420, COUNT_RIGHT = 665, COUNT_BOTTOM = 442;

// The server gone while a round runs: the player's client shows the lost box, which counts
// down and closes it; on its way out it tells the lobby it was lost in a running game.
TEST_F(ClientEndToEndTest, TheServerKilledMidRoundEndsTheClientWithTheLostCode)
{
    Session& s = Start({}, {"playing 1"});
    ASSERT_TRUE(s.ControlsTaken());
    ASSERT_NE(s.server->WaitAll({"entered uid=11", "chair=0 watcher=0"}), "");
    ASSERT_TRUE(TableShown(m_playerX)) << "no full-screen table on the player's display";
    s.server->Kill();
    const std::optional<XScreenshot> box = ShotShowing(m_playerX, LostBoxShown);
    ASSERT_TRUE(box) << "no lost box on the player's display";
    const auto seconds = Region(*box, COUNT_LEFT, COUNT_TOP, COUNT_RIGHT, COUNT_BOTTOM);
    EXPECT_TRUE(ShotShowing(m_playerX, [&](const XScreenshot& shot) {
        return LostBoxShown(shot) && Region(shot, COUNT_LEFT, COUNT_TOP, COUNT_RIGHT, COUNT_BOTTOM) != seconds;
    })) << "the lost box does not count down";
    EXPECT_NE(s.lobby->WaitAll({"status code=5 uid=11", "lost=1"}, 60000), "");
    const std::string exit = s.lobby->Wait("exit uid=11", 60000);
    ASSERT_NE(exit, "");
    EXPECT_EQ(lobbytest::Field(exit, "code"), "0");
    EXPECT_EQ(lobbytest::Field(exit, "goodbye"), "1");
}

// The table view beside the side column and below the title bar, and the start button's centre
// there while the own board shows no character figure: half its width, three quarters of its
// height.
constexpr int VIEW_WIDTH = SCREEN_WIDTH - 268;
constexpr int VIEW_HEIGHT = SCREEN_HEIGHT - 30;
constexpr int START_X = VIEW_WIDTH / 2;
constexpr int START_Y = 3 * VIEW_HEIGHT / 4;

// The whole numbers of a comma-separated list after "key=" in a line.
std::vector<int> Numbers(const std::string& line, const std::string& key)
{
    std::vector<int> numbers;
    std::string field = lobbytest::Field(line, key);
    for (size_t at = 0; at < field.size();) {
        const size_t comma = std::min(field.find(',', at), field.size());
        numbers.push_back(std::stoi(field.substr(at, comma - at)));
        at = comma + 1;
    }
    return numbers;
}

// The server plays a silent player's turn at its deadline; on a loaded machine the client's own
// trustee answer to that turn may cross it and come too late, which the round refuses. Nothing
// else of an unattended round is refused.
void ExpectOnlyLateTrusteeAnswersRefused(const std::string& serverLines)
{
    std::istringstream lines(serverLines);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("refused") == std::string::npos)
            continue;
        const bool bLate =
            line.rfind("refused id=229510 ", 0) == 0 && line.find("why=refused by the round") != std::string::npos;
        EXPECT_TRUE(bLate) << "a request was refused: " << line;
    }
}

// The player presses the start button with the mouse and then leaves the client alone: it buys
// no three, is told the buy and shows it, yields (its first automatic turn puts it on trustee),
// checks its hand, throws and passes to the end of the round, shows the result box and starts
// the next round from the box's continue by itself. The watcher sees the same table.
TEST_F(ClientEndToEndTest, ThePlayerStartsARoundAndPlaysItUnattendedToTheNextStart)
{
    const std::string xdotool = FindOnPath("xdotool");
    if (xdotool.empty())
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
    Session& s = Start({"--seed", "7", "--series", "2"});
    ASSERT_NE(s.server->WaitAll({"entered uid=11", "chair=0 watcher=0"}), "");
    ASSERT_NE(s.server->WaitAll({"entered uid=32", "chair=0 watcher=1"}), "");
    ASSERT_TRUE(TableShown(m_playerX)) << "no full-screen table on the player's display";
    ASSERT_TRUE(TableShown(m_watcherX)) << "no full-screen table on the watcher's display";

    const std::string click = "DISPLAY=" + m_playerX.Display() + " " + xdotool + " mousemove " +
                              std::to_string(START_X) + " " + std::to_string(START_Y) + " click 1";
    ASSERT_EQ(std::system(click.c_str()), 0);
    ASSERT_NE(s.server->WaitAll({"request id=201160", "chair=0 "}), "") << "the start button was not pressed";
    ASSERT_NE(s.server->Wait("round starts"), "");
    // The buy: told, shown, acknowledged.
    ASSERT_NE(s.server->Wait("buy three exchanges="), "");
    ASSERT_NE(s.server->WaitAll({"notify id=19930426", "chair=0 "}), "");
    ASSERT_NE(s.server->Wait("relayed id=19930427 chair=0"), "");
    // The call comes to the player, who does not answer, and the turn ends at its deadline with
    // a yield: the server's (trustee, then its yield) or the client's own, one tick after its
    // clock shows 0. The two deadlines are one by design, so either may come first.
    ASSERT_NE(s.server->Wait("call asked chair=0", 60000), "");
    ASSERT_NE(s.server->Wait("yield chair=0", 60000), "");
    const std::string ally = s.server->Wait("ally called", 60000);
    ASSERT_NE(ally, "");
    ASSERT_NE(s.server->WaitAll({"request id=19930435", "chair=0 "}, 60000), "") << "no hand check";
    ASSERT_NE(s.server->Wait("throwing starts", 60000), "");

    // Faces in the own hand, backs at the other seats.
    EXPECT_TRUE(ShotShowing(m_playerX, [](const XScreenshot& shot) { return OwnHandFaces(shot) && OthersBacks(shot); }))
        << "no own faces and others' backs on the player's display";
    EXPECT_TRUE(ShotShowing(m_watcherX, OthersBacks)) << "no others' backs on the watcher's display";

    ASSERT_NE(s.server->WaitAll({"throw chair=0", "count="}, 300000), "") << "the player never threw";
    ASSERT_NE(s.server->Wait("pass chair=0", 300000), "") << "the player never passed";
    const std::string over = s.server->Wait("round over places=", 300000);
    ASSERT_NE(over, "");
    const std::vector<int> scores = Numbers(over, "scores");
    ASSERT_EQ(scores.size(), 5u) << over;
    EXPECT_EQ(scores[0] + scores[1] + scores[2] + scores[3] + scores[4], 0) << over;
    // Seed 7: the turn passes over a finished chair at least once.
    EXPECT_TRUE(s.server->Saw("turn passes on after chair=")) << "no 221165 in the round";
    EXPECT_TRUE(ShotShowing(m_playerX, ResultBoxShown)) << "no result box on the player's display";
    // The box's continue starts the next round.
    EXPECT_NE(s.server->WaitAll({"request id=201160", "chair=0 "}, 60000), "") << "no start after the result";

    // Open play is the ally's answer alone; nothing was refused on the way.
    if (lobbytest::Field(ally, "ally") != "0") {
        EXPECT_FALSE(s.server->Saw("relayed id=19930430 chair=0")) << ally;
    }
    ExpectOnlyLateTrusteeAnswersRefused(s.server->All());
    EXPECT_FALSE(s.lobby->Saw("refused")) << "a record was refused";
    // Every skin name the two tables asked for is in the default skin (the run log names each
    // one that is not).
    for (const fs::path& client : {m_player, m_watcher}) {
        const std::string runLog = lobbytest::ReadFile(client.parent_path() / "GameRun.log");
        EXPECT_NE(runLog.find("GameCore Start"), std::string::npos) << client << ": no run log";
        EXPECT_EQ(runLog.find("does not exists"), std::string::npos) << client << ":\n" << runLog;
    }
}

// A resync from the server in the middle of the throwing: the client lays the table out anew
// from the table info, says once that it shows it, and the hands are back on screen; the round
// plays on to its end.
TEST_F(ClientEndToEndTest, TheTableInfoPushedMidRoundIsAnsweredOnceAndTheTableRestored)
{
    const std::string xdotool = FindOnPath("xdotool");
    if (xdotool.empty())
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
    Session& s = Start({"--seed", "7", "--series", "2"});
    ASSERT_NE(s.server->WaitAll({"entered uid=11", "chair=0 watcher=0"}), "");
    ASSERT_TRUE(TableShown(m_playerX)) << "no full-screen table on the player's display";
    const std::string click = "DISPLAY=" + m_playerX.Display() + " " + xdotool + " mousemove " +
                              std::to_string(START_X) + " " + std::to_string(START_Y) + " click 1";
    ASSERT_EQ(std::system(click.c_str()), 0);
    ASSERT_NE(s.server->Wait("throwing starts", 120000), "");
    ASSERT_TRUE(
        ShotShowing(m_playerX, [](const XScreenshot& shot) { return OwnHandFaces(shot) && OthersBacks(shot); }));

    s.server->Control("table-info 0");
    ASSERT_NE(s.server->Wait("control ok: table-info 0"), "");
    ASSERT_NE(s.server->WaitAll({"notify id=211160", "chair=0 ", "size=8936"}), "");
    ASSERT_NE(s.server->Wait("relayed id=19840325 chair=0", 60000), "") << "the client did not say it shows the table";
    EXPECT_TRUE(ShotShowing(m_playerX, [](const XScreenshot& shot) { return OwnHandFaces(shot) && OthersBacks(shot); }))
        << "the table is not restored";
    // By the end of the round a second answer would have come.
    ASSERT_NE(s.server->Wait("round over places=", 300000), "");
    EXPECT_EQ(s.server->Wait("relayed id=19840325", 0), "") << "the table info was answered twice";
    ExpectOnlyLateTrusteeAnswersRefused(s.server->All());
}

// In a series, a robot that never readies keeps the next round from starting: the player sees
// the result box with its countdown, continues by itself, and when its ready clock runs out the
// client tells the server so; the table still waits.
TEST_F(ClientEndToEndTest, AChairThatNeverReadiesRunsThePlayersReadyClockOut)
{
    const std::string xdotool = FindOnPath("xdotool");
    if (xdotool.empty())
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
    Session& s = Start({"--seed", "7", "--series", "3"}, {"hold-ready 1"});
    ASSERT_TRUE(s.ControlsTaken());
    ASSERT_NE(s.server->WaitAll({"entered uid=11", "chair=0 watcher=0"}), "");
    ASSERT_TRUE(TableShown(m_playerX)) << "no full-screen table on the player's display";
    const std::string click = "DISPLAY=" + m_playerX.Display() + " " + xdotool + " mousemove " +
                              std::to_string(START_X) + " " + std::to_string(START_Y) + " click 1";
    ASSERT_EQ(std::system(click.c_str()), 0);
    ASSERT_NE(s.server->Wait("round starts"), "");
    ASSERT_NE(s.server->Wait("round over places=", 300000), "");
    EXPECT_TRUE(ShotShowing(m_playerX, ResultBoxShown)) << "no result box on the player's display";
    ASSERT_NE(s.server->WaitAll({"request id=201160", "chair=0 "}, 60000), "") << "no start after the result";
    // The ready clock starts 12 s after the end and runs 30 s.
    ASSERT_NE(s.server->WaitAll({"request id=19930425", "chair=0 "}, 90000), "") << "no ready time-out";
    ASSERT_NE(s.server->Wait("ready time-out chair=0"), "");
    EXPECT_EQ(s.server->Wait("round starts", 0), "") << "a round started without chair 1";
    EXPECT_FALSE(s.server->Saw("ready chair=1")) << "the held robot readied";
    ExpectOnlyLateTrusteeAnswersRefused(s.server->All());
}

// A table the server arranges starts by itself: the player's client deals from the table's
// players and start record (211028). When the player is gone mid-
// round in a room where that ends the round, the watcher's client is told (211000) and, as a
// client told that the game is over, closes its connection.
TEST_F(ClientEndToEndTest, AnArrangedTableStartsByItselfAndAForcedLeaveEndsItForTheWatcher)
{
    Session& s = Start({"--seed", "7"}, {}, e2etest::RoomKind{.configs = "0x2"},
                       "LeaveEndsRound=1\nLeaveScore=30\nLeaveSilver=200\nSilverMultiplier=1\n");
    ASSERT_NE(s.server->WaitAll({"entered uid=11", "chair=0 watcher=0"}), "");
    ASSERT_NE(s.server->WaitAll({"entered uid=32", "chair=0 watcher=1"}), "");
    ASSERT_NE(s.server->Wait("table being arranged", 60000), "") << "the seated table was not arranged";
    ASSERT_NE(s.server->Wait("round starts"), "");
    // The buy-three request follows the client's deal of the start record.
    ASSERT_NE(s.server->Wait("relayed id=19930426 chair=0", 60000), "") << "the player's client did not deal";
    s.server->Control("drop 0");
    ASSERT_NE(s.server->Wait("control ok: drop 0"), "");
    EXPECT_NE(s.server->Wait("round over left chair=0 forced=1 score=-30 silver=-200"), "");
    EXPECT_NE(s.server->WaitAll({"left uid=32", "why=closed"}, 60000), "") << "the watcher's client stayed connected";
}

} // namespace
