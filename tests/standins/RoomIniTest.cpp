/*
 * Checks how a room file becomes a RoomConfig, and which files are refused with what message. The
 * fixture writes each text to a folder of its own and loads it through LoadRoomConfig, as the
 * server would read a file from disk. One good room text serves both the test of the values read
 * and the table of refusals, where each case spoils a single place in it. The last tests cover the
 * bound on watchers and files that fail before their content counts.
 */
#include "standins/room/RoomIni.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class RoomIniTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name keeps the folders of different tests in one run apart.
        m_dir = std::filesystem::temp_directory_path() /
                ("roomini-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was broken off never reached TearDown, so its leftovers are removed before
        // the folder is made.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // The file's text, GBK as room.ini is (the literals here are GBK at run time).
    bool Load(const std::string& gbk, RoomConfig& room, std::string& error)
    {
        // The stream is a temporary that closes at the end of this statement, so the text is fully
        // on disk before the next line reads it.
        std::ofstream((m_dir / "room.ini").string()) << gbk;
        return LoadRoomConfig((m_dir / "room.ini").string(), "/hall/", room, error);
    }

    std::filesystem::path m_dir;
};

// Seat 1 is left out on purpose, so that a gap between seats is covered and refusal cases can
// append a [Seat1] of their own. Watcher 0 sits behind chair 2, which is taken. Changing a text
// here can break the refusal cases, which look up pieces of it.
const char kRoom[] = "[Room]\nID=1001\nName=新手房\nOptions=0x4\nConfigs=0x1000040\nHallFlags=0x20000\n"
                     "Levels=新手|入门\nAdvertHost=127.0.0.1:8080\nTable=3\n"
                     "[RoomList]\nMode=1\nCount=2\nRoom0=1001,0,100,-5,5\nRoom1=1002,10,-1,0x10,-20\n"
                     "[Seat0]\nUserID=11\nName=玩家\nSilver=500\nProgram=/opt/client\nDisplay=:7\n"
                     "[Seat2]\nUserID=12\nRobot=1\nProtect=1234\n"
                     "[Watcher0]\nUserID=21\nChair=2\n";

TEST_F(RoomIniTest, ReadsRoomSeatsWatchersAndList)
{
    RoomConfig room;
    std::string error;
    ASSERT_TRUE(Load(kRoom, room, error)) << error;
    EXPECT_EQ(room.nGameID, ROOM_DEFAULT_GAME_ID);
    EXPECT_EQ(room.nRoomID, 1001);
    EXPECT_EQ(room.dwOptions, 0x4u);
    EXPECT_EQ(room.dwConfigs, 0x1000040u);
    EXPECT_EQ(room.nTableNO, 3);
    // There is no [Server] section, so host and port are the defaults.
    EXPECT_EQ(room.strServerHost, "127.0.0.1");
    EXPECT_EQ(room.nServerPort, 0);
    EXPECT_EQ(room.strRoomName, "新手房");
    ASSERT_EQ(room.roomList.size(), 2u);
    // The fourth number of a list entry is the low score and the fifth the high: 0x10 reads as 16,
    // and -20 is kept although it lies below the low score.
    EXPECT_EQ(room.roomList[1].nHighScore, -20);
    EXPECT_EQ(room.roomList[1].nLowScore, 16);
    EXPECT_EQ(room.nRoomListMode, 1);
    EXPECT_EQ(room.seats[0].nUserID, 11);
    EXPECT_EQ(room.seats[0].strProgram, "/opt/client");
    EXPECT_EQ(room.seats[0].strDisplay, ":7");
    EXPECT_EQ(room.seats[1].nUserID, 0);
    EXPECT_TRUE(room.seats[2].bRobot);
    EXPECT_EQ(room.seats[2].nChair, 2);
    EXPECT_EQ(room.seats[2].strProtect, "1234");
    // Seat 2 names no program, so it gets the default path behind the "/hall/" that Load passes,
    // backslashes included.
    EXPECT_EQ(room.seats[2].strProgram, "/hall/..\\bin\\vkbr");
    ASSERT_EQ(room.watchers.size(), 1u);
    EXPECT_EQ(room.watchers[0].nChair, 2);
    EXPECT_EQ(room.FindUser(21), &room.watchers[0]);
    // Seat 1 holds user ID 0, yet looking up 0 must not return that empty seat.
    EXPECT_EQ(room.FindUser(0), nullptr);
    EXPECT_NE(room.FindListedRoom(1002), nullptr);
}

TEST_F(RoomIniTest, RefusesWrongValuesWithTheirPlace)
{
    const std::string longName(32, 'n');
    // Each case changes one text of the good room (an empty find appends).
    struct Case {
        std::string find;
        std::string replace;
        // Compared as the start of the error only, so the message may go on after it. The two
        // large IDs differ: 4294967296 does not fit 32 bits and counts as no number, while
        // 3000000000 does fit but exceeds the signed maximum, 2147483647.
        std::string reason;
    } cases[] = {
        {"ID=1001", "ID=abc", "[Room] ID is not a number"},
        {"ID=1001", "ID=12x", "[Room] ID is not a number"},
        {"ID=1001", "ID=4294967296", "[Room] ID is not a number"},
        {"ID=1001", "ID=3000000000", "[Room] ID is out of range"},
        {"Configs=0x1000040", "Configs=0x8", "[Room] Configs asks for random tables"},
        {"Table=3", "Title=a|b", "[Room] Title holds a '|'"},
        {"Table=3", "Table=2147483647", "[Room] Table is not 0 to 65535"},
        {"Table=3", "Table=65536", "[Room] Table is not 0 to 65535"},
        {"Table=3", "Table=-1", "[Room] Table is not 0 to 65535"},
        {"Table=3", "Match=1\nWelcome=" + std::string(76, 'w'), "[Room] Welcome is longer than 75 bytes"},
        {"", "[Server]\nPort=70000\n", "[Server] Port is not 0 to 65535"},
        {"", "[Match]\nRounds=-1\n", "[Match] Rounds is not 0 to 20"},
        {"", "[Match]\nRounds=21\n", "[Match] Rounds is not 0 to 20"},
        {"", "[Seat1]\nUserID=5\nName=" + longName + "\n", "[Seat1] Name is longer than 31 bytes"},
        {"", "[Seat1]\nUserID=11\n", "[Seat1] UserID is used twice"},
        {"", "[Seat1]\nUserID=-4\n", "[Seat1] UserID is negative"},
        {"Silver=500", "Silver=-1", "[Seat0] Silver is negative"},
        {"", "[Seat1]\nUserID=5\nLevel=-1\n", "[Seat1] Level is negative"},
        {"", "[Seat1]\nUserID=5\nBouts=-3\n", "[Seat1] Bouts is negative"},
        {"", "[Watcher1]\nUserID=22\nChair=1\n", "[Watcher1] Chair is not a seated chair"},
        {"", "[Watcher1]\nUserID=22\nChair=9\n", "[Watcher1] Chair is not a seated chair"},
        {"", "[Watcher1]\nUserID=11\nChair=0\n", "[Watcher1] UserID is used twice"},
        {"", "[Watcher1]\nUserID=\n", "[Watcher1] UserID is 0"},
        {"Count=2", "Count=33", "[RoomList] Count is not 0 to 32"},
        {"Room1=1002,10,-1,0x10,-20", "Room1=1002,1,2,3", "[RoomList] Room1 is not five numbers"},
        {"Room1=1002,10,-1,0x10,-20", "Room1=1002,1,2,3,4,5", "[RoomList] Room1 is not five numbers"},
        {"Room1=1002,10,-1,0x10,-20", "Room1=1002,1,,3,4", "[RoomList] Room1 is not a number"},
    };
    for (const Case& c : cases) {
        RoomConfig room;
        std::string error;
        // Each case starts from a new copy of the good text, so only its own change can cause the
        // refusal. The first match is replaced, which for "ID=1001" is the one in [Room]; a piece
        // that is no longer in the text makes replace throw.
        std::string text = kRoom;
        if (c.find.empty())
            text += c.replace;
        else
            text.replace(text.find(c.find), c.find.size(), c.replace);
        EXPECT_FALSE(Load(text, room, error)) << c.replace;
        EXPECT_EQ(error.rfind(c.reason, 0), 0u) << c.replace << " gave: " << error;
    }
}

TEST_F(RoomIniTest, WatchersStopAtTheFirstGapAndAreBounded)
{
    std::string text = "[Seat0]\nUserID=1\n";
    // Fills every allowed place, 0 to 63, with IDs from 100 up, which collide neither with seat
    // 0's user nor with 999.
    for (int i = 0; i < ROOM_WATCHERS_MAX; ++i)
        text += "[Watcher" + std::to_string(i) + "]\nUserID=" + std::to_string(100 + i) + "\n";
    RoomConfig room;
    std::string error;
    // Number 64 is missing, so reading ends there and Watcher65 is ignored rather than refused.
    // Without the gap, Watcher64 below is one too many and fails the load.
    ASSERT_TRUE(Load(text + "[Watcher65]\nUserID=999\n", room, error)) << error;
    EXPECT_EQ(room.watchers.size(), static_cast<size_t>(ROOM_WATCHERS_MAX));
    EXPECT_FALSE(Load(text + "[Watcher64]\nUserID=999\n", room, error));
    EXPECT_EQ(error, "[Watcher64] UserID is one watcher too many");
}

// A room file that cannot be read as it stands is a clear error, never an empty room of
// defaults (the profile functions would read such a file as empty).
TEST_F(RoomIniTest, ARoomFileThatCannotBeReadIsAClearError)
{
    std::filesystem::create_directories(m_dir / "folder.ini");
    // The semicolons alone reach the limit of 1048576 bytes, and the two lines before them push
    // the file over it.
    std::ofstream((m_dir / "big.ini").string()) << "[Room]\nID=1001\n" << std::string(1024 * 1024, ';');
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {(m_dir / "none.ini").string(), "no room file"},
        {(m_dir / "folder.ini").string(), "as a regular file"},
        {(m_dir / "big.ini").string(), "holds over 1048576 bytes"},
        {"room.ini", "is not named from the root"},
    };
    for (const auto& c : cases) {
        RoomConfig room;
        std::string error;
        EXPECT_FALSE(LoadRoomConfig(c.path, "/hall/", room, error)) << c.path;
        // The reason may stand anywhere in the message, unlike in the refusal table, where it has
        // to come first.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << " gave: " << error;
    }
}

} // namespace
