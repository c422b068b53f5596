#pragma once

#include "platform/win/Types.h"

#include <vector>

// The dirty rectangles of the next frame, in scene coordinates, merged on insertion.
class DirtyRectList {
public:
    // Drops a rectangle that misses the view; the first one is stored cut to the view.
    // Otherwise the first stored rectangle that it covers is replaced by it, one that
    // covers it absorbs it, one with the same left and right or the same top and bottom
    // becomes the union of both; only one stored rectangle changes per call. When none
    // matches, it is appended unchanged.
    void Add(const RECT& rect, const RECT& view);
    void Clear() { m_rects.clear(); }
    bool Empty() const { return m_rects.empty(); }
    const std::vector<RECT>& Rects() const { return m_rects; }

private:
    std::vector<RECT> m_rects;
};
