#pragma once
// Sums and differences of the server's numbers, held in an int32_t without overflowing.

#include <algorithm>
#include <cstdint>

inline int32_t SaturatedAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, INT32_MIN, INT32_MAX));
}

inline int32_t SaturatedSub(int32_t a, int32_t b)
{
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} - b, INT32_MIN, INT32_MAX));
}

// One more of a count that came from the server.
inline void CountOne(int32_t& nCount) { nCount = SaturatedAdd(nCount, 1); }
