#include "tests/framework/app/AppFixture.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win/MessageBox.h"

namespace {

struct CommandLineCase {
    const char* name;
    std::string line;
    int nHallGameID;
    std::string host;
    int nRoomID, nHallWindow, nWord4, nUserID, nTableNO, nChairNO, bLookOn, bRelaunched;
    std::string title;
    int nPort;
    DWORD dwOptions, dwConfigs, dwHallFlags;
};

std::string Fields(int nCount)
{
    std::string line = "1|h|2|3|4|5|6|7|8|9|t|11|12|13|14";
    for (int i = 15; i < nCount; ++i) {
        line += '|';
        line += std::to_string(i);
    }
    return line;
}

const std::string kLongHost(40, 'h');
const std::string kLongTitle(140, 't');

const CommandLineCase kCases[] = {
    {"nine fields", "22378|127.0.0.1|7|4660|3|1001|12|2|0", 22378, "127.0.0.1", 7, 4660, 3, 1001, 12, 2, 0, 0, "",
     22378, 0, 0, 0},
    {"quoted fifteen", "\"1|srv|2|3|4|5|6|7|1|1|牌局|9000|4|64|131072\"", 1, "srv", 2, 3, 4, 5, 6, 7, 1, 1, "牌局",
     9000, 4, 64, 131072},
    {"unquoted fifteen", "1|srv|2|3|4|5|6|7|1|0|Title|9000|4|64|131072", 1, "srv", 2, 3, 4, 5, 6, 7, 1, 0, "Title",
     9000, 4, 64, 131072},
    {"thirty-five fields", Fields(35), 1, "h", 2, 3, 4, 5, 6, 7, 8, 9, "t", 11, 12, 13, 14},
    {"port 0", "1|h|2|3|4|5|6|7|0|0|t|0", 1, "h", 2, 3, 4, 5, 6, 7, 0, 0, "t", 22378, 0, 0, 0},
    {"atoi forms", "1| 42abc|x|-3|4|5|6|7|0| 1z|t| 77 ", 1, " 42abc", 0, -3, 4, 5, 6, 7, 0, 1, "t", 77, 0, 0, 0},
    {"long texts are cut", "1|" + kLongHost + "|2|3|4|5|6|7|0|0|" + kLongTitle, 1, kLongHost.substr(0, 31), 2, 3, 4, 5,
     6, 7, 0, 0, kLongTitle.substr(0, 127), 22378, 0, 0, 0},
    {"empty fields count", "||||||||", 0, "", 0, 0, 0, 0, 0, 0, 0, 0, "", 22378, 0, 0, 0},
};

void PrintTo(const CommandLineCase& c, std::ostream* os) { *os << c.name; }

class CommandLineTest : public AppFixture, public ::testing::WithParamInterface<CommandLineCase> {};

} // namespace

TEST_P(CommandLineTest, ReadsTheHallFields)
{
    const CommandLineCase& c = GetParam();
    TestGameApp& app = MakeApp(c.line.c_str());
    ASSERT_TRUE(app.ParseHallCommandLine());
    EXPECT_EQ(app.GetHallArg1(), c.nHallGameID);
    EXPECT_EQ(std::string(app.GetServerHost()), c.host);
    EXPECT_EQ(app.GetHallRoomID(), c.nRoomID);
    EXPECT_EQ(HandleToUlong(app.GetHallWindow()), static_cast<ULONG>(c.nHallWindow));
    EXPECT_EQ(app.GetHallWord4(), c.nWord4);
    EXPECT_EQ(app.GetUserID(), c.nUserID);
    EXPECT_EQ(app.GetHallTableNO(), c.nTableNO);
    EXPECT_EQ(app.GetChairNO(), c.nChairNO);
    EXPECT_EQ(app.IsLookOn(), c.bLookOn);
    EXPECT_EQ(app.IsRelaunched(), c.bRelaunched);
    EXPECT_EQ(std::string(app.GetTitle()), c.title);
    EXPECT_EQ(app.GetServerPort(), c.nPort);
    EXPECT_EQ(app.GetRoomOptions(), c.dwOptions);
    EXPECT_EQ(app.GetRoomConfigs(), c.dwConfigs);
    EXPECT_EQ(app.GetHallFlags(), c.dwHallFlags);
}

INSTANTIATE_TEST_SUITE_P(Lines, CommandLineTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CommandLineCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

class ShortCommandLineTest : public AppFixture, public ::testing::WithParamInterface<const char*> {};

// Too few fields: the question box offers the hall, and start-up ends whatever the answer.
TEST_P(ShortCommandLineTest, AsksToStartTheHallAndFails)
{
    TakeRecordedMessageBoxes();
    TestGameApp& app = MakeApp(GetParam());
    EXPECT_FALSE(app.ParseHallCommandLine());
    const auto boxes = TakeRecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "该程序必须从游戏大厅中启动,是否启动游戏大厅？\r\n\r\n(zevad2.0)");
    EXPECT_EQ(boxes[0].type, MB_YESNO | MB_ICONINFORMATION);
    EXPECT_EQ(app.GetUserID(), 0);
    EXPECT_EQ(app.GetChairNO(), -1);
    EXPECT_EQ(app.GetHallTableNO(), -1);
}

INSTANTIATE_TEST_SUITE_P(Lines, ShortCommandLineTest,
                         ::testing::Values("", "\"", "\"\"", "1|h|2|3|4|5|6|7", "\"1|h|2|3|4|5|6|7\""));

// The table and chair fields index tables and count seats: beyond their ranges the line is
// refused, without the hall's question box.
TEST_F(AppFixture, TableAndChairOutOfRangeAreRefused)
{
    const struct {
        const char* table;
        const char* chair;
        bool taken;
    } cases[] = {
        {"-1", "-1", true},         {"0", "0", true},
        {"65535", "7", true},       {"65536", "2", false},
        {"2147483647", "2", false}, {"-2", "2", false},
        {"12", "8", false},         {"12", "2147483647", false},
        {"12", "-2", false},        {"12", "-2147483648", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.chair);
        TakeRecordedMessageBoxes();
        const std::string line = std::string("1|h|2|3|4|5|") + c.table + "|" + c.chair + "|0";
        TestGameApp& app = MakeApp(line.c_str());
        EXPECT_EQ(app.ParseHallCommandLine(), c.taken ? TRUE : FALSE);
        EXPECT_TRUE(TakeRecordedMessageBoxes().empty());
        EXPECT_EQ(app.GetHallTableNO(), c.taken ? std::atoi(c.table) : -1);
        EXPECT_EQ(app.GetChairNO(), c.taken ? std::atoi(c.chair) : -1);
    }
}

TEST_F(AppFixture, OfflineTestReadsNoCommandLine)
{
    TestGameApp& app = MakeApp("1|h|2|3|4|5|6|7|8");
    app.SetReplayMode(TRUE);
    EXPECT_TRUE(app.IsOfflineTest());
    EXPECT_TRUE(app.ParseHallCommandLine());
    EXPECT_EQ(app.GetUserID(), 0);
}

// A title that could leave its folder or registry key names neither: the code name does.
TEST_F(AppFixture, TitleForPathsFallsBackToTheCodeName)
{
    const struct {
        const char* title;
        bool kept;
    } cases[] = {
        {"升级", true},
        {"Five Card", true},
        {"a\\b", false},
        {"a/b", false},
        {"..", false},
        {".", false},
        {"", false},
        {"c:x", false},
        {"a\x01", false},
        {"\x95\x5C", true}, // a double-byte character whose
                            // trail byte is '\'
        {"\x95", false},    // a lead byte without its trail
    };
    for (const auto& c : cases) {
        std::string line = "1|h|2|3|4|5|6|7|0|0|";
        line += c.title;
        TestGameApp& app = MakeApp(line.c_str());
        ASSERT_TRUE(app.ParseHallCommandLine());
        EXPECT_EQ(app.GetTitleForPaths(), c.kept ? std::string(c.title) : m_name) << c.title;
    }
}
