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

// User 11 plays chair 0 of table 3; robots fill the other chairs.
std::string Room(const std::string& server)
{
    std::string room = "[Room]\nID=1001\nTitle=五人牌\nName=新手房\nOptions=0x4\nTable=3\n[Server]\n" + server;
    room += std::string("[Seat0]\nUserID=11\nName=甲\nSilver=5000\nProgram=") + QRW_GAMECLIENT + "\n";
    for (int c = 1; c < 5; ++c)
        room += "[Seat" + std::to_string(c) + "]\nUserID=" + std::to_string(20 + c) + "\nName=机器人\nRobot=1\n";
    return room;
}

// The server with its version, then the lobby that points its client at it.
class Session {
public:
    explicit Session(const std::string& version, bool bStay = false)
    {
        m_serverFolder.WriteRoom(Room(version));
        server = std::make_unique<ServerRun>(m_serverFolder);
        m_lobbyFolders.WriteRoom(Room(version + "Port=" + std::to_string(server->nPort) + "\n"));
        lobby = std::make_unique<LobbyRun>(
            m_lobbyFolders, std::vector<std::string>{"--no-browser"},
            std::vector<std::string>{"GAMECLIENT_KEYS=" + (m_serverFolder.root / "keys.dat").string(),
                                     bStay ? "GAMECLIENT_STAY=1" : "GAMECLIENT_LEAVE=1"});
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

} // namespace
