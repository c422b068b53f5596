// The server records are copied byte for byte by the card table: every field it
// reads must sit at its fixed offset.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>

#include "rules/TableInfo.h"

namespace {

// The game-start record, the first 424 bytes of the table info.
static_assert(offsetof(GameStartRecord, nBoutNO) == 32);
// Offsets are in bytes. These are checked by the compiler, so a field inserted, removed or resized
// before one of them stops the build, not a running test.
static_assert(offsetof(GameStartRecord, nBaseDeposit) == 36);
static_assert(offsetof(GameStartRecord, nBaseScore) == 40);
static_assert(offsetof(GameStartRecord, nWord12) == 48);
static_assert(offsetof(GameStartRecord, nFirstChair) == 52);
static_assert(offsetof(GameStartRecord, nCurrentChair) == 56);
static_assert(offsetof(GameStartRecord, dwStatus) == 60);
static_assert(offsetof(GameStartRecord, nThrowWait) == 64);
static_assert(offsetof(GameStartRecord, nWord17) == 68);
static_assert(offsetof(GameStartRecord, nWord18) == 72);
// Word 19, the one just before the run of -1 words that the reset test checks from word 20 on.
static_assert(offsetof(GameStartRecord, nHandCount) == 19 * 4);
static_assert(offsetof(GameStartRecord, nChairCards) == 336);
static_assert(offsetof(GameStartRecord, nMingAnWait) == 360);
static_assert(offsetof(GameStartRecord, nAllyChair) == 372);
static_assert(offsetof(GameStartRecord, nSpecialCard) == 376);
static_assert(offsetof(GameStartRecord, nChairRole) == 380);
static_assert(offsetof(GameStartRecord, nMultiple) == 404);
static_assert(offsetof(GameStartRecord, nElapsed) == 408);

static_assert(offsetof(TableInfo, nLevelRank) == 704);
static_assert(offsetof(TableInfo, nReserved8724) == 8724);
static_assert(offsetof(TableInfo, nReserved8920) == 8920);
static_assert(offsetof(CardRecord, nState) == 16 && offsetof(CardRecord, nThrowCount) == 28);
static_assert(offsetof(ChairTimes, nHandCount) == 12 && offsetof(ChairTimes, nGivenUpThrows) == 16);

// The game result (776 words).
static_assert(offsetof(VkBrGameResult, Base.nScoreDiffs) == 40 * 4);
// Eight words after nScoreDiffs, one for each of the eight chair slots, though five chairs are in
// use.
static_assert(offsetof(VkBrGameResult, Base.nDepositDiffs) == 48 * 4);
static_assert(offsetof(VkBrGameResult, nChairCards) == 113 * 4);
static_assert(offsetof(VkBrGameResult, nNextStepWait) == 438 * 4);
static_assert(offsetof(VkBrGameResult, nMenFlag) == 441 * 4);
static_assert(offsetof(VkBrGameResult, nEndFlag) == 451 * 4);

// The throw record and the combination inside it.
static_assert(offsetof(CardUnite, nCardCount) == 12 && offsetof(CardUnite, nCardIDs) == 16);
static_assert(offsetof(CardsThrow, nNextChair) == 20);
static_assert(offsetof(CardsThrow, nPlace) == 24);
static_assert(offsetof(CardsThrow, nNextSeconds) == 28);
static_assert(offsetof(CardsThrow, nAutoCount) == 44);
// Unite starts at byte 48, right after nAutoCount: its card IDs lie 16 bytes in, and 48 + 16 = 64.
static_assert(offsetof(CardsThrow, Unite.nCardIDs) == 64);
static_assert(offsetof(UniteDetails, nUniteCount) == 1360);

// The pass record: chair before table number.
static_assert(offsetof(CardsPass, nChairNO) == 8 && offsetof(CardsPass, nTableNO) == 12);
static_assert(offsetof(CardsPass, bNewTrick) == 20 && offsetof(CardsPass, nTrickWinner) == 24);

TEST(RecordLayout, ResetTableInfoDefaults)
{
    auto info = std::make_unique<TableInfo>();
    // Filled with a pattern first, so a field that ResetTableInfo does not write shows up as
    // 0x5A5A5A5A and not as a zero that happens to fit.
    memset(info.get(), 0x5A, sizeof(TableInfo));
    ResetTableInfo(info.get());
    const auto* words = reinterpret_cast<const int32_t*>(info.get());
    EXPECT_EQ(words[424 / 4], -1); // last thrower
    // Word 93 is byte 372, the offset asserted for nAllyChair.
    EXPECT_EQ(words[93], -1);      // ally chair
    EXPECT_EQ(words[704 / 4], 1);  // level rank
    // Words 20 to 83 are bytes 80 to 335, ending just before nChairCards at 336.
    for (int32_t w = 20; w <= 83; ++w)
        EXPECT_EQ(words[w], -1) << w;
    for (int32_t c = 0; c < 5; ++c) {
        // One block of 36 bytes, nine words, per chair from byte 8740. The second word of each
        // must be 20: word 2186 for chair 0, word 2222 for chair 4.
        EXPECT_EQ(words[(8740 + 36 * c) / 4 + 1], 20) << c;
        // Five words from byte 8704, which end where nReserved8724 begins.
        EXPECT_EQ(words[8704 / 4 + c], 0) << c;
    }
    EXPECT_EQ(words[428 / 4], 0); // the last combination is empty
    // The division rounds down to word 2233, bytes 8932 to 8935, so byte 8935 is the last of the
    // four checked.
    EXPECT_EQ(words[8935 / 4], 0);
}

} // namespace
