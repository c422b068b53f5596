/*
 * Does the small sums and scans behind levels, deposits and flag tests. The score functions reduce
 * an array to its lowest entry, turn that into a level and read the level's value from a fixed
 * table. The yes-or-no array tests stop at the first entry that settles the answer. Nothing is
 * kept between calls except the C runtime's random seed.
 */
#include "rules/CardHelpers.h"

#include <cstdlib>
#include <cstring>

#include "net/Support.h"
#include "platform/win/Clock.h"

const int32_t g_LevelThresholds[LEVEL_COUNT] = {0,    10,   30,   60,    100,   200,   400,   640,   920,   1240,
                                                2140, 4640, 7390, 10390, 13640, 20640, 35640, 51640, 68640, 86640};
const int32_t g_LevelValues[LEVEL_COUNT] = {1,  2,  3,  4,  5,  10,  12,  14,  16,  18,
                                            50, 55, 60, 65, 70, 150, 160, 170, 180, 190};

int32_t RandomBelow(int32_t n)
{
    if (n < 1)
        return 0;
    srand(static_cast<unsigned>(GetNowTime()));
    return rand() % n;
}

BOOL ElapsedTime(DWORD startTick, int32_t* seconds, int32_t* minutes, int32_t maxSeconds)
{
    if (startTick == 0) {
        *seconds = 0;
        *minutes = 0;
        return FALSE;
    }
    // Unsigned subtraction keeps the difference right when the tick count wraps past zero between
    // the two readings.
    DWORD elapsed = (GetTickCount() - startTick) / 1000;
    int32_t s = elapsed > static_cast<DWORD>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(elapsed);
    // Done before the minutes are derived, so an overlong span gives 0 in both outputs while the
    // call still returns TRUE.
    if (s > maxSeconds)
        s = 0;
    *seconds = s;
    *minutes = s / 60;
    return TRUE;
}

int32_t ScoreToLevel(int32_t score, int32_t factor)
{
    if (score < 1)
        return 0;
    // Searching from the top makes the first threshold reached the highest one. Score 150 with
    // factor 2 misses 100 * 2 = 200 at index 4 and reaches 60 * 2 = 120 at index 3, so the level
    // is 3.
    for (int32_t i = LEVEL_COUNT - 1; i >= 0; --i) {
        if (static_cast<int64_t>(score) >= static_cast<int64_t>(g_LevelThresholds[i]) * factor)
            return i;
    }
    return 0;
}

// Reads values[0] before the loop, so n must be at least 1.
static int32_t LowestOf(const int32_t* values, int32_t n)
{
    int32_t lowest = values[0];
    for (int32_t i = 1; i < n; ++i) {
        if (values[i] < lowest)
            lowest = values[i];
    }
    return lowest;
}

int32_t LevelValueOfLowest(const int32_t* scores, int32_t n, int32_t factor)
{
    return g_LevelValues[ScoreToLevel(LowestOf(scores, n), factor)];
}

int32_t DepositMultiple(const int32_t* deposits, int32_t x, int32_t n)
{
    int32_t m = LowestOf(deposits, n);
    // Keeps m / 100 at 1 or more, so the logarithm is never asked for zero.
    if (m < 100)
        m = 100;
    return static_cast<int32_t>(IntPow2(IntLog2(m / 100))) * (x / 10 + 1);
}

BOOL LookupTitle(const LevelTitleMap& titles, int32_t level, char* text)
{
    auto it = titles.find(level);
    if (it == titles.end())
        return FALSE;
    memcpy(text, it->second.szTitle, sizeof(it->second.szTitle));
    text[sizeof(it->second.szTitle) - 1] = '\0';
    return TRUE;
}

BOOL AllHaveMask(const DWORD* words, int32_t n, DWORD mask)
{
    for (int32_t i = 0; i < n; ++i) {
        if ((words[i] & mask) != mask)
            return FALSE;
    }
    return TRUE;
}

BOOL AnyHasMask(const DWORD* words, int32_t n, DWORD mask)
{
    for (int32_t i = 0; i < n; ++i) {
        if ((words[i] & mask) == mask)
            return TRUE;
    }
    return FALSE;
}

BOOL AllHaveMask2(const DWORD* words, int32_t n) { return AllHaveMask(words, n, 0x2); }
BOOL AllHaveMask4(const DWORD* words, int32_t n) { return AllHaveMask(words, n, 0x4); }
BOOL AllHaveMask4000(const DWORD* words, int32_t n) { return AllHaveMask(words, n, 0x4000); }

void FillMinusOne(int32_t* array, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        array[i] = -1;
}

int32_t SumInts(const int32_t* array, int32_t n)
{
    int32_t sum = 0;
    for (int32_t i = 0; i < n; ++i)
        sum += array[i];
    return sum;
}

BOOL ContainsCounts(const int32_t* have, const int32_t* need, int32_t n)
{
    for (int32_t i = 1; i < n; ++i) {
        if (need[i] != 0 && have[i] < need[i])
            return FALSE;
    }
    return TRUE;
}

BOOL IsValueInArray(const int32_t* array, int32_t n, int32_t value)
{
    // A negative value is never found, so -1 does not match the slots that FillMinusOne left
    // empty.
    if (value < 0)
        return FALSE;
    for (int32_t i = 0; i < n; ++i) {
        if (array[i] == value)
            return TRUE;
    }
    return FALSE;
}

BOOL AreIdsUnique(const int32_t* ids, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t j = i + 1; j < n; ++j) {
            if (ids[i] == ids[j])
                return FALSE;
        }
    }
    return TRUE;
}
