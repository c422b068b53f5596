// The whole start-up in real processes: the stand-in lobby starts a framework application
// (the test program gameclient) as its seat's client, and that application plays at the
// stand-in game server, under the headless display. Every process has the test's own
// folders (XDG_RUNTIME_DIR and VKBR_SYSTEM_DIR of the lobby, which its client inherits).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/standins/GameServerRun.h"
#include "tests/standins/LobbyRun.h"

namespace {

using gstest::ServerFolder;
using gstest::ServerRun;
using lobbytest::Field;
using lobbytest::LobbyFolders;
using lobbytest::LobbyRun;

// The room of a session: its option and configuration words, and whether the client only
// watches chair 0 (then a robot plays it).
struct RoomKind {
    const char* options = "0x4";
    const char* configs = "0";
    bool watcher = false;
};

// User 11 plays chair 0 of table 3 (or watches it as user 31); robots fill the other chairs.
std::string Room(const std::string& server, const RoomKind& kind)
{
    std::string room = std::string("[Room]\nID=1001\nTitle=五人牌\nName=新手房\nOptions=") + kind.options +
                       "\nConfigs=" + kind.configs + "\nTable=3\n[Server]\n" + server;
    const std::string program = std::string("Program=") + QRW_GAMECLIENT + "\n";
    if (kind.watcher)
        room += "[Seat0]\nUserID=20\nName=机器人\nRobot=1\n[Watcher0]\nUserID=31\nName=看客\nChair=0\n" + program;
    else
        room += "[Seat0]\nUserID=11\nName=甲\nSilver=5000\n" + program;
    for (int c = 1; c < 5; ++c)
        room += "[Seat" + std::to_string(c) + "]\nUserID=" + std::to_string(20 + c) + "\nName=机器人\nRobot=1\n";
    return room;
}

// The server with its version (and its test controls, sent before any client comes), then
// the lobby that points its client at it; the client's script, if any, in its environment.
class Session {
public:
    explicit Session(const std::string& version, bool bStay = false, const std::string& script = {},
                     const RoomKind& kind = {}, const std::vector<std::string>& controls = {})
    {
        m_serverFolder.WriteRoom(Room(version, kind));
        server = std::make_unique<ServerRun>(m_serverFolder);
        for (const std::string& control : controls)
            server->Control(control);
        m_lobbyFolders.WriteRoom(Room(version + "Port=" + std::to_string(server->nPort) + "\n", kind));
        std::vector<std::string> env{"GAMECLIENT_KEYS=" + (m_serverFolder.root / "keys.dat").string(),
                                     bStay ? "GAMECLIENT_STAY=1" : "GAMECLIENT_LEAVE=1"};
        if (!script.empty())
            env.push_back("GAMECLIENT_SCRIPT=" + script);
        lobby = std::make_unique<LobbyRun>(m_lobbyFolders, std::vector<std::string>{"--no-browser"}, env);
    }
    std::string Everything() const { return "lobby:\n" + lobby->All() + "server:\n" + server->All(); }

private:
    ServerFolder m_serverFolder;
    LobbyFolders m_lobbyFolders;

public:
    std::unique_ptr<ServerRun> server;
    std::unique_ptr<LobbyRun> lobby;
};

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
    const std::string status = s.lobby->WaitAll({"status code=2 uid=11", "leaving"});
    EXPECT_NE(status, "") << s.Everything();
    EXPECT_NE(s.lobby->Wait("gameclient uid=11 exit code=0"), "") << s.Everything();
    EXPECT_NE(s.lobby->WaitAll({"exit uid=11", "code=0 goodbye=1"}), "") << s.Everything();
    EXPECT_EQ(s.lobby->WaitExit(), 0) << s.Everything();
}

// A server of another version: the client never shows its frame, and tells the hall with a
// status of code 2 and no window.
TEST(EndToEndTest, AVersionMismatchEndsWithAStatusWithoutWindow)
{
    for (const char* version : {"Major=4\nMinor=0\n", "Major=3\nMinor=2\n", "Major=2\nMinor=9\n"}) {
        SCOPED_TRACE(version);
        Session s(version);
        ASSERT_NE(s.server->nPort, 0) << s.Everything();
        EXPECT_NE(s.server->WaitAll({"reply id=201001", "code="}), "") << s.Everything();
        EXPECT_NE(s.lobby->WaitAll({"status code=2 uid=11 window=00000000", "connect-failed"}), "") << s.Everything();
        EXPECT_NE(s.lobby->Wait("gameclient uid=11 init failed"), "") << s.Everything();
        EXPECT_NE(s.lobby->WaitAll({"exit uid=11", "goodbye=1"}), "") << s.Everything();
        EXPECT_FALSE(s.lobby->Saw("ready uid=11")) << s.Everything();
        EXPECT_EQ(s.lobby->WaitExit(), 0) << s.Everything();
    }
}

// The hall gone: the client sees it at its next one-second look and ends.
TEST(EndToEndTest, TheClientEndsWhenTheHallIsGone)
{
    Session s("Major=3\nMinor=1\n", true);
    ASSERT_NE(s.server->nPort, 0) << s.Everything();
    ASSERT_NE(s.lobby->Wait("gameclient uid=11 entered ok=1"), "") << s.Everything();
    s.lobby->Kill();
    EXPECT_NE(s.lobby->Wait("gameclient uid=11 exit code=0", 5000), "") << s.Everything();
    EXPECT_NE(s.server->Wait("closed conn="), "") << s.Everything();
}

// The quit paths of the scene against the server: how the close request is decided, what
// the server hears and what the hall is told.

// An onlooker leaves without a playing query or a box; the close that follows leaves once
// more and tells the hall a second time.
TEST(EndToEndTest, AnOnlookerQuitsAtOnce)
{
    Session s("Major=3\nMinor=1\n", false, "quit", RoomKind{.watcher = true});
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
    Session s("Major=3\nMinor=1\n", false, "quit;reason:家里有事;quit;close", {}, {"playing 1"});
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
        Session s("Major=3\nMinor=1\n", false, "quit", RoomKind{.options = "0x4004", .configs = "0x2"}, {"playing 1"});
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
    Session s("Major=3\nMinor=1\n", false, "quit;ok", RoomKind{.configs = "0x2"}, {"playing 1"});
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
    Session s("Major=3\nMinor=1\n", false, "quit;ok", RoomKind{.configs = "0x2"}, {"playing 1", "refuse-leave 210087"});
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
