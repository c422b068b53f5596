/*
 * Checks the text that the run log, the daily log and the error box produce. The fixture makes a
 * temporary folder the program folder, so the log files can be read back from it. Expected lines
 * are patterns in which N stands for a digit, because the time of writing is not known beforehand.
 */
#include "engine/util/EngineLog.h"

#include "engine/util/EngineFiles.h"
#include "platform/win/MessageBox.h"
#include "tests/engine/util/TestFolder.h"
#include "tests/support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace {

std::string DailyLogName()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
    std::snprintf(name, sizeof name, "Game%d%02d%02d.log", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return name;
}

// The log's lines: "yyyy/mm/dd", five blanks, "hh:mm:ss", `gap`, the text, CR LF.
std::string DatedLines(const std::string& gap, const std::vector<std::string>& texts)
{
    std::string lines;
    for (const std::string& text : texts)
        lines += "NNNN/NN/NN     NN:NN:NN" + gap + text + "\r\n";
    return lines;
}

// Equal lengths are required first, which also keeps pattern[i] in range. A capital N in an
// expected text would count as a digit too.
bool Matches(const std::string& log, const std::string& pattern)
{
    if (log.size() != pattern.size())
        return false;
    for (size_t i = 0; i < log.size(); ++i) {
        const bool ok =
            pattern[i] == 'N' ? std::isdigit(static_cast<unsigned char>(log[i])) != 0 : log[i] == pattern[i];
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

class EngineLogs : public ::testing::Test {
protected:
    void SetUp() override { program.emplace(folder.Path()); }
    TestFolder folder;
    std::optional<qrwtest::ScopedProgramFolder> program;
};

TEST_F(EngineLogs, RunLogStartsEmptyAndAppendsDatedLines)
{
    folder.Write("GameRun.log", "old text\r\n");
    // StartRunLog drops the old content and writes the first line, "GameCore Start", itself.
    StartRunLog();
    WriteRunLog("LumivaneVesion:%f", 1.0);
    const std::string log = folder.Read("GameRun.log");
    EXPECT_TRUE(Matches(log, DatedLines("     ", {"GameCore Start", "LumivaneVesion:1.000000"}))) << log;
}

TEST_F(EngineLogs, DailyLogHasSixBlanksBeforeTheTextAndCutsLongTexts)
{
    EngineLog("%s", "first");
    // Only 1,035 of the 3,000 characters reach the file, and the line still ends with CR LF.
    EngineLog("%s", std::string(3000, 'x').c_str());
    const std::string log = folder.Read(DailyLogName());
    EXPECT_TRUE(Matches(log, DatedLines("      ", {"first", std::string(1035, 'x')}))) << log.substr(0, 200);
}

TEST_F(EngineLogs, LastErrorBoxNamesWhatFailed)
{
    TakeRecordedMessageBoxes();
    ShowLastErrorBox("字体创建");
    const auto boxes = TakeRecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    // Only the beginning is compared, since the rest depends on the last error.
    EXPECT_EQ(boxes[0].text.rfind("字体创建 由于以下错误而失败: ", 0), 0u);
    EXPECT_EQ(boxes[0].caption, "错误");
    EXPECT_EQ(boxes[0].type, MB_OK | MB_ICONERROR);
}
