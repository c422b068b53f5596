#include "engine/util/EngineLog.h"

#include "engine/util/EngineFiles.h"
#include "platform/win/MessageBox.h"
#include "tests/engine/util/TestFolder.h"

#include <gtest/gtest.h>

#include <ctime>
#include <regex>

namespace {

std::string DailyLogName()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    std::snprintf(name, sizeof name, "Game%d%02d%02d.log", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return name;
}

} // namespace

class EngineLogs : public ::testing::Test {
protected:
    void SetUp() override { SetModuleFolder(folder.Path().c_str()); }
    TestFolder folder;
};

TEST_F(EngineLogs, RunLogStartsEmptyAndAppendsDatedLines)
{
    folder.Write("GameRun.log", "old text\r\n");
    StartRunLog();
    WriteRunLog("LumivaneVesion:%f", 1.0);
    const std::string log = folder.Read("GameRun.log");
    const std::regex line(R"(\d{4}/\d\d/\d\d     \d\d:\d\d:\d\d     GameCore Start\r\n)"
                          R"(\d{4}/\d\d/\d\d     \d\d:\d\d:\d\d     LumivaneVesion:1\.000000\r\n)");
    EXPECT_TRUE(std::regex_match(log, line)) << log;
}

TEST_F(EngineLogs, DailyLogHasSixBlanksBeforeTheTextAndCutsLongTexts)
{
    EngineLog("%s", "first");
    EngineLog("%s", std::string(3000, 'x').c_str());
    const std::string log = folder.Read(DailyLogName());
    const std::regex line(R"(\d{4}/\d\d/\d\d     \d\d:\d\d:\d\d      first\r\n)"
                          R"(\d{4}/\d\d/\d\d     \d\d:\d\d:\d\d      x{1035}\r\n)");
    EXPECT_TRUE(std::regex_match(log, line)) << log.substr(0, 200);
}

TEST_F(EngineLogs, LastErrorBoxNamesWhatFailed)
{
    TakeRecordedMessageBoxes();
    ShowLastErrorBox("字体创建");
    const auto boxes = TakeRecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.rfind("字体创建 由于以下错误而失败: ", 0), 0u);
    EXPECT_EQ(boxes[0].caption, "错误");
    EXPECT_EQ(boxes[0].type, MB_OK | MB_ICONERROR);
}
