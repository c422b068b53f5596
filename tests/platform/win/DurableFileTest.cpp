/*
 * Checks that replacing a file swaps its whole content, keeps its permissions and leaves no
 * temporary file behind, both on a normal folder and on a small disk that has been filled up.
 * Counting folder entries after each replacement is what reveals a leftover.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "TempFolder.h"
#include "platform/win/DurableFile.h"
#include "tests/support/SmallDisk.h"

namespace {

unsigned ModeOf(const std::string& path)
{
    // The mask drops the file type bits. A path that cannot be read gives 0, which matches none of
    // the modes expected here.
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

size_t EntriesIn(const std::string& folder)
{
    size_t entries = 0;
    // The iterator skips the dot entries, so a folder holding only the store counts as 1.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++entries;
    return entries;
}

TEST(DurableFileTest, AFileIsReplacedWholeAndKeepsItsMode)
{
    wintest::TempFolder dir;
    const std::string store = dir / "store.dat";
    std::string error;
    ASSERT_TRUE(ReplaceFileDurably(store, "11 5000\n", error)) << error;
    EXPECT_EQ(wintest::TempFolder::Read(store), "11 5000\n");
    EXPECT_EQ(ModeOf(store), 0644u);
    // A mode other than the 0644 of a new file shows that the second replacement takes it from the
    // old file.
    chmod(store.c_str(), 0600);
    ASSERT_TRUE(ReplaceFileDurably(store, "11 4000\n", error)) << error;
    EXPECT_EQ(wintest::TempFolder::Read(store), "11 4000\n");
    EXPECT_EQ(ModeOf(store), 0600u);
    EXPECT_EQ(EntriesIn(dir.Path()), 1u) << "a temporary file was left behind";

    EXPECT_FALSE(ReplaceFileDurably(dir / "missing/store.dat", "x", error));
    EXPECT_NE(error.find("missing/store.dat: No such file or directory"), std::string::npos) << error;

    ASSERT_TRUE(RemoveFileDurably(store, error)) << error;
    EXPECT_FALSE(std::filesystem::exists(store));
    EXPECT_TRUE(RemoveFileDurably(store, error)) << "a missing file is removed already: " << error;
}

TEST(DurableFileTest, AFullDiskKeepsTheOldFileAndSaysWhy)
{
    qrwtest::SmallDisk disk;
    if (disk.Path().empty())
        GTEST_SKIP() << disk.Why();
    const std::string store = disk.Path() + "/store.dat";
    std::string error;
    ASSERT_TRUE(ReplaceFileDurably(store, "11 5000\n", error)) << error;
    // The store must be written before the disk is filled, so that there is old content to keep.
    ASSERT_TRUE(disk.Fill());
    EXPECT_FALSE(ReplaceFileDurably(store, std::string(8192, '1'), error));
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
    EXPECT_EQ(wintest::TempFolder::Read(store), "11 5000\n");
    EXPECT_EQ(EntriesIn(disk.Path()), 2u) << "the temporary file stayed (the store and the filler only)";
    disk.Free();
    EXPECT_TRUE(ReplaceFileDurably(store, std::string(8192, '1'), error)) << error;
}

} // namespace
