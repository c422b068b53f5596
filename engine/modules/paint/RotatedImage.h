#pragma once
// A source rotated once by the nearest rule, for sprites drawn at the same angle frame
// after frame: the pixels of its 2r x 2r square as the rotation reads them, and each row's
// span of columns that fall inside the source. Drawing it anywhere, under any clip, gives
// the pixels of rotating the source there.

#include <cstdint>
#include <vector>

struct RotatedImage {
    struct Span {
        int32_t first = 0;
        int32_t last = -1; // first > last: the row shows nothing
    };
    int32_t radius = 0;
    std::vector<uint32_t> pixels; // 2r x 2r, rows top to bottom
    std::vector<Span> spans;      // one a row

    uint64_t GetBytes() const { return pixels.size() * sizeof(uint32_t) + spans.size() * sizeof(Span); }
};
