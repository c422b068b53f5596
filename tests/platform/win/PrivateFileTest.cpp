/*
 * Runs MakePrivateFile and CreatePrivateFile on real files in a temporary folder, then reads back
 * mode and content. The first makes a file or narrows an existing one to 0600 without touching its
 * bytes; the second writes a new file and refuses a name already taken.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "TempFolder.h"
#include "platform/win/PrivateFile.h"

namespace {

// Gives 0 when stat fails, so a missing file cannot pass for one with mode 0600.
unsigned ModeOf(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

TEST(PrivateFileTest, MakingAFilePrivateKeepsWhatItHolds)
{
    wintest::TempFolder dir;
    const std::string fresh = dir / "fresh.ini";
    ASSERT_TRUE(MakePrivateFile(fresh.c_str()));
    EXPECT_EQ(ModeOf(fresh), 0600u);
    EXPECT_EQ(wintest::TempFolder::Read(fresh), "");

    const std::string open = dir / "open.ini";
    wintest::TempFolder::Write(open, "[PROXY]\n");
    // The umask decides the mode a new file gets, so the wider starting mode is set outright.
    chmod(open.c_str(), 0644);
    ASSERT_TRUE(MakePrivateFile(open.c_str()));
    EXPECT_EQ(ModeOf(open), 0600u);
    EXPECT_EQ(wintest::TempFolder::Read(open), "[PROXY]\n");

    EXPECT_FALSE(MakePrivateFile((dir / "missing/file.ini").c_str()));
}

TEST(PrivateFileTest, APrivateFileIsCreatedOnceAndWhole)
{
    wintest::TempFolder dir;
    const std::string key = dir / "key.dat";
    ASSERT_TRUE(CreatePrivateFile(key.c_str(), "0123456789abcdef", 16));
    EXPECT_EQ(ModeOf(key), 0600u);
    EXPECT_EQ(wintest::TempFolder::Read(key), "0123456789abcdef");
    // An existing file is never replaced.
    EXPECT_FALSE(CreatePrivateFile(key.c_str(), "another", 7));
    EXPECT_EQ(wintest::TempFolder::Read(key), "0123456789abcdef");
    EXPECT_FALSE(CreatePrivateFile((dir / "missing/key.dat").c_str(), "x", 1));
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++entries;
    EXPECT_EQ(entries, 1u) << "a temporary file was left behind";
}

} // namespace
