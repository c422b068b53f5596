// The players' standing from the game server to the lobby's records, in real processes: the
// server plays a seeded round of five robots in the lobby's hall folder, and the lobby's client
// (a watcher of chair 0) is then told the silver and score that round gave in its start-up
// block and in the detail it asks for.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "standins/room/StandingStore.h"
#include "tests/standins/GameServerRun.h"
#include "tests/standins/LobbyRun.h"

namespace {

using lobbytest::Field;

// User 11 on chair 0 and robots 22 to 25 beside him, all played by the server; user 31 watches
// chair 0 with the lobby tests' client.
std::string Room()
{
    std::string room = "[Room]\nID=1001\nTitle=五人牌\nName=新手房\nOptions=0x4\nTable=3\n[Server]\nMajor=1\nMinor=0\n"
                       "SilverMultiplier=1\n";
    for (int c = 0; c < 5; ++c)
        room += "[Seat" + std::to_string(c) + "]\nUserID=" + std::to_string(c ? 21 + c : 11) +
                "\nName=玩家\nRobot=1\nSilver=5000\nScore=100\nWins=3\nLosses=2\nDraws=1\nBouts=6\n";
    return room + "[Watcher0]\nUserID=31\nName=看客\nChair=0\nProgram=" + QRW_HALLCLIENT + "\n";
}

std::vector<int> Numbers(const std::string& line, const std::string& key)
{
    std::vector<int> numbers;
    std::istringstream list(Field(line, key));
    for (std::string n; std::getline(list, n, ',');)
        numbers.push_back(std::stoi(n));
    return numbers;
}

TEST(StandingsEndToEndTest, TheLobbyTellsTheSilverAndScoreTheRoundGave)
{
    lobbytest::LobbyFolders folders;
    folders.WriteRoom(Room());
    gstest::ServerFolder keys;
    // The later --hall is the one taken: the server plays in the lobby's hall folder.
    gstest::ServerRun server(keys, {"--hall", folders.Hall().string(), "--seed", "7"});
    ASSERT_NE(server.nPort, 0) << server.All();
    // One round only: the robot of chair 0 stays unready after it.
    server.Control("hold-ready 0");
    ASSERT_NE(server.Wait("control ok: hold-ready 0"), "") << server.All();
    const std::string over = server.Wait("round over ", 120000);
    ASSERT_NE(over.find("places="), std::string::npos) << "seed 7 plays a round with scores\n" << server.All();
    ASSERT_NE(server.Wait("standings saved", 15000), "") << server.All();
    const std::vector<int> scores = Numbers(over, "scores");
    const std::vector<int> silvers = Numbers(over, "silvers");
    ASSERT_EQ(scores.size(), 5u) << over;
    ASSERT_EQ(silvers.size(), 5u) << over;
    ASSERT_NE(silvers[0], 0) << "the round moves chair 0's silver: " << over;
    const int silver = 5000 + silvers[0];
    const int score = 100 + scores[0];
    const bool bWon = silvers[0] > 0;

    const std::string script = "HALLCLIENT_SCRIPT_31=ready;wait 1;detail 11;wait 7;exit 0";
    {
        lobbytest::LobbyRun lobby(folders, {"--no-browser"}, {script});
        EXPECT_NE(lobby.WaitAll({"client uid=31 startup ok=1", "silvers=" + std::to_string(silver) + ","}), "")
            << over << "\n"
            << lobby.All();
        // The level is the one the rules give the new score.
        EXPECT_NE(lobby.WaitAll({"client uid=31 record code=7 of=11 name=玩家 chair=0 lookon=0 silver=" +
                                     std::to_string(silver) + " score=" + std::to_string(score) + " level=",
                                 " wins=" + std::to_string(3 + bWon) + " losses=" + std::to_string(2 + !bWon) +
                                     " draws=1 bouts=7"}),
                  "")
            << over << "\n"
            << lobby.All();
        EXPECT_EQ(lobby.WaitExit(), 0) << lobby.All();
        EXPECT_FALSE(lobby.Saw("standings not read")) << lobby.All();
    }

    // A file that is no standing: room.ini's values, and the lobby says why.
    std::ofstream(folders.Hall() / STANDING_FILE, std::ios::app) << "11 5000 lots 0 0 0 0 0\n";
    lobbytest::LobbyRun lobby(folders, {"--no-browser"}, {script});
    EXPECT_NE(lobby.Wait("client uid=31 record code=7 of=11 name=玩家 chair=0 lookon=0 silver=5000 score=100 level=0 "
                         "wins=3 losses=2 draws=1 bouts=6"),
              "")
        << lobby.All();
    EXPECT_NE(lobby.WaitAll({"standings not read:", "standings.dat line 6 is not a standing"}), "") << lobby.All();
    EXPECT_EQ(lobby.WaitExit(), 0) << lobby.All();
}

} // namespace
