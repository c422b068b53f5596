/*
 * Runs the file helpers against a real folder on disk. The fixture makes a temporary folder the
 * program folder, so module-relative paths and log files land there, and the tests compare what
 * the helpers return with what the folder holds. Failures show as null, false or 0, as a log line
 * or as a recorded message box.
 */
#include "engine/util/EngineFiles.h"

#include "engine/util/EngineLog.h"
#include "platform/win/MessageBox.h"
#include "tests/engine/util/TestFolder.h"
#include "tests/support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>

class EngineFiles : public ::testing::Test {
protected:
    void SetUp() override { program.emplace(folder.Path()); }
    // Members are destroyed in reverse order, so the program folder setting ends before the folder
    // itself goes.
    TestFolder folder;
    std::optional<qrwtest::ScopedProgramFolder> program;
};

TEST_F(EngineFiles, TheModuleFolderFollowsTheProgramFolder)
{
    EXPECT_EQ(std::string(GetModuleFolder()), folder.Path());
    EXPECT_EQ(std::string(MakeModulePath("a.txt")), folder.Path("a.txt"));
    // Ending the setting must show in the next call, so the module folder cannot be remembered
    // from the first one.
    program.reset();
    EXPECT_NE(std::string(GetModuleFolder()), folder.Path());
}

TEST_F(EngineFiles, ReadsWholeFilesWithATerminatingZero)
{
    folder.Write("empty.bin", "");
    folder.Write("five.txt", "hello");
    // A stale value proves that an empty file sets the size too.
    DWORD size = 99;
    std::unique_ptr<BYTE[]> empty = ReadWholeFile(folder.Path("empty.bin").c_str(), &size);
    ASSERT_TRUE(empty);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(empty[0], 0);

    std::unique_ptr<BYTE[]> five = ReadWholeFile(folder.Path("five.txt").c_str(), &size);
    ASSERT_TRUE(five);
    EXPECT_EQ(size, 5u);
    // Six bytes are compared, one more than the size, to include the terminating zero.
    EXPECT_EQ(std::memcmp(five.get(), "hello", 6), 0);
}

TEST_F(EngineFiles, ReadFailuresGiveNullAndALogLine)
{
    DWORD size = 7;
    EXPECT_FALSE(ReadWholeFile("", &size));
    EXPECT_FALSE(ReadWholeFile(folder.Path("missing.bin").c_str(), &size));
    EXPECT_EQ(size, 0u);
    std::string log;
    // The log's name varies with the day, so the files whose names begin with Game are all read.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        if (entry.path().filename().string().rfind("Game", 0) == 0)
            log += folder.Read(entry.path().filename().string());
    EXPECT_NE(log.find("missing.bin 打开失败!"), std::string::npos) << log;
}

TEST_F(EngineFiles, WritesWholeFilesAndReportsAnEmptyWriteAsFailure)
{
    const std::string path = folder.Path("out.bin");
    EXPECT_EQ(WriteWholeFile(path.c_str(), "abc", 3), 1);
    EXPECT_EQ(folder.Read("out.bin"), "abc");
    // Writing zero bytes still empties the file, yet returns 0 just like a path that cannot be
    // opened.
    EXPECT_EQ(WriteWholeFile(path.c_str(), "abc", 0), 0);
    EXPECT_TRUE(folder.Exists("out.bin"));
    EXPECT_EQ(folder.Read("out.bin"), "");
    EXPECT_EQ(WriteWholeFile(folder.Path("no/such/dir/x.bin").c_str(), "abc", 3), 0);
}

TEST_F(EngineFiles, ModulePathsShareOneBuffer)
{
    const char* first = MakeModulePath("a.ini");
    const char* second = MakeModulePath("skins\\b.pqr");
    // The second call overwrites the first result, so a caller must copy a path before asking for
    // another.
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::string(first), folder.Path() + "skins\\b.pqr");
    EXPECT_STREQ(GetModuleFolder(), folder.Path().c_str());
    folder.Write("here.txt", "x");
    EXPECT_TRUE(ModuleFileExists("here.txt"));
    EXPECT_FALSE(ModuleFileExists("gone.txt"));
}

TEST_F(EngineFiles, BuildDirectoryTestsAndMakesEveryLevel)
{
    // The doubled separator collapses: the levels are x and x\y.
    const std::string path = folder.Path() + "x\\\\y\\";
    EXPECT_FALSE(BuildDirectory(path, FALSE));
    EXPECT_FALSE(folder.Exists("x"));
    EXPECT_TRUE(BuildDirectory(path, TRUE));
    EXPECT_TRUE(folder.Exists("x/y"));
    EXPECT_TRUE(BuildDirectory(path, FALSE));
    EXPECT_TRUE(BuildDirectory(folder.Path() + "x/y/z", TRUE));
    EXPECT_TRUE(folder.Exists("x/y/z"));
}

TEST_F(EngineFiles, BuildDirectoryShowsTheLevelItCannotMake)
{
    folder.Write("file", "x");
    TakeRecordedMessageBoxes();
    // The level "file" exists as a plain file and raises no box; only making "sub" beneath it
    // fails, hence one box.
    EXPECT_FALSE(BuildDirectory(folder.Path() + "file\\sub", TRUE));
    const auto boxes = TakeRecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    // The levels are written with backslashes.
    std::string level = folder.Path() + "file\\sub";
    std::replace(level.begin(), level.end(), '/', '\\');
    EXPECT_EQ(boxes[0].text, "Build   Directory" + level + "   Fail!");
}
