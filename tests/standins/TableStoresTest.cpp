// The stores of what a player owns, on a real disk: a transfer is made whole or not at all, and
// one a crash or a full disk left in its journal is settled at the next start.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "standins/gameserver/TableStores.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempFolder.h"

namespace {

using qrwtest::TempFolder;

constexpr int32_t kUser = 70011;
const std::string kBoxBefore = "70011 0 0 0 0 0\n";
const std::string kStandingBefore = "70011 5000 42 2 1 0 0 1\n";
// The saving of 1000: the box line, then the standing line.
const std::string kBoxAfter = "70011 1000 0 0 0 0\n";
const std::string kStandingAfter = "70011 4000 42 2 1 0 0 1\n";

TransferEntry Saving()
{
    TransferEntry entry;
    entry.nUserID = kUser;
    entry.account.nBalance = 1000;
    entry.standing = {4000, 42, 2, 1, 0, 0, 1};
    return entry;
}

// A crash may come before either store, between them or after both were replaced: the
// journal makes both hold the transfer at the next start, whichever did already.
TEST(TableStoresTest, ATransferLeftInTheJournalIsSettledAtTheStart)
{
    const struct {
        const char* when;
        std::string box;
        std::string standing;
    } cases[] = {
        {"before both", kBoxBefore, kStandingBefore},
        {"between them", kBoxAfter, kStandingBefore},
        {"after both", kBoxAfter, kStandingAfter},
    };
    for (const auto& c : cases) {
        TempFolder folder("stores");
        TempFolder::Write(folder.File(SAFEBOX_FILE), c.box);
        TempFolder::Write(folder.File(STANDING_FILE), c.standing);
        TempFolder::Write(folder.File(TRANSFER_JOURNAL_FILE), kBoxAfter + kStandingAfter);
        CTableStores stores(folder.Path() + "/");
        std::string error;
        ASSERT_TRUE(stores.Load(error)) << c.when << ": " << error;
        EXPECT_EQ(stores.SettledUser(), kUser) << c.when;
        EXPECT_FALSE(stores.Unsaved()) << c.when;
        EXPECT_EQ(TempFolder::Read(folder.File(SAFEBOX_FILE)), kBoxAfter) << c.when;
        EXPECT_EQ(TempFolder::Read(folder.File(STANDING_FILE)), kStandingAfter) << c.when;
        EXPECT_FALSE(std::filesystem::exists(folder.File(TRANSFER_JOURNAL_FILE))) << c.when;
        CTableStores again(folder.Path() + "/");
        ASSERT_TRUE(again.Load(error)) << error;
        EXPECT_EQ(again.SettledUser(), 0) << "settled once";
    }
}

// A journal that holds no transfer is no crash of ours: the start stops with the reason, and
// nothing is written or removed.
TEST(TableStoresTest, AJournalThatHoldsNoTransferStopsTheStart)
{
    const std::string journals[] = {
        kBoxAfter,
        kBoxAfter + "70012 4000 42 2 1 0 0 1\n",
        kBoxAfter + kStandingAfter + kStandingAfter,
        "70011 -5 0 0 0 0\n" + kStandingAfter,
    };
    for (const std::string& journal : journals) {
        TempFolder folder("stores");
        TempFolder::Write(folder.File(SAFEBOX_FILE), kBoxBefore);
        TempFolder::Write(folder.File(STANDING_FILE), kStandingBefore);
        TempFolder::Write(folder.File(TRANSFER_JOURNAL_FILE), journal);
        CTableStores stores(folder.Path() + "/");
        std::string error;
        EXPECT_FALSE(stores.Load(error)) << journal;
        EXPECT_NE(error.find("transfer.dat holds no transfer"), std::string::npos) << error;
        EXPECT_EQ(TempFolder::Read(folder.File(SAFEBOX_FILE)), kBoxBefore);
        EXPECT_EQ(TempFolder::Read(folder.File(STANDING_FILE)), kStandingBefore);
        EXPECT_EQ(TempFolder::Read(folder.File(TRANSFER_JOURNAL_FILE)), journal);
    }
}

// A store that never read its file never replaces it: it would be one built from nothing.
TEST(TableStoresTest, AStoreNeverReadIsNeverWritten)
{
    TempFolder folder("stores");
    TempFolder::Write(folder.File(SAFEBOX_FILE), kBoxBefore);
    CSafeBoxStore unread(folder.File(SAFEBOX_FILE));
    unread.Account(kUser).nBalance = 1000;
    std::string error;
    EXPECT_FALSE(unread.Save(error));
    EXPECT_NE(error.find("was never read"), std::string::npos) << error;
    EXPECT_EQ(TempFolder::Read(folder.File(SAFEBOX_FILE)), kBoxBefore);
}

// A full disk: with no room for the journal the transfer is refused and nothing changes; with
// room for the journal only, the transfer is made and kept there, the stores wait, nothing
// else is taken meanwhile, and a start after a crash settles it.
TEST(TableStoresTest, AFullDiskRefusesATransferOrKeepsItInItsJournal)
{
    qrwtest::SmallDisk disk;
    if (disk.Path().empty())
        GTEST_SKIP() << disk.Why();
    const std::string hall = disk.Path() + "/";
    TempFolder::Write(hall + SAFEBOX_FILE, kBoxBefore);
    TempFolder::Write(hall + STANDING_FILE, kStandingBefore);
    CTableStores stores(hall);
    std::string error;
    ASSERT_TRUE(stores.Load(error)) << error;

    ASSERT_TRUE(disk.Fill());
    EXPECT_FALSE(stores.CommitTransfer(Saving(), error));
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
    EXPECT_EQ(stores.Boxes().Account(kUser).nBalance, 0);
    EXPECT_EQ(stores.Standings().Find(kUser)->nSilver, 5000);
    EXPECT_FALSE(stores.Unsaved());
    EXPECT_FALSE(std::filesystem::exists(hall + TRANSFER_JOURNAL_FILE));

    disk.Free();
    ASSERT_TRUE(disk.Fill(4096)); // a page: the journal's
    ASSERT_TRUE(stores.CommitTransfer(Saving(), error)) << error;
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << "the stores wait: " << error;
    EXPECT_TRUE(stores.Unsaved());
    EXPECT_EQ(stores.Boxes().Account(kUser).nBalance, 1000);
    EXPECT_EQ(stores.Standings().Find(kUser)->nSilver, 4000);
    EXPECT_EQ(TempFolder::Read(hall + TRANSFER_JOURNAL_FILE), kBoxAfter + kStandingAfter);
    EXPECT_EQ(TempFolder::Read(hall + SAFEBOX_FILE), kBoxBefore);
    TransferEntry next = Saving();
    next.account.nBalance = 2000;
    next.standing.nSilver = 3000;
    EXPECT_FALSE(stores.CommitTransfer(next, error)) << "the next waits for the stores";
    EXPECT_EQ(stores.Boxes().Account(kUser).nBalance, 1000);

    // The program ends here, as a crash would; the next start has room again.
    disk.Free();
    CTableStores restarted(hall);
    ASSERT_TRUE(restarted.Load(error)) << error;
    EXPECT_EQ(restarted.SettledUser(), kUser);
    EXPECT_EQ(TempFolder::Read(hall + SAFEBOX_FILE), kBoxAfter);
    EXPECT_EQ(TempFolder::Read(hall + STANDING_FILE), kStandingAfter);
    EXPECT_FALSE(std::filesystem::exists(hall + TRANSFER_JOURNAL_FILE));
    // The first run, had it lived, would have written the same once the disk had room.
    ASSERT_TRUE(stores.Flush(error)) << error;
    EXPECT_FALSE(stores.Unsaved());
}

} // namespace
