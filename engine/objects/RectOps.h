#pragma once

#include "platform/win/Types.h"

#include <algorithm>

// Rectangles are left and top inclusive, right and bottom exclusive.

inline bool RectIsEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

inline bool PointInRect(const RECT& r, LONG x, LONG y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// The common part of a and b; false (and *out untouched) when it is empty.
inline bool IntersectRects(const RECT& a, const RECT& b, RECT* out)
{
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (RectIsEmpty(r))
        return false;
    *out = r;
    return true;
}

inline bool RectsMeet(const RECT& a, const RECT& b)
{
    RECT ignored;
    return IntersectRects(a, b, &ignored);
}

inline RECT UnionRects(const RECT& a, const RECT& b)
{
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

inline bool RectsEqual(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
