/*
 * Checks how the app takes in a start-up block, for an ordinary room and for a match. Each row of
 * kBlocks alters a valid room, says whether the import must succeed and may inspect the app
 * afterwards; one parameterized test runs all the rows. Two further tests cut an ordinary block at
 * each possible length and import a match block. The command line is parsed before the first
 * import in each test, because it sets the own user and chair that the import works with.
 */
#include "tests/framework/app/AppFixture.h"
#include "tests/framework/app/StartupBlockBuilder.h"

#include <functional>

namespace {

// The own user is 1001 at chair 2, a player: the hall's command line says so.
constexpr const char* kLine = "22378|127.0.0.1|7|4660|3|1001|12|2|0|0|升级|9000";

// The starting point for the rows: chairs 0, 2 and 4 are taken. The own user is players[1];
// several rows change or erase it by that index, so keep the order.
StartupBlockBuilder OrdinaryRoom()
{
    StartupBlockBuilder b;
    b.room.nRoomID = 7;
    SetFieldText(b.room.szRoomName, "新手房");
    b.table.nTableNO = 12;
    b.players = {MakePlayer(1000, 0, "甲"), MakePlayer(1001, 2, "乙"), MakePlayer(1002, 4, "丙")};
    b.watchers = {MakePlayer(2000, 1, "看客", 0, 1)};
    return b;
}

struct BlockCase {
    // Also becomes part of the test's name, so it must stay distinct once spaces and punctuation
    // have turned into underscores.
    const char* name;
    std::function<void(StartupBlockBuilder&)> change;
    bool result;
    // May be nullptr, as in the refused rows; then the return value alone is tested.
    std::function<void(TestGameApp&)> check;
};

const BlockCase kBlocks[] = {
    {"ordinary", [](StartupBlockBuilder&) {}, true,
     [](TestGameApp& app) {
         EXPECT_EQ(app.GetRoomID(), 7);
         EXPECT_EQ(app.GetRoomName(), "新手房");
         EXPECT_EQ(app.GetTableNO(), 12);
         EXPECT_EQ(app.GetTableChairs(), 3);
         EXPECT_EQ(app.GetChairUserID(0), 1000);
         EXPECT_EQ(app.GetChairUserID(2), 1001);
         EXPECT_EQ(app.GetChairUserID(4), 1002);
         // The watcher's record names chair 1, yet a watcher takes no seat.
         EXPECT_FALSE(app.HasChairPlayer(1));
         EXPECT_TRUE(app.IsWatcher(2000));
         EXPECT_EQ(app.GetUserName(2000), "看客");
         EXPECT_EQ(app.GetHallString(0), "");
     }},
    {"status 12 of another player is left out",
     [](StartupBlockBuilder& b) {
         // With this bit set and ROOM_CONFIG_BIT1 clear, user 1003 gets no seat. User 1004 comes
         // after it in the block, so finding 1004 at chair 1 shows that the reader still steps
         // over the whole skipped record. The count is 3 + 1 = 4.
         b.room.dwConfigs = ROOM_CONFIG_BIT6;
         b.players.push_back(MakePlayer(1003, 3, "丁", PLAYER_STATUS_12));
         b.players.push_back(MakePlayer(1004, 1, "戊"));
     },
     true,
     [](TestGameApp& app) {
         EXPECT_FALSE(app.HasChairPlayer(3));
         EXPECT_EQ(app.GetChairUserID(1), 1004);
         EXPECT_EQ(app.GetTableChairs(), 4);
     }},
    {"status 12 kept when bit 0x2 is set",
     [](StartupBlockBuilder& b) {
         // The second bit lifts the exclusion of the row above, so the same record now gets its
         // chair.
         b.room.dwConfigs = ROOM_CONFIG_BIT6 | ROOM_CONFIG_BIT1;
         b.players.push_back(MakePlayer(1003, 3, "丁", PLAYER_STATUS_12));
     },
     true, [](TestGameApp& app) { EXPECT_EQ(app.GetChairUserID(3), 1003); }},
    {"status 12 of the own chair is kept",
     [](StartupBlockBuilder& b) {
         b.room.dwConfigs = ROOM_CONFIG_BIT6;
         // players[1] is the own user; if its record were left out, 2 chairs would be counted
         // instead of 3.
         b.players[1].nStatus = PLAYER_STATUS_12;
     },
     true, [](TestGameApp& app) { EXPECT_EQ(app.GetTableChairs(), 3); }},
    {"level names up to the first empty field",
     [](StartupBlockBuilder& b) {
         b.bStrings = true;
         // The double bar makes field 2 empty and reading ends there, so the name behind it never
         // becomes string 3.
         b.strings = "新手|入门||高手";
     },
     true,
     [](TestGameApp& app) {
         EXPECT_EQ(app.GetHallString(0), "新手");
         EXPECT_EQ(app.GetHallString(1), "入门");
         EXPECT_EQ(app.GetHallString(2), "");
         EXPECT_EQ(app.GetHallString(3), "");
     }},
    {"string list without its terminator",
     [](StartupBlockBuilder& b) {
         b.bStrings = true;
         // The 3 bytes of "ab|" and the HALL_STRINGS_SIZE - 3 letters fill the area to its last
         // byte, so the reader has to stop at the size instead of at a zero.
         b.strings = "ab|" + std::string(HALL_STRINGS_SIZE - 3, 'x');
     },
     true,
     [](TestGameApp& app) {
         EXPECT_EQ(app.GetHallString(0), "ab");
         EXPECT_EQ(app.GetHallString(1), std::string(HALL_STRINGS_SIZE - 3, 'x'));
     }},
    {"string list not read without the flag", [](StartupBlockBuilder& b) { b.strings = "新手|入门"; }, true,
     [](TestGameApp& app) { EXPECT_EQ(app.GetHallString(0), ""); }},
    {"room list",
     [](StartupBlockBuilder& b) {
         b.room.nRoomListCount = 2;
         b.head.nCount = 2;
         b.head.nMode = ROOM_LIST_MODE_SILVER;
         b.entries = {MakeRoomEntry(6, 0, 0, 0, 0), MakeRoomEntry(7, 0, 0, 0, 0)};
     },
     true,
     [](TestGameApp& app) {
         ASSERT_EQ(app.GetRoomList().size(), 2u);
         EXPECT_EQ(app.GetRoomList()[1].nRoomID, 7);
         EXPECT_EQ(app.GetRoomListMode(), ROOM_LIST_MODE_SILVER);
     }},
    {"room list head that disagrees is ignored",
     [](StartupBlockBuilder& b) {
         b.room.nRoomListCount = 2;
         // The head says 3 where the room says 2. The block is still accepted, but neither the
         // entries nor the head's mode are taken over.
         b.head.nCount = 3;
         b.head.nMode = ROOM_LIST_MODE_SILVER;
         b.entries = {MakeRoomEntry(6, 0, 0, 0, 0), MakeRoomEntry(7, 0, 0, 0, 0)};
     },
     true,
     [](TestGameApp& app) {
         EXPECT_TRUE(app.GetRoomList().empty());
         EXPECT_EQ(app.GetRoomListMode(), ROOM_LIST_MODE_SCORE);
     }},
    {"chairs outside the table are skipped",
     [](StartupBlockBuilder& b) {
         // 8 and -1 lie just outside the valid chairs 0 to 7. Such players are not kept under
         // their user ID either.
         b.players.push_back(MakePlayer(1005, 8, "x"));
         b.players.push_back(MakePlayer(1006, -1, "y"));
     },
     true,
     [](TestGameApp& app) {
         EXPECT_EQ(app.GetTableChairs(), 3);
         EXPECT_EQ(app.FindUser(1005), nullptr);
     }},
    {"records sharing a chair never count past the table",
     [](StartupBlockBuilder& b) {
         // Nine more records for chair 0 make 12 players in all. The last one wins the chair, 1100
         // + 8 = 1108. The count follows the records rather than the distinct chairs (only 3
         // here), so it needs its cap at PLAYER_CHAIR_MAX.
         for (int i = 0; i < 9; ++i)
             b.players.push_back(MakePlayer(1100 + i, 0, "重"));
     },
     true,
     [](TestGameApp& app) {
         EXPECT_EQ(app.GetTableChairs(), PLAYER_CHAIR_MAX);
         EXPECT_EQ(app.GetChairUserID(0), 1108);
     }},
    {"more than 64 watchers",
     [](StartupBlockBuilder& b) {
         b.watchers.clear();
         // The IDs run from 3000 to 3069. The first 64 are kept, up to 3063; the other six are
         // dropped without refusing the block. Chair -1 does not keep a watcher out.
         for (int i = 0; i < 70; ++i)
             b.watchers.push_back(MakePlayer(3000 + i, -1, "w", 0, 1));
     },
     true,
     [](TestGameApp& app) {
         EXPECT_TRUE(app.IsWatcher(3063));
         EXPECT_FALSE(app.IsWatcher(3064));
     }},
    {"own user missing", [](StartupBlockBuilder& b) { b.players.erase(b.players.begin() + 1); }, false, nullptr},
    {"own user on another chair", [](StartupBlockBuilder& b) { b.players[1].nChairNO = 3; }, false, nullptr},
    {"own user watching",
     [](StartupBlockBuilder& b) {
         // The own user is now present among the watchers alone, and that is not enough for the
         // import.
         b.players.erase(b.players.begin() + 1);
         b.watchers.push_back(MakePlayer(1001, 2, "乙", 0, 1));
     },
     false, nullptr},
    {"negative player count", [](StartupBlockBuilder& b) { b.nAnnouncedPlayers = -1 - 0x7FFFFFFF; }, false, nullptr},
    {"player count past the block", [](StartupBlockBuilder& b) { b.nAnnouncedPlayers = 0x7FFFFFFF; }, false, nullptr},
    {"watcher count past the block", [](StartupBlockBuilder& b) { b.nAnnouncedWatchers = 2; }, false, nullptr},
    {"room list count past the block",
     [](StartupBlockBuilder& b) {
         // Room and head agree here, so the refusal comes from the missing bytes and not from a
         // mismatch, which would only drop the list.
         b.room.nRoomListCount = 0x7FFFFFFF;
         b.head.nCount = 0x7FFFFFFF;
     },
     false, nullptr},
};

// GoogleTest finds this function by argument-dependent lookup and shows the row's name in its
// messages instead of a dump of the object's bytes.
void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

class StartupBlockTest : public AppFixture, public ::testing::WithParamInterface<BlockCase> {};

} // namespace

TEST_P(StartupBlockTest, ImportsTheBlock)
{
    const BlockCase& c = GetParam();
    TestGameApp& app = MakeApp(kLine);
    ASSERT_TRUE(app.ParseHallCommandLine());
    StartupBlockBuilder builder = OrdinaryRoom();
    c.change(builder);
    const std::vector<BYTE> block = builder.Build();
    EXPECT_EQ(app.ImportStartupBlock(block.data(), static_cast<int>(block.size())), c.result ? TRUE : FALSE);
    if (c.check)
        c.check(app);
}

INSTANTIATE_TEST_SUITE_P(Blocks, StartupBlockTest, ::testing::ValuesIn(kBlocks),
                         [](const ::testing::TestParamInfo<BlockCase>& info) {
                             // GoogleTest wants unique parameter names made of letters, digits and
                             // underscores: "room list" becomes "room_list".
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

// Every block cut short of what it announces is refused and changes nothing; each cut sits
// in its own allocation of exactly that size, so a read past it is caught.
TEST_F(AppFixture, EveryTruncatedStartupBlockIsRefused)
{
    TestGameApp& app = MakeApp(kLine);
    ASSERT_TRUE(app.ParseHallCommandLine());
    StartupBlockBuilder builder = OrdinaryRoom();
    // Hall strings and a room list are included so that the cuts fall in each section a block can
    // have.
    builder.bStrings = true;
    builder.strings = "新手|入门";
    builder.room.nRoomListCount = 1;
    builder.head.nCount = 1;
    builder.entries = {MakeRoomEntry(7, 0, 0, 0, 0)};
    const std::vector<BYTE> block = builder.Build();
    // One app sees all the cuts, so the checks after the loop would notice a trace left by any of
    // them. At n = 0 the vector is empty and its data() may be null.
    for (size_t n = 0; n < block.size(); ++n) {
        std::vector<BYTE> cut(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(n));
        ASSERT_FALSE(app.ImportStartupBlock(cut.data(), static_cast<int>(n))) << n;
    }
    EXPECT_EQ(app.GetRoomID(), 0);
    EXPECT_EQ(app.FindUser(1001), nullptr);
    EXPECT_TRUE(app.GetRoomList().empty());
    // The same app accepts the whole block, so the refusals were due to the length and not to the
    // content.
    EXPECT_TRUE(app.ImportStartupBlock(block.data(), static_cast<int>(block.size())));
    EXPECT_EQ(app.GetRoomList().size(), 1u);
}

TEST_F(AppFixture, MatchStartupBlock)
{
    TestGameApp& app = MakeApp(kLine);
    ASSERT_TRUE(app.ParseHallCommandLine());
    MatchStartupBlock block{};
    block.head.room.nRoomID = 9;
    block.head.table.nTableNO = 3;
    // Far more players than a table has chairs; the import accepts this and GetTableChairs is held
    // to PLAYER_CHAIR_MAX.
    block.head.table.nPlayerCount = 1000;
    block.head.self = MakePlayer(1001, 2, "乙");
    block.tail.nFeeKind = MATCH_FEE_SILVER;
    block.tail.nFeeAmount = 500;
    std::memset(block.tail.szMatchName, 'm', sizeof block.tail.szMatchName); // no terminator
    SetFieldText(block.tail.szAwardUrl, "http://award.example/");
    SetFieldText(block.tail.szFormatName, "定局淘汰");
    std::memset(block.tail.szFormatDesc, 'd', sizeof block.tail.szFormatDesc); // no terminator
    std::vector<BYTE> bytes(sizeof block);
    std::memcpy(bytes.data(), &block, sizeof block);
    for (size_t n : {size_t{0}, size_t{1067}, sizeof block - 1}) {
        std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_FALSE(app.ImportMatchStartupBlock(cut.data(), static_cast<int>(n))) << n;
    }
    // Still the chair from the command line, as the cuts changed nothing. The accepted block moves
    // the own user to chair 0, although its record names chair 2.
    EXPECT_EQ(app.GetChairNO(), 2);
    ASSERT_TRUE(app.ImportMatchStartupBlock(bytes.data(), static_cast<int>(bytes.size())));
    EXPECT_EQ(app.GetRoomID(), 9);
    EXPECT_EQ(app.GetTableNO(), 3);
    EXPECT_EQ(app.GetTableChairs(), PLAYER_CHAIR_MAX);
    EXPECT_EQ(app.GetChairNO(), 0);
    EXPECT_EQ(app.GetChairUserName(0), "乙");
    // A field without a terminator is read to its full width, 128 bytes here and 256 for the
    // description, and does not run on into the field behind it.
    EXPECT_EQ(app.GetMatchName(), std::string(128, 'm'));
    EXPECT_EQ(app.GetAwardUrl(), "http://award.example/");
    EXPECT_EQ(app.GetMatchFormatName(), "定局淘汰");
    EXPECT_EQ(app.GetMatchFormatDesc(), std::string(256, 'd'));
    EXPECT_EQ(app.GetMatchFeeKind(), MATCH_FEE_SILVER);
    EXPECT_EQ(app.GetMatchFeeAmount(), 500);
}
