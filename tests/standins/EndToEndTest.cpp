// The whole start-up in real processes: the stand-in lobby starts a framework application
// (the test program gameclient) as its seat's client, and that application plays at the
// stand-in game server, under the headless display. Every process has the test's own
// folders (XDG_RUNTIME_DIR and VKBR_SYSTEM_DIR of the lobby, which its client inherits).

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/standins/EndToEndSession.h"
#include "tests/standins/GameServerRun.h"
#include "tests/standins/LobbyRun.h"
#include "tests/support/ScreenWait.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XServerShot.h"

namespace {

using e2etest::Session;
using gstest::ServerFolder;
using gstest::ServerRun;
using lobbytest::Field;
using lobbytest::LobbyFolders;
using lobbytest::LobbyRun;

// The X screen of the test on a real display, and where the wait dialog's parts lie on it.
constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;
constexpr int WAIT_DIALOG_WIDTH = 311;
constexpr int WAIT_DIALOG_HEIGHT = 68;
constexpr int WAIT_BAR_ROW = 55;

TEST(EndToEndTest, TheClientConnectsEntersChatsAndLeaves)
{
    Session s("Major=3\nMinor=1\n");
    ASSERT_NE(s.server->nPort, 0) << s.Everything();
    ASSERT_NE(s.lobby->Wait("launch uid=11"), "") << s.Everything();
    EXPECT_NE(s.server->WaitAll({"reply id=201001", "code="}), "") << s.Everything();
    EXPECT_NE(s.lobby->Wait("gameclient uid=11 connected host=127.0.0.1 port=" + std::to_string(s.server->nPort)), "")
        << s.Everything();
    const std::string frame = Field(s.lobby->Wait("ready uid=11 frame="), "frame");
    EXPECT_FALSE(frame.empty()) << s.Everything();
    EXPECT_NE(s.lobby->WaitAll({"sent code=1 startup uid=11", "delivered=1"}), "") << s.Everything();
    EXPECT_NE(s.server->WaitAll({"entered uid=11", "chair=0 watcher=0"}), "") << s.Everything();
    EXPECT_NE(s.lobby->Wait("gameclient uid=11 entered ok=1 table=3 chair=0"), "") << s.Everything();
    EXPECT_NE(s.lobby->Wait("gameclient uid=11 chat sent=1"), "") << s.Everything();
    EXPECT_NE(s.server->Wait("request id=201211"), "") << s.Everything();
    EXPECT_NE(s.server->Wait("left uid=11"), "") << s.Everything();
    // The hall hears of the leave from the window it was announced.
    const std::string status = s.lobby->WaitAll({"status code=2 uid=11", "leaving"});
    EXPECT_NE(status, "") << s.Everything();
    EXPECT_EQ(frame, Field(status, "window")) << s.Everything();
    EXPECT_NE(s.lobby->Wait("gameclient uid=11 exit code=0"), "") << s.Everything();
    EXPECT_NE(s.lobby->WaitAll({"exit uid=11", "code=0 goodbye=1"}), "") << s.Everything();
    EXPECT_EQ(s.lobby->WaitExit(), 0) << s.Everything();
}

// A server of another version: the client never shows its frame, and tells the hall with a
// status of code 2 and no window, carrying the newer major or minor version the server wants
// (the client is 3.1).
TEST(EndToEndTest, AVersionMismatchEndsWithAStatusWithoutWindow)
{
    const struct {
        const char* server;
        const char* words;
    } cases[] = {{"Major=4\nMinor=0\n", "version=4,0"},
                 {"Major=3\nMinor=2\n", "version=0,2"},
                 {"Major=2\nMinor=9\n", "version=0,0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server);
        Session s(c.server);
        ASSERT_NE(s.server->nPort, 0) << s.Everything();
        EXPECT_NE(s.server->WaitAll({"reply id=201001", "code="}), "") << s.Everything();
        EXPECT_NE(s.lobby->WaitAll({"status code=2 uid=11 window=00000000", "connect-failed", c.words}), "")
            << s.Everything();
        EXPECT_NE(s.lobby->Wait("gameclient uid=11 init failed"), "") << s.Everything();
        EXPECT_NE(s.lobby->WaitAll({"exit uid=11", "goodbye=1"}), "") << s.Everything();
        EXPECT_FALSE(s.lobby->Saw("ready uid=11")) << s.Everything();
        EXPECT_EQ(s.lobby->WaitExit(), 0) << s.Everything();
    }
}

// The hall gone: the client sees it at its next one-second look and ends.
TEST(EndToEndTest, TheClientEndsWhenTheHallIsGone)
{
    Session s("Major=3\nMinor=1\n", {.bStay = true, .env = {}, .controls = {}});
    ASSERT_NE(s.server->nPort, 0) << s.Everything();
    ASSERT_NE(s.lobby->Wait("gameclient uid=11 entered ok=1"), "") << s.Everything();
    s.lobby->Kill();
    EXPECT_NE(s.lobby->Wait("gameclient uid=11 exit code=0", 5000), "") << s.Everything();
    EXPECT_NE(s.server->Wait("closed conn="), "") << s.Everything();
}

// Mid-session: the hall's details of another player reach the detail board at the cursor, a
// notification too short for its handler is reported to the server and the client goes on,
// and the server's end reaches the lost-connection box.
TEST(EndToEndTest, TheServerGoneMidSessionShowsTheLostConnectionBox)
{
    Session s("Major=3\nMinor=1\n", {.bStay = true, .env = {"GAMECLIENT_DETAIL=21"}, .controls = {}});
    ASSERT_NE(s.server->nPort, 0) << s.Everything();
    ASSERT_NE(s.lobby->Wait("gameclient uid=11 entered ok=1"), "") << s.Everything();
    EXPECT_NE(s.lobby->Wait("gameclient uid=11 detail board of=21"), "") << s.Everything();
    EXPECT_NE(s.lobby->Wait("gameclient uid=11 detail placed of=21"), "") << s.Everything();
    s.server->Control("push 0 211010 0102");
    EXPECT_NE(s.server->Wait("request id=201162"), "") << s.Everything();
    s.server->Kill();
    EXPECT_NE(s.lobby->WaitAll({"gameclient uid=11 info box seconds=30 style=0x31 face=pqf大哭", "与服务器连接断开。"}),
              "")
        << s.Everything();
    s.lobby->Kill();
    EXPECT_NE(s.lobby->Wait("gameclient uid=11 exit code=0", 5000), "") << s.Everything();
}

// The wait dialog on a real X screen while the server holds its answer to the version check:
// the UI thread waits in the request, and the dialog's bar keeps turning. The reply is held
// 12 s, inside the client's 15 s for it (a loaded machine may take seconds to show the
// dialog), and released once the bar turned.
TEST(EndToEndTest, TheWaitDialogTurnsWhileTheServerIsSlow)
{
    const std::string xvfb = FindOnPath("Xvfb");
    const std::string xwd = FindOnPath("xwd");
    if (xvfb.empty() || xwd.empty())
        GTEST_SKIP() << "Xvfb or xwd is not installed (Debian packages xvfb, x11-apps)";
    qrwtest::TempFolder folder("e2e-wait-dialog");
    XServer x;
    ASSERT_TRUE(x.Start(xvfb, SCREEN_WIDTH, SCREEN_HEIGHT)) << "Xvfb did not start";
    const std::string shotFile = folder.File("screen.xwd");
    // SDL's X11 backend leaves allocations of the libraries it unloads, which LSan cannot
    // name in a suppression: the leak check is off for this client on X only.
    Session s("Major=3\nMinor=1\n",
              {.bStay = false,
               .env = {"DISPLAY=" + x.Display(), "SDL_VIDEODRIVER=x11", "ASAN_OPTIONS=detect_leaks=0"},
               .controls = {"delay 201001 12000"}});
    ASSERT_TRUE(s.ControlsTaken()) << s.Everything();
    ASSERT_NE(s.server->Wait("reply held id=201001"), "") << s.Everything();
    // The dialog is centred on the screen; its bar row is read across its width.
    const int left = (SCREEN_WIDTH - WAIT_DIALOG_WIDTH) / 2;
    const int top = (SCREEN_HEIGHT - WAIT_DIALOG_HEIGHT) / 2;
    std::string firstBar;
    const auto turned = [&](const XScreenshot& shot) {
        std::string bar;
        bool lit = shot.Rgb(left + 2, top + 2) != std::array<int, 3>{0, 0, 0};
        for (int px = left + 8; px < left + WAIT_DIALOG_WIDTH - 8; px += 4) {
            const std::array<int, 3> rgb = shot.Rgb(px, top + WAIT_BAR_ROW);
            lit = lit && rgb != std::array<int, 3>{0, 0, 0};
            bar += std::to_string(rgb[0]) + "," + std::to_string(rgb[1]) + "," + std::to_string(rgb[2]) + ";";
        }
        if (lit && firstBar.empty())
            firstBar = bar;
        return lit && bar != firstBar;
    };
    // The held reply is released 12 s on, which ends the dialog.
    bool released = false;
    const ScreenSeen seen = WaitForScreen(xwd, x.Display(), shotFile, turned,
                                          {.ms = 30000, .what = "a turning bar in the wait dialog", .ended = [&] {
                                               released =
                                                   released || !s.server->Wait("reply released id=201001", 50).empty();
                                               return released;
                                           }});
    EXPECT_TRUE(seen.shown) << "the wait dialog did not show a turning bar before the reply came: " << seen.failure
                            << "\n"
                            << s.Everything();
    if (!released)
        s.server->Control("release 201001");
    EXPECT_NE(s.lobby->Wait("gameclient uid=11 connected"), "") << s.Everything();
    EXPECT_NE(s.lobby->Wait("gameclient uid=11 entered ok=1"), "") << s.Everything();
    EXPECT_NE(s.lobby->Wait("gameclient uid=11 exit code=0"), "") << s.Everything();
    EXPECT_EQ(s.lobby->WaitExit(), 0) << s.Everything();
}

// The quit paths of the scene against the server: how the close request is decided, what
// the server hears and what the hall is told.

// An onlooker leaves without a playing query or a box; the close that follows leaves once
// more and tells the hall a second time.
TEST(EndToEndTest, AnOnlookerQuitsAtOnce)
{
    Session s("Major=3\nMinor=1\n", {.script = "quit", .kind = {.watcher = true}});
    ASSERT_NE(s.server->nPort, 0) << s.Everything();
    ASSERT_NE(s.lobby->Wait("gameclient uid=31 entered ok=1"), "") << s.Everything();
    EXPECT_NE(s.server->Wait("request id=201125"), "") << s.Everything();
    EXPECT_NE(s.server->WaitAll({"left uid=31", "watcher=1 why=leave"}), "") << s.Everything();
    EXPECT_NE(s.lobby->WaitAll({"status code=2 uid=31", "leaving"}), "") << s.Everything();
    EXPECT_NE(s.server->Wait("request id=201125"), "") << s.Everything();
    EXPECT_NE(s.lobby->WaitAll({"status code=2 uid=31", "repeated"}), "") << s.Everything();
    EXPECT_NE(s.lobby->Wait("gameclient uid=31 exit code=0"), "") << s.Everything();
    EXPECT_EQ(s.lobby->WaitExit(), 0) << s.Everything();
    EXPECT_FALSE(s.server->Saw("request id=201130")) << s.Everything();
    EXPECT_FALSE(s.lobby->Saw("gameclient uid=31 box")) << s.Everything();
}

// While a game runs: the forced-exit box, the request with its reason, then the waiting line
// for a second close within 30 s, through the scene and through the window alike.
TEST(EndToEndTest, AForcedExitRequestAndTheWaitAfterIt)
{
    Session s("Major=3\nMinor=1\n", {.controls = {"playing 1"}, .script = "quit;reason:家里有事;quit;close"});
    ASSERT_NE(s.server->nPort, 0) << s.Everything();
    ASSERT_NE(s.lobby->Wait("gameclient uid=11 entered ok=1"), "") << s.Everything();
    EXPECT_NE(s.server->Wait("request id=201130"), "") << s.Everything();
    EXPECT_NE(s.lobby->Wait("gameclient uid=11 forced-exit box shown"), "") << s.Everything();
    EXPECT_NE(s.lobby->Wait("gameclient uid=11 forced-exit requests=1"), "") << s.Everything();
    EXPECT_NE(s.server->Wait("request id=201212"), "") << s.Everything();
    const std::string wait = "gameclient uid=11 chat line  <c=2906200>已经请求退出，请耐心等候其他玩家回应(30秒)。";
    EXPECT_NE(s.lobby->Wait("gameclient uid=11 step quit"), "") << s.Everything();
    EXPECT_NE(s.lobby->Wait(wait), "") << s.Everything();
    EXPECT_NE(s.lobby->Wait("gameclient uid=11 step close"), "") << s.Everything();
    EXPECT_NE(s.lobby->Wait(wait), "") << s.Everything();
    EXPECT_NE(s.lobby->Wait("gameclient uid=11 script done"), "") << s.Everything();
    EXPECT_FALSE(s.server->Saw("request id=201125")) << s.Everything();
    EXPECT_FALSE(s.lobby->Saw("status code=2")) << s.Everything();
    s.lobby->Kill();
    EXPECT_NE(s.lobby->Wait("gameclient uid=11 exit code=0", 5000), "") << s.Everything();
}

// A room without forced exit: the keep-playing text in a keep-playing room, else the exit
// confirmation, whose OK leaves through the server and closes.
TEST(EndToEndTest, WithoutForcedExitTheRoomDecidesTheBox)
{
    {
        Session s("Major=3\nMinor=1\n",
                  {.controls = {"playing 1"}, .script = "quit", .kind = {.options = "0x4004", .configs = "0x2"}});
        ASSERT_NE(s.server->nPort, 0) << s.Everything();
        EXPECT_NE(s.server->Wait("request id=201130"), "") << s.Everything();
        EXPECT_NE(s.lobby->Wait("gameclient uid=11 box text=生命不息，战斗不止，请继续游戏。  "
                                "(如果游戏中有玩家长时间不活动，请您等待2分钟后再退出) style=0x31 face=pqf打牌"),
                  "")
            << s.Everything();
        EXPECT_NE(s.lobby->Wait("gameclient uid=11 script done"), "") << s.Everything();
        EXPECT_FALSE(s.server->Saw("request id=201125")) << s.Everything();
        s.lobby->Kill();
        EXPECT_NE(s.lobby->Wait("gameclient uid=11 exit code=0", 5000), "") << s.Everything();
    }
    Session s("Major=3\nMinor=1\n", {.controls = {"playing 1"}, .script = "quit;ok", .kind = {.configs = "0x2"}});
    ASSERT_NE(s.server->nPort, 0) << s.Everything();
    EXPECT_NE(s.server->Wait("request id=201130"), "") << s.Everything();
    EXPECT_NE(s.lobby->Wait("gameclient uid=11 box text=游戏还没有结束，现在退出要扣你分，还要扣你银子。确定退出吗？ "
                            "style=0x35 face=pqf疑问"),
              "")
        << s.Everything();
    EXPECT_NE(s.server->Wait("request id=201125"), "") << s.Everything();
    EXPECT_NE(s.server->WaitAll({"left uid=11", "why=leave"}), "") << s.Everything();
    EXPECT_NE(s.lobby->WaitAll({"status code=2 uid=11", "leaving"}), "") << s.Everything();
    // The close runs the window's own leave: the playing query, the leave and the hall again.
    EXPECT_NE(s.server->Wait("request id=201130"), "") << s.Everything();
    EXPECT_NE(s.server->Wait("request id=201125"), "") << s.Everything();
    EXPECT_NE(s.lobby->WaitAll({"status code=2 uid=11", "repeated"}), "") << s.Everything();
    EXPECT_NE(s.lobby->Wait("gameclient uid=11 exit code=0"), "") << s.Everything();
    EXPECT_EQ(s.lobby->WaitExit(), 0) << s.Everything();
}

// The server refuses the leave: its text in a box, and the client stays at the table.
TEST(EndToEndTest, ARefusedLeaveKeepsTheClientAtTheTable)
{
    Session s("Major=3\nMinor=1\n",
              {.controls = {"playing 1", "refuse-leave 210087"}, .script = "quit;ok", .kind = {.configs = "0x2"}});
    ASSERT_NE(s.server->nPort, 0) << s.Everything();
    EXPECT_NE(s.server->Wait("request id=201125"), "") << s.Everything();
    EXPECT_NE(s.lobby->Wait("gameclient uid=11 box text=离开游戏失败，请等待本局结果提交。 style=0x0 face="), "")
        << s.Everything();
    EXPECT_NE(s.lobby->Wait("gameclient uid=11 script done"), "") << s.Everything();
    EXPECT_FALSE(s.lobby->Saw("status code=2")) << s.Everything();
    EXPECT_FALSE(s.server->Saw("left uid=11")) << s.Everything();
    s.lobby->Kill();
    EXPECT_NE(s.lobby->Wait("gameclient uid=11 exit code=0", 5000), "") << s.Everything();
}

} // namespace
