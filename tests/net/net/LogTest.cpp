/*
 * Runs the logger end to end: an entry goes in through LogPrintf and is checked by reading the
 * daily file back from the program folder. The stem and flags given to LogInit are state of the
 * whole process, so the fixture gives each test a random stem and calls LogExit afterwards.
 * Expected sizes are sums of a 22-character date prefix, the text and, where the flags ask for it,
 * a two-byte line end.
 */
#include "net/Log.h"
#include "net/Support.h"

#include "platform/win/Path.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// A log stem of its own for each test, and the daily file it writes in the program folder.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // MakeRandomId fills only an empty buffer, so the array has to start as an empty string.
        char szId[32] = "";
        ASSERT_TRUE(MakeRandomId(szId));
        m_strName = std::string("NetLogTest") + szId;
    }
    void TearDown() override
    {
        LogExit();
        std::filesystem::remove(FilePath(m_strName));
    }

    static std::string FilePath(const std::string& strName)
    {
        // The local date is taken anew at each call, so the path fits only entries written on the
        // same day.
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char szDate[16];
        std::strftime(szDate, sizeof(szDate), "%Y%m%d", &local);
        std::string strPosix;
        MapPath((GetProgramFolder() + strName + szDate + ".log").c_str(), strPosix);
        return strPosix;
    }
    static std::string ReadFile(const std::string& strPath)
    {
        // Binary mode keeps the '\r' that the tests count. A file that can't be opened gives an
        // empty string.
        std::ifstream file(strPath, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    std::string Contents() const { return ReadFile(FilePath(m_strName)); }

    std::string m_strName;
};

// "yyyy/mm/dd  hh:mm:ss  " before the text.
void ExpectDatePrefix(const std::string& strLine)
{
    // A failed ASSERT leaves only this helper, not the calling test; it keeps substr below from
    // throwing on a short line.
    ASSERT_GE(strLine.size(), 22u);
    EXPECT_EQ(strLine.substr(4, 1) + strLine.substr(7, 1) + strLine.substr(10, 2), "//  ") << strLine;
    EXPECT_EQ(strLine.substr(14, 1) + strLine.substr(17, 1) + strLine.substr(20, 2), "::  ") << strLine;
}

} // namespace

TEST_F(LogTest, WritesDatedCrLfLinesIntoTheDailyFile)
{
    LogInit(m_strName.c_str(), 0xA001D); // the client's flag word: of it only 0x8 and 0x80000 act
    LogPrintf("seat %d: %s", 3, "ready");
    LogPrintf("second");
    std::string text = Contents();
    ASSERT_EQ(text.size(), 22u + 13 + 2 + 22 + 6 + 2) << text;
    ExpectDatePrefix(text);
    // The first entry takes 22 + 13 + 2 = 37 bytes, so the second starts at 37 and its text at 37
    // + 22 = 59.
    EXPECT_EQ(text.substr(22, 15), "seat 3: ready\r\n");
    ExpectDatePrefix(text.substr(37));
    EXPECT_EQ(text.substr(59), "second\r\n");
}

TEST_F(LogTest, FlagsDecideLineEndsAndWriting)
{
    LogInit(m_strName.c_str(), LOG_FLAG_FILE);
    LogPrintf("a");
    LogPrintf("b");
    EXPECT_EQ(Contents().size(), 2u * 23); // no line ends: the entries run together

    // Without this the entries above would still make the file exist.
    std::filesystem::remove(FilePath(m_strName));
    LogInit(nullptr, LOG_FLAG_CRLF); // no file bit: formatted and dropped
    LogPrintf("nothing");
    EXPECT_FALSE(std::filesystem::exists(FilePath(m_strName)));
}

TEST_F(LogTest, LongTextIsCut)
{
    LogInit(m_strName.c_str(), LOG_DEFAULT_FLAGS);
    std::string long5000(5000, 'x');
    LogPrintf("%s", long5000.c_str());
    std::string text = Contents();
    EXPECT_EQ(text.size(), 22u + LOG_MAX_TEXT + 2);
}

TEST_F(LogTest, EntriesOutsideInitAndExitAreDropped)
{
    LogPrintf("before init %d", 1);
    LogInit(m_strName.c_str(), LOG_DEFAULT_FLAGS);
    LogPrintf("inside");
    LogExit();
    LogPrintf("after exit");
    LogExit(); // twice is harmless
    std::string text = Contents();
    // Comparing up to the end of the file also proves that neither outer entry was written.
    EXPECT_EQ(text.substr(22), "inside\r\n");
}

TEST_F(LogTest, NullNameAndZeroFlagsKeepTheDefaults)
{
    // In a fresh process of this test alone: other tests of this process changed the state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style runs the test again in a new process, SetUp included, so the token is
    // the child's own and doesn't match entries of earlier runs.
    std::string strToken = m_strName;
    EXPECT_EXIT(
        {
            LogInit(nullptr, 0);
            LogPrintf("%s", strToken.c_str());
            bool bFound = ReadFile(FilePath("QRWLog")).find(strToken + "\r\n") != std::string::npos;
            std::exit(bFound ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(LogTest, ConcurrentEntriesNeverInterleave)
{
    LogInit(m_strName.c_str(), LOG_DEFAULT_FLAGS);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 100; ++i)
                LogPrintf("thread %d entry %03d %s", t, i, std::string(50, char('a' + t)).c_str());
        });
    for (std::thread& thread : threads)
        thread.join();

    std::istringstream lines(Contents());
    std::string strLine;
    int nLines = 0;
    while (std::getline(lines, strLine)) {
        ++nLines;
        ASSERT_EQ(strLine.size(), 22u + 19 + 50 + 1) << strLine; // with its '\r'
        // The thread's digit follows "thread " at index 7 of the text: '2' calls for fifty 'c', so
        // a mixed line shows.
        char c = strLine[22 + 7];
        EXPECT_EQ(strLine.substr(22 + 19, 50), std::string(50, char('a' + (c - '0'))));
    }
    EXPECT_EQ(nLines, 400);
}
