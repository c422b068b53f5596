#pragma once
// Stateless helpers shared by the table model, the card layer and the game:
// bounded random numbers, elapsed time, levels, deposit units, level titles,
// flag-mask tests and small array operations. Arrays are signed 32-bit words
// with an explicit length; the helpers read exactly that many entries.

#include <cstdint>
#include <map>

#include "platform/win/Types.h"

constexpr int32_t LEVEL_COUNT = 20;
extern const int32_t g_LevelThresholds[LEVEL_COUNT]; // score for level i, times the level factor
extern const int32_t g_LevelValues[LEVEL_COUNT];     // base score a table of level i plays for

// One level title: the level word, then a NUL-terminated text.
struct LevelTitle {
    int32_t nLevel;
    char szTitle[32];
};
static_assert(sizeof(LevelTitle) == 36);

using LevelTitleMap = std::map<int32_t, LevelTitle>;

// 0..n-1; reseeds the process-wide generator with the current second. 0 when n < 1.
int32_t RandomBelow(int32_t n);
// Whole seconds since startTick (0 when above maxSeconds) and minutes; FALSE when startTick is 0.
BOOL ElapsedTime(DWORD startTick, int32_t* seconds, int32_t* minutes, int32_t maxSeconds);
int32_t ScoreToLevel(int32_t score, int32_t factor);
int32_t LevelValueOfLowest(const int32_t* scores, int32_t n, int32_t factor);
int32_t DepositMultiple(const int32_t* deposits, int32_t x, int32_t n);
// Copies the level's text into text (32 bytes) when the map holds the level.
BOOL LookupTitle(const LevelTitleMap& titles, int32_t level, char* text);

BOOL AllHaveMask(const DWORD* words, int32_t n, DWORD mask);
BOOL AnyHasMask(const DWORD* words, int32_t n, DWORD mask);
BOOL AllHaveMask2(const DWORD* words, int32_t n);
BOOL AllHaveMask4(const DWORD* words, int32_t n);
BOOL AllHaveMask4000(const DWORD* words, int32_t n);

void FillMinusOne(int32_t* array, int32_t n);
int32_t SumInts(const int32_t* array, int32_t n);
// need[i] is 0 or have[i] >= need[i] for every i from 1 to n-1.
BOOL ContainsCounts(const int32_t* have, const int32_t* need, int32_t n);
BOOL IsValueInArray(const int32_t* array, int32_t n, int32_t value);
BOOL AreIdsUnique(const int32_t* ids, int32_t n);
