#pragma once

#include <cmath>
#include <cstdint>

// Arithmetic shared by the widgets whose sizes and positions come from divisions that can
// have no finite result (an empty track or bar, a page as large as the range).

// v cut to [lo, hi]; a value that is not a number gives `ifNaN`. Infinities clamp like any
// other value.
inline double ClampOrDefault(double v, double lo, double hi, double ifNaN)
{
    if (std::isnan(v))
        return ifNaN;
    if (v < lo)
        return lo;
    if (v > hi)
        return hi;
    return v;
}

// The whole part of v as an int32_t: not-a-number gives 0, values beyond the type saturate.
inline int32_t WholePart(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}
