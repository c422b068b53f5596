#include <gtest/gtest.h>

#include "framework/protocol/HallRecords.h"
#include "framework/scene/GameFrameWnd.h"
#include "net/PacketCipher.h"
#include "net/PacketFlags.h"
#include "tests/platform/ipc/PeerProcess.h"
#include "tests/standins/LobbyRun.h"

namespace {

using lobbytest::Field;
using lobbytest::LobbyFolders;
using lobbytest::LobbyRun;
using lobbytest::ModeOf;
using lobbytest::ReadFile;

const std::string kRoom = "[Room]\nID=1001\nWord=4\nTitle=五人牌\nName=新手房\nWelcome=欢迎\nOptions=0x4\n"
                          "Configs=0x1000000\nHallFlags=0x20000\nLevels=新手|入门|熟手\n"
                          "AdvertHost=Web.Example:8080\nNoticeHost=127.0.0.1:8080\nTable=3\nHallWord4=7\n";
const std::string kRoomList =
    "[RoomList]\nMode=0\nCount=2\nRoom0=1001,0,0,-1000000,1000\nRoom1=1002,0,0,1000,1000000\n";

std::string Client() { return std::string("Program=") + QRW_HALLCLIENT + "\n"; }

std::string Seat(int chair, int uid, bool person, const std::string& more = "")
{
    return "[Seat" + std::to_string(chair) + "]\nUserID=" + std::to_string(uid) + "\nName=玩家" + std::to_string(uid) +
           "\nSilver=" + std::to_string(uid * 10) + "\n" + (person ? Client() : "Robot=1\n") + more;
}

// Seat 0 played by user 11, the other four by robots 21 to 24.
std::string OnePlayer(const std::string& more = "")
{
    std::string seats = Seat(0, 11, true, more);
    for (int c = 1; c < 5; ++c)
        seats += Seat(c, 20 + c, false);
    return seats;
}

std::string Script(int uid, const std::string& steps)
{
    return "HALLCLIENT_SCRIPT_" + std::to_string(uid) + "=" + steps;
}

int SignedHandle(const std::string& hex)
{
    return static_cast<int>(static_cast<uint32_t>(std::stoul(hex, nullptr, 16)));
}

std::string Decipher(const std::string& key, const std::string& coded)
{
    std::string plain(coded.size(), '\0');
    uint32_t length = static_cast<uint32_t>(plain.size());
    CPacketCipher::Crypt(reinterpret_cast<const uint8_t*>(key.data()), 128,
                         reinterpret_cast<const uint8_t*>(coded.data()), static_cast<uint32_t>(coded.size()),
                         reinterpret_cast<uint8_t*>(plain.data()), &length, PACKET_CIPHER_AES | PACKET_DECODE);
    return plain.c_str();
}

TEST(LobbyTest, LaunchesTheClientWithTheHallContext)
{
    LobbyFolders folders;
    folders.WriteRoom(kRoom + kRoomList + OnePlayer("Display=:42\n"));
    LobbyRun lobby(folders, {"--no-browser"}, {Script(11, "ready;wait 1;status 2 frame;exit 0")});
    const std::string window = Field(lobby.Wait("lobby window="), "window");
    ASSERT_FALSE(window.empty()) << lobby.All();
    const std::string args = lobby.Wait("client uid=11 args line=");
    EXPECT_NE(args.find(GbkToUtf8Lossy("line=\"22378|127.0.0.1|1001|" + std::to_string(SignedHandle(window)) +
                                       "|7|11|3|0|0|0|五人牌|0|4|16777216|131072\"")),
              std::string::npos)
        << args;
    EXPECT_NE(lobby.WaitAll({"client uid=11 hall game=22378 host=127.0.0.1 room=1001 word4=7 table=3 chair=0 watcher=0 "
                             "relaunched=0 title=五人牌 port=22378 options=4 configs=16777216 flags=131072 "
                             "window-alive=1"}),
              "")
        << lobby.All();
    EXPECT_NE(lobby.Wait("client uid=11 display=:42"), "") << lobby.All();
    // 980 + 320 x 5 players + 128 + 64 x 2 rooms, enciphered in whole blocks.
    EXPECT_NE(lobby.WaitAll({"sent code=1 startup uid=11 size=2836", "bytes=2848 delivered=1"}), "") << lobby.All();
    EXPECT_NE(lobby.Wait("client uid=11 got code=1 bytes=2848 from=1 at=frame"), "") << lobby.All();
    EXPECT_NE(lobby.Wait("client uid=11 startup ok=1 room=1001 table=3 players=5 watchers=0 seats=11,21,22,23,24 "
                         "own-lookon=0 own-chair=0 name=新手房 level1=入门"),
              "")
        << lobby.All();
    EXPECT_NE(lobby.WaitAll({"status code=2 uid=11", "leaving"}), "") << lobby.All();
    EXPECT_NE(lobby.WaitAll({"exit uid=11", "code=0 goodbye=1"}), "") << lobby.All();
    EXPECT_EQ(lobby.WaitExit(), 0) << lobby.All();
    EXPECT_TRUE(lobby.Saw("lobby done")) << lobby.All();
}

TEST(LobbyTest, StartupBlocksOfOrdinaryAndMatchRoomsAndWatchers)
{
    struct Case {
        std::string name;
        std::string room;
        std::vector<std::string> scripts;
        std::vector<std::vector<std::string>> expected;
    } cases[] = {
        {"watcher",
         kRoom + kRoomList + OnePlayer() + "[Watcher0]\nUserID=31\nName=看客\nChair=2\n" + Client(),
         {Script(11, "ready;wait 1;wait 4;status 2 frame;exit 0"), Script(31, "ready;wait 1;status 2 frame;exit 0")},
         {{"sent code=1 startup uid=11 size=2836"},
          {"client uid=11 startup ok=1", "watchers=0"},
          // The watcher starts once the players are up; the players hear of it.
          {"launch uid=31 chair=2 watcher=1"},
          {"client uid=31 hall", "chair=2 watcher=1"},
          {"client uid=11 record code=4 of=31 name=看客 chair=2 lookon=1"},
          {"sent code=1 startup uid=31 size=3156"},
          {"client uid=31 startup ok=1 room=1001 table=3 players=5 watchers=1 seats=11,21,22,23,24 own-lookon=1 "
           "own-chair=2"}}},
        {"match",
         kRoom +
             "Match=1\nNoticeSeconds=30\n[Match]\nName=春季赛\nAwardUrl=http://award.example/\nFeeKind=1\nFee=100\n" +
             OnePlayer(),
         {Script(11, "matchready;wait 1;status 2 frame;exit 0")},
         {{"ready uid=11", "message=match"},
          {"sent code=1 startup uid=11 size=2548", "bytes=2560 delivered=1"},
          {"client uid=11 startup ok=1 room=1001 table=3", "own-chair=0", "match=春季赛"}}},
        {"empty chairs, no levels, no room list",
         "[Room]\nID=5\nTable=9\n" + Seat(0, 11, true) + Seat(3, 23, false),
         {Script(11, "ready;wait 1;status 2 frame;exit 0")},
         {{"sent code=1 startup uid=11 size=1620", "bytes=1632"},
          {"client uid=11 startup ok=1 room=5 table=9 players=2 watchers=0 seats=11,0,0,23,0", "level1= "}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LobbyFolders folders;
        folders.WriteRoom(c.room);
        LobbyRun lobby(folders, {"--no-browser"}, c.scripts);
        for (const auto& parts : c.expected)
            EXPECT_NE(lobby.WaitAll(parts), "") << parts[0] << "\n" << lobby.All();
        EXPECT_EQ(lobby.WaitExit(), 0) << lobby.All();
    }
}

TEST(LobbyTest, AnswersSignsDetailsAndLogsTheRest)
{
    LobbyFolders folders;
    folders.WriteRoom(kRoom + kRoomList + OnePlayer());
    // A detail ask is posted and the asks after it are sent, which the lobby takes first: the
    // second ask for 22, answered, shows the ask for 999 was handled while the client still runs.
    LobbyRun lobby(folders, {"--no-browser"},
                   {Script(11, "ready;wait 1;sign;detail 22;wait 7;detail 999;detail 22;wait 7;"
                               "page http://shop.example/buy?uid=11&sign=abcdef&x=1;forward 5;web 1775;web 1776;"
                               "status 2 0;status 2 frame;status 2 frame;exit 0")});
    EXPECT_NE(lobby.WaitAll({"sent code=14 sign uid=11", "bytes=272 delivered=1"}), "") << lobby.All();
    EXPECT_NE(lobby.Wait("client uid=11 sign-answer accepted=1"), "") << lobby.All();
    EXPECT_NE(lobby.Wait("client uid=11 sign answered=1 length=32 in-time=1"), "") << lobby.All();
    EXPECT_NE(lobby.Wait("client uid=11 record code=7 of=22 name=玩家22 chair=2 lookon=0 silver=220"), "")
        << lobby.All();
    EXPECT_NE(lobby.Wait("detail uid=11 of=999: no such user"), "") << lobby.All();
    EXPECT_NE(lobby.Wait("page uid=11 request=3 opened=0 text=http://shop.example/buy?uid=11&sign=***&x=1"), "")
        << lobby.All();
    EXPECT_NE(lobby.Wait("forward frame="), "") << lobby.All();
    EXPECT_NE(lobby.Wait("web-command changeclothing uid=11"), "") << lobby.All();
    EXPECT_NE(lobby.Wait("web-command becomemember uid=11"), "") << lobby.All();
    EXPECT_NE(lobby.Wait("status code=2 uid=11 window=00000000 lost=0 connect-failed"), "") << lobby.All();
    EXPECT_NE(lobby.WaitAll({"status code=2 uid=11", "repeated"}), "") << lobby.All();
    EXPECT_NE(lobby.WaitAll({"status code=2 uid=11", "repeated"}), "") << lobby.All();
    EXPECT_EQ(lobby.WaitExit(), 0) << lobby.All();
    EXPECT_FALSE(lobby.Saw("abcdef")) << "a sign in the log";
}

TEST(LobbyTest, PagesOpenInTheBrowserOnlyForWebAddresses)
{
    LobbyFolders folders;
    folders.WriteRoom(kRoom + OnePlayer());
    // The desktop's opener, replaced by one that says what it was given.
    const auto bin = folders.root / "bin";
    std::filesystem::create_directories(bin);
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\necho \"opener $1\"\n";
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    LobbyRun lobby(folders, {},
                   {"PATH=" + bin.string() + ":" + (path ? path : "/usr/bin:/bin"),
                    Script(11, "ready;wait 1;page file:///etc/passwd;page https://pay.example/p?a=1;"
                               "status 5 frame;exit 0")});
    EXPECT_NE(lobby.Wait("page uid=11 request=3 opened=0 text=file:///etc/passwd"), "") << lobby.All();
    EXPECT_NE(lobby.Wait("page uid=11 request=3 opened=1 text=https://pay.example/p?a=1"), "") << lobby.All();
    EXPECT_NE(lobby.Wait("opener https://pay.example/p?a=1"), "") << lobby.All();
    // A client that lost its game says so; it has said goodbye all the same.
    EXPECT_NE(lobby.WaitAll({"status code=5 uid=11", "lost=1 leaving"}), "") << lobby.All();
    EXPECT_NE(lobby.WaitAll({"exit uid=11", "goodbye=1"}), "") << lobby.All();
    EXPECT_EQ(lobby.WaitExit(), 0) << lobby.All();
    EXPECT_FALSE(lobby.Saw("opener file:")) << lobby.All();
}

TEST(LobbyTest, APlayerThatDiesEndsTheTableAWatcherDoesNot)
{
    LobbyFolders folders;
    std::string seats = Seat(0, 11, true) + Seat(1, 12, true);
    for (int c = 2; c < 5; ++c)
        seats += Seat(c, 20 + c, false);
    folders.WriteRoom(kRoom + seats + "[Watcher0]\nUserID=31\nChair=1\n" + Client() +
                      "[Watcher1]\nUserID=32\nChair=0\n" + Client());
    LobbyRun lobby(folders, {"--no-browser"},
                   {Script(11, "ready;wait 1"), Script(12, "ready;wait 1;wait 6;status 2 frame;exit 0"),
                    Script(31, "ready;wait 1;wait 6;status 2 frame;exit 0"), Script(32, "ready;wait 1")});
    const std::string player = Field(lobby.Wait("launch uid=11 "), "pid");
    const std::string watcher = Field(lobby.Wait("launch uid=32 "), "pid");
    for (int uid : {11, 12, 31, 32})
        ASSERT_NE(lobby.Wait("client uid=" + std::to_string(uid) + " startup ok=1"), "") << lobby.All();
    ASSERT_FALSE(watcher.empty());
    kill(std::stoi(watcher), SIGKILL);
    ASSERT_NE(lobby.WaitAll({"exit uid=32", "code=137 goodbye=0"}), "") << lobby.All();
    kill(std::stoi(player), SIGKILL);
    EXPECT_NE(lobby.WaitAll({"exit uid=11", "code=137 goodbye=0"}), "") << lobby.All();
    EXPECT_NE(lobby.Wait("client uid=12 quit hall=1 user=11 table=3 chair=0"), "") << lobby.All();
    EXPECT_NE(lobby.Wait("client uid=31 quit hall=1 user=11 table=3 chair=0"), "") << lobby.All();
    EXPECT_EQ(lobby.WaitExit(), 0) << lobby.All();
    EXPECT_FALSE(lobby.Saw("quit=32")) << lobby.All();
}

TEST(LobbyTest, ARoomMoveStartsTheClientAgainInTheTargetRoom)
{
    LobbyFolders folders;
    folders.WriteRoom(kRoom + kRoomList + OnePlayer());
    LobbyRun lobby(folders, {"--no-browser"}, {Script(11, "ready;wait 1;move 1003;move 1002;status 2 frame;exit 0")});
    EXPECT_NE(lobby.Wait("move uid=11 from=1001 to=1003 accepted=0"), "") << lobby.All();
    EXPECT_NE(lobby.Wait("move uid=11 from=1001 to=1002 accepted=1"), "") << lobby.All();
    EXPECT_NE(lobby.WaitAll({"exit uid=11", "goodbye=1"}), "") << lobby.All();
    EXPECT_NE(lobby.Wait("launch uid=11 chair=0 watcher=0 room=1002"), "") << lobby.All();
    EXPECT_NE(lobby.Wait("client uid=11 hall game=22378 host=127.0.0.1 room=1002"), "") << lobby.All();
    EXPECT_NE(lobby.Wait("client uid=11 startup ok=1 room=1002"), "") << lobby.All();
    // In the new room the same move is no move.
    EXPECT_NE(lobby.Wait("move uid=11 from=1002 to=1002 accepted=0"), "") << lobby.All();
    EXPECT_EQ(lobby.WaitExit(), 0) << lobby.All();
}

// The client's own moves: from the first room only down is open, and the player's score
// fits the room below; from there the room above wants a lower score and none is below.
TEST(LobbyTest, TheMovesUpAndDownGoToTheNeighbourTheScoreFits)
{
    LobbyFolders folders;
    folders.WriteRoom(kRoom + kRoomList + OnePlayer("Score=5000\n"));
    LobbyRun lobby(folders, {"--no-browser"}, {Script(11, "ready;wait 1;higher;lower;status 2 frame;exit 0")});
    EXPECT_NE(lobby.Wait("client uid=11 higher-sent result=0"), "") << lobby.All();
    EXPECT_NE(lobby.Wait("client uid=11 lower-sent result=1"), "") << lobby.All();
    EXPECT_NE(lobby.Wait("move uid=11 from=1001 to=1002 accepted=1"), "") << lobby.All();
    EXPECT_NE(lobby.Wait("client uid=11 startup ok=1 room=1002"), "") << lobby.All();
    EXPECT_NE(lobby.Wait("client uid=11 higher-sent result=0"), "") << lobby.All();
    EXPECT_NE(lobby.Wait("client uid=11 lower-sent result=0"), "") << lobby.All();
    EXPECT_EQ(lobby.WaitExit(), 0) << lobby.All();
    EXPECT_EQ(lobby.All().find("from=1002"), std::string::npos) << lobby.All();
}

TEST(LobbyTest, KeysAreMadeOnceAndTheWhitelistAndSettingsAtEveryStart)
{
    LobbyFolders folders;
    const auto hall = folders.Hall();
    std::ofstream(folders.root / "password") << "s3cret\n";
    folders.WriteRoom(kRoom + OnePlayer());
    std::string hallKey, listKey;
    {
        LobbyRun lobby(folders,
                       {"--no-browser", "--proxy", "socks5,proxy.example,1081", "--proxy-user", "u",
                        "--proxy-password-file", (folders.root / "password").string()},
                       {Script(11, "exit 0")});
        EXPECT_EQ(lobby.WaitExit(), 0) << lobby.All();
        EXPECT_TRUE(lobby.Saw("key hallkey.dat created")) << lobby.All();
        EXPECT_TRUE(lobby.Saw("key Share\\advert\\domainkey.dat created")) << lobby.All();
        EXPECT_FALSE(lobby.Saw("s3cret"));
        hallKey = ReadFile(hall / "hallkey.dat");
        listKey = ReadFile(hall / "Share/advert/domainkey.dat");
        EXPECT_EQ(hallKey.size(), 16u);
        EXPECT_EQ(listKey.size(), 16u);
        EXPECT_EQ(ModeOf(hall / "hallkey.dat"), 0600u);
        EXPECT_EQ(ModeOf(hall / "Share/advert/domainkey.dat"), 0600u);
        const std::string list = ReadFile(hall / "Share/advert/domain.dat");
        ASSERT_EQ(list.size(), 64u);
        EXPECT_EQ(Decipher(listKey, list), "web.example:8080");
        EXPECT_EQ(ModeOf(hall / "ZeveZiva.ini"), 0600u);
        const std::string proxy = ReadFile(hall / "ZeveZiva.ini");
        for (const char* line : {"Need=1", "Sock=3", "Host=proxy.example", "Port=1081", "User=u", "pwd=s3cret"})
            EXPECT_NE(proxy.find(line), std::string::npos) << line << "\n" << proxy;
        const std::string launcher = ReadFile(folders.System() / "wzhd.ini");
        std::string exePath = (hall / "lobby").string();
        std::replace(exePath.begin(), exePath.end(), '/', '\\');
        EXPECT_NE(launcher.find("ExePath=" + exePath), std::string::npos) << launcher;
        EXPECT_NE(launcher.find("UniqueID="), std::string::npos) << launcher;
        for (const char* folder : {"users", "replays", "Share"})
            EXPECT_TRUE(std::filesystem::is_directory(hall / folder)) << folder;
    }
    folders.WriteRoom("[Room]\nAdvertHost=Other.Example\n" + OnePlayer());
    LobbyRun lobby(folders, {"--no-browser"}, {Script(11, "exit 0")});
    EXPECT_EQ(lobby.WaitExit(), 0) << lobby.All();
    EXPECT_TRUE(lobby.Saw("key hallkey.dat kept")) << lobby.All();
    EXPECT_TRUE(lobby.Saw("key Share\\advert\\domainkey.dat kept")) << lobby.All();
    EXPECT_EQ(ReadFile(hall / "hallkey.dat"), hallKey);
    EXPECT_EQ(ReadFile(hall / "Share/advert/domainkey.dat"), listKey);
    EXPECT_EQ(Decipher(listKey, ReadFile(hall / "Share/advert/domain.dat")), "other.example");
    EXPECT_NE(ReadFile(hall / "ZeveZiva.ini").find("Need=0"), std::string::npos);
    EXPECT_EQ(ReadFile(hall / "ZeveZiva.ini").find("s3cret"), std::string::npos);
}

TEST(LobbyTest, RecordsFromAnotherProcessAreRefused)
{
    LobbyFolders folders;
    folders.WriteRoom(kRoom + OnePlayer());
    LobbyRun lobby(folders, {"--no-browser"}, {Script(11, "ready;wait 1")});
    const std::string window = Field(lobby.Wait("lobby window="), "window");
    const std::string client = Field(lobby.Wait("launch uid=11 "), "pid");
    const std::string frame = Field(lobby.Wait("client uid=11 windows frame="), "frame");
    ASSERT_NE(lobby.Wait("client uid=11 startup ok=1"), "") << lobby.All();

    ipctest::PeerProcess peer(folders.Runtime().string(), folders.System().string());
    const std::string peerPid = std::to_string(peer.Pid());
    // Posted words that the windows would read as pointers (a copy-data record at 0x41414141,
    // the frame's chat text): refused by both processes, which go on.
    for (const std::string& target : {frame, window}) {
        EXPECT_EQ(peer.Ask("post " + target + " " + std::to_string(WM_COPYDATA) + " 0 1094795585", "posted"), "1");
        EXPECT_EQ(peer.Ask("post " + target + " " + std::to_string(WM_FRAME_CHAT_TEXT) + " 1094795585 0", "posted"),
                  "1");
    }
    // A record to the client's window from a process that is not its hall.
    EXPECT_EQ(peer.Ask("send " + frame + " 7 forged 5000", "sent"), "1 0");
    EXPECT_NE(lobby.Wait("client uid=11 refused code=7 pid=" + peerPid), "") << lobby.All();
    // Records and announcements to the lobby from a process it did not start.
    EXPECT_EQ(peer.Ask("send " + window + " 2 forged 5000", "sent"), "1 0");
    EXPECT_NE(lobby.Wait("refused record code=2 pid=" + peerPid), "") << lobby.All();
    const std::string own = peer.Ask("expose Rogue", "window");
    EXPECT_EQ(peer.Ask("post " + window + " " + std::to_string(HALL_MSG_FRAME_READY) + " " +
                           std::to_string(std::stoul(own, nullptr, 16)) + " 3",
                       "posted"),
              "1");
    // Posts of one process come in order: the lobby took the ones before this one and lives.
    EXPECT_NE(lobby.Wait("refused frame-ready frame=" + own + " pid=" + peerPid), "") << lobby.All();

    kill(std::stoi(client), SIGKILL);
    EXPECT_EQ(lobby.WaitExit(), 0) << lobby.All();
}

TEST(LobbyTest, BadRoomsAndMissingClientsAreClearErrors)
{
    struct Case {
        std::string room;
        std::string line;
    } cases[] = {
        {"[Room]\nID=x\n" + OnePlayer(), "lobby failed: [Room] ID is not a number: x"},
        {"[Room]\nID=1\n[Seat0]\nUserID=11\n", "launch-failed uid=11 program="},
    };
    for (const Case& c : cases) {
        LobbyFolders folders;
        folders.WriteRoom(c.room);
        LobbyRun lobby(folders);
        EXPECT_EQ(lobby.WaitExit(), 1) << lobby.All();
        EXPECT_TRUE(lobby.Saw(c.line)) << lobby.All();
    }
}

} // namespace
