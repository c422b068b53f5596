#pragma once
// A drawing's links as the page process sends them and the view keeps them: each link's
// address and text, and the boxes where a click opens it.

#include <cstdint>
#include <string>
#include <vector>

namespace web {

struct PageLink {
    std::string url;  // resolved against the page, UTF-8
    std::string text; // as a reader sees it, UTF-8; empty when cut
    bool bTextCut = false;
};

struct PageArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    uint32_t link = 0; // index into the links
};

struct PageLinks {
    std::vector<PageLink> links; // in document order
    std::vector<PageArea> areas;

    // The index of the link whose box holds the point (the last such box's); -1 when none does.
    int LinkAt(int x, int y) const;
};

// The body of a DRAWN message for a drawing of width x height: what does not fit the bounds
// of PageRecords.h (links, boxes, bytes) is left out, links past them last.
std::vector<uint8_t> EncodeDrawnPage(int width, int height, const PageLinks& links);

// Reads a DRAWN body; false unless it is one for a drawing of width x height whose every
// count, size, offset and index is within its bounds.
bool DecodeDrawnPage(const uint8_t* data, size_t size, int width, int height, PageLinks* links);

} // namespace web
