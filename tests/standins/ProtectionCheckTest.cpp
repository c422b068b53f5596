/*
 * Checks that the keypad and the server agree on the protection answer, and that repeated wrong
 * answers lock a user. Fixed sums pin the arithmetic first, then answers computed by the keypad
 * dialog's function go through the server's check. The lock takes its time as a millisecond
 * argument, so no test waits.
 */
#include <gtest/gtest.h>

#include "framework/panels/NumKeyPadDlg.h"
#include "standins/gameserver/ProtectionCheck.h"

namespace {

TEST(ProtectionCheckTest, TheAnswerSumsTheGroupsAndTheMix)
{
    // A mix adds its quotient and remainder by 10000: 56781234 gives 5678 + 1234, so the
    // third-last row expects 13824.
    struct Case {
        const char* password;
        int32_t nMix;
        int32_t nAnswer;
        bool bMatch;
    } cases[] = {
        {"12345678", 0, 1234 + 5678, true},
        {"123456789", 0, 1234 + 5678 + 9, true},                  // the last group keeps one digit
        {"1234567890123456", 0, 1234 + 5678 + 9012 + 3456, true}, // four groups
        {"00120034", 0, 12 + 34, true},                           // leading zeros count for nothing
        {"12345678", 56781234, 1234 + 5678 + 5678 + 1234, true},
        {"12345678", -56781234, 1234 + 5678 - 5678 - 1234, true}, // signed division toward zero
        {"12345678", 56781234, 1234 + 5678, false},
        {"12345678", 0, 1234 + 5678 + 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProtectionAnswerMatches(c.password, c.nMix, c.nAnswer), c.bMatch) << c.password << " " << c.nMix;
}

TEST(ProtectionCheckTest, TheKeypadsAnswerIsWhatTheServerChecks)
{
    // 9999 and 10000 sit on either side of the four-digit split; INT32_MIN has no positive
    // counterpart.
    for (const char* password : {"12345678", "123456789", "1234567890123456", "00000000", "99999999999999"})
        for (const int32_t nMix : {0, 1, 9999, 10000, 99999999, -12345678, INT32_MAX, INT32_MIN})
            EXPECT_TRUE(ProtectionAnswerMatches(password, nMix, ComputeProtectionAnswer(password, nMix)))
                << password << " " << nMix;
}

TEST(ProtectionCheckTest, FiveWrongAnswersWithinTheWindowLockForTheLockTime)
{
    CProtectionLock lock(5, 60, 10);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(lock.NoteWrong(7, i * 1000ull));
    EXPECT_FALSE(lock.IsLocked(7, 4000));
    // The fifth wrong answer, at 5000 ms, starts the ten-second lock, which therefore ends at
    // exactly 15000.
    EXPECT_TRUE(lock.NoteWrong(7, 5000));
    EXPECT_TRUE(lock.IsLocked(7, 14999));
    EXPECT_FALSE(lock.IsLocked(8, 6000)) << "another user is not locked";
    EXPECT_FALSE(lock.IsLocked(7, 15000)) << "the lock ends";

    // Wrong answers further apart than the window do not add up.
    CProtectionLock slow(5, 60, 10);
    // At 20-second spacing a 60-second window never holds five answers.
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(slow.NoteWrong(7, i * 20000ull));
}

} // namespace
