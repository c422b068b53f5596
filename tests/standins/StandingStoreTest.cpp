#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "standins/room/StandingStore.h"
#include "tests/support/TempFolder.h"

namespace {

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(StandingStoreTest, WhatIsSavedLoadsBackAndAMissingFileHoldsNobody)
{
    qrwtest::TempFolder folder("standings");
    const std::string path = folder.File(STANDING_FILE);
    std::string error;
    CStandingStore missing(path);
    EXPECT_TRUE(missing.Load(error)) << error;
    EXPECT_EQ(missing.Find(11), nullptr);

    CStandingStore store(path);
    ASSERT_TRUE(store.Load(error)) << error;
    store.Standing(11) = {4808, -6, 2, 3, 1, 4, 8};
    store.Standing(INT32_MAX) = {INT32_MAX, INT32_MIN, 0, 0, 0, 0, INT32_MAX};
    store.Standing(21) = {};
    ASSERT_TRUE(store.Save(error)) << error;

    CStandingStore read(path);
    ASSERT_TRUE(read.Load(error)) << error;
    for (const int32_t uid : {11, 21, INT32_MAX}) {
        const UserStanding* pRead = read.Find(uid);
        ASSERT_NE(pRead, nullptr) << uid;
        const UserStanding& saved = *store.Find(uid);
        EXPECT_EQ(
            std::tie(pRead->nSilver, pRead->nScore, pRead->nLevel, pRead->nWins, pRead->nLosses, pRead->nDraws,
                     pRead->nBouts),
            std::tie(saved.nSilver, saved.nScore, saved.nLevel, saved.nWins, saved.nLosses, saved.nDraws, saved.nBouts))
            << uid;
    }
    EXPECT_EQ(read.Find(12), nullptr);
    // A store that never read the file never replaces it: it would be one built from nothing.
    CStandingStore unread(path);
    unread.Standing(12) = {1, 2, 3, 4, 5, 6, 7};
    EXPECT_FALSE(unread.Save(error));
    EXPECT_NE(error.find("was never read"), std::string::npos) << error;
    ASSERT_TRUE(read.Load(error)) << error;
    EXPECT_NE(read.Find(11), nullptr);
    EXPECT_EQ(read.Find(12), nullptr);
    // Replaced whole, with no temporary file left beside it.
    read.Standing(12) = {1, 2, 3, 4, 5, 6, 7};
    ASSERT_TRUE(read.Save(error)) << error;
    CStandingStore again(path);
    ASSERT_TRUE(again.Load(error)) << error;
    ASSERT_NE(again.Find(12), nullptr);
    EXPECT_EQ(again.Find(12)->nBouts, 7);
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        ++entries;
    EXPECT_EQ(entries, 1u);
}

// Each file is refused whole: the store then holds nobody (its good first line neither), so the
// lobby tells room.ini's values.
TEST(StandingStoreTest, AFileWithABadLineIsRefusedWhole)
{
    const std::string good = "11 4808 -6 2 3 1 4 8\n";
    const struct {
        const char* name;
        std::string line;
    } cases[] = {
        {"too few fields", "12 5000 0 0 0 0 0\n"},
        {"too many fields", "12 5000 0 0 0 0 0 0 0\n"},
        {"a word", "12 5000 zero 0 0 0 0 0\n"},
        {"a trailing letter", "12 5000 0 0 0 0 0 7x\n"},
        {"a plus sign", "12 +5000 0 0 0 0 0 0\n"},
        {"a sign alone", "12 5000 - 0 0 0 0 0\n"},
        {"a fraction", "12 5000 0.5 0 0 0 0 0\n"},
        {"a user id of 0", "0 5000 0 0 0 0 0 0\n"},
        {"a negative user id", "-12 5000 0 0 0 0 0 0\n"},
        {"negative silver", "12 -1 0 0 0 0 0 0\n"},
        {"a negative level", "12 5000 0 -1 0 0 0 0\n"},
        {"negative wins", "12 5000 0 0 -1 0 0 0\n"},
        {"negative losses", "12 5000 0 0 0 -1 0 0\n"},
        {"negative draws", "12 5000 0 0 0 0 -1 0\n"},
        {"negative bouts", "12 5000 0 0 0 0 0 -1\n"},
        {"silver beyond 32 bits", "12 2147483648 0 0 0 0 0 0\n"},
        {"a score below 32 bits", "12 5000 -2147483649 0 0 0 0 0\n"},
        {"a long run of digits", "12 5000 000000000000000000001 0 0 0 0 0\n"},
        {"a NUL byte in a field", std::string("12 5000 0 0 0 0 0 0\0x\n", 22)},
        {"a user twice", good},
    };
    qrwtest::TempFolder folder("standings");
    const std::string path = folder.File(STANDING_FILE);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(path, good + "\n" + c.line);
        CStandingStore store(path);
        std::string error;
        EXPECT_FALSE(store.Load(error));
        EXPECT_NE(error.find("line 3 is not a standing"), std::string::npos) << error;
        EXPECT_EQ(store.Find(11), nullptr);
    }
}

TEST(StandingStoreTest, NoRegularFileAndAnOversizedOneAreRefusedUnwaited)
{
    qrwtest::TempFolder folder("standings");
    const std::string path = folder.File(STANDING_FILE);
    std::string error;
    // A FIFO without a writer is not waited on.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    CStandingStore fifo(path);
    EXPECT_FALSE(fifo.Load(error));
    EXPECT_NE(error.find("regular file"), std::string::npos) << error;
    std::remove(path.c_str());

    std::string big;
    while (big.size() <= 64 * 1024)
        big += "11 4808 -6 2 3 1 4 8\n";
    Write(path, big);
    CStandingStore oversized(path);
    EXPECT_FALSE(oversized.Load(error));
    EXPECT_NE(error.find("holds over"), std::string::npos) << error;
    EXPECT_EQ(oversized.Find(11), nullptr);
}

} // namespace
