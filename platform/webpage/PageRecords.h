#pragma once
// The records between the web view and its page's own process, on the socket that is the
// page process's descriptor 3. Each message is a head and as many body bytes as it says; a
// drawing's pixels travel in a memory file the view makes, sealed at its size and passed
// with the message that asks for the drawing. Both ends read every record as outside input.
//
//   view -> page: OPEN (then the page's fetches), DRAW; RESOURCE answers a FETCH
//   page -> view: FETCH (while a page is opened), DRAWN (the answer to OPEN and DRAW)

#include <cstddef>
#include <cstdint>

namespace web {

// What the kernel holds a page's process to, and how long the view lets one of its steps
// (opening or drawing, its fetches not counted) take in all.
constexpr uint64_t PAGE_MAX_ADDRESS_SPACE = 512ull * 1024 * 1024;
constexpr unsigned PAGE_MAX_CPU_SECONDS = 4;
constexpr long PAGE_MAX_STEP_MS = 10000;

// What one page may hold: style sheets (linked or imported, each address once), images
// (each address once) and their decoded pixels, elements and their nesting (tables count
// on their own: each nested table multiplies the layout's work).
constexpr int PAGE_MAX_STYLES = 16;
constexpr int PAGE_MAX_IMAGES = 64;
constexpr size_t PAGE_MAX_IMAGE_BYTES = 32 * 1024 * 1024;
constexpr int PAGE_MAX_ELEMENTS = 10000;
constexpr int PAGE_MAX_DEPTH = 128;
constexpr int PAGE_MAX_TABLE_DEPTH = 8;

// The bytes of a page, a style sheet and an image; the longest address.
constexpr size_t PAGE_CAP = 2 * 1024 * 1024;
constexpr size_t STYLE_CAP = 512 * 1024;
constexpr size_t IMAGE_CAP = 4 * 1024 * 1024;
constexpr size_t PAGE_MAX_URL = 4096;

// A drawing's links: how many, their boxes, and the bytes of their addresses and texts
// together; a link's text longer than PAGE_MAX_LINK_TEXT is not sent (it matches no text).
constexpr uint32_t PAGE_MAX_LINKS = 4096;
constexpr uint32_t PAGE_MAX_AREAS = 16384;
constexpr uint32_t PAGE_MAX_LINK_BYTES = 1024 * 1024;
constexpr uint32_t PAGE_MAX_LINK_TEXT = 256;
// The largest view drawn, a side.
constexpr int PAGE_MAX_SIDE = 8192;

enum : uint32_t {
    PAGE_MSG_OPEN = 1,     // PageOpenRecord, the address, the page's bytes; a memory file
    PAGE_MSG_DRAW = 2,     // PageDrawRecord; a memory file
    PAGE_MSG_RESOURCE = 3, // PageResourceRecord, the bytes
    PAGE_MSG_FETCH = 4,    // PageFetchRecord, the address
    PAGE_MSG_DRAWN = 5,    // PageDrawnRecord, its links (PageLinks.h)
};

enum : uint32_t {
    PAGE_FETCH_STYLE = 1,
    PAGE_FETCH_IMAGE = 2,
};

struct PageMessageHead {
    uint32_t dwKind;
    uint32_t dwSize; // body bytes that follow
};
static_assert(sizeof(PageMessageHead) == 8);

// The page at the address (UTF-8), laid out and drawn at the size. A view of no pixels
// passes no memory file; its page is laid out all the same for its links.
struct PageOpenRecord {
    int32_t nWidth;
    int32_t nHeight;
    uint32_t dwUrlSize;
    uint32_t dwPageSize;
};
static_assert(sizeof(PageOpenRecord) == 16);
static_assert(offsetof(PageOpenRecord, dwUrlSize) == 8);

// The open page laid out again at the size and drawn.
struct PageDrawRecord {
    int32_t nWidth;
    int32_t nHeight;
};
static_assert(sizeof(PageDrawRecord) == 8);

// A style sheet or an image the page asks for, by its resolved address (UTF-8).
struct PageFetchRecord {
    uint32_t dwKind; // PAGE_FETCH_STYLE or PAGE_FETCH_IMAGE
    uint32_t dwUrlSize;
};
static_assert(sizeof(PageFetchRecord) == 8);

struct PageResourceRecord {
    uint32_t bFound; // 0: nothing (refused, failed or past a bound); no bytes follow
    uint32_t dwSize;
};
static_assert(sizeof(PageResourceRecord) == 8);

// The drawing is in the memory file; its links follow: the link records, the area records,
// then the bytes their offsets point into.
struct PageDrawnRecord {
    int32_t nWidth;
    int32_t nHeight;
    uint32_t dwLinks;
    uint32_t dwAreas;
    uint32_t dwTextBytes;
    uint32_t dwReserved; // 0
};
static_assert(sizeof(PageDrawnRecord) == 24);
static_assert(offsetof(PageDrawnRecord, dwLinks) == 8 && offsetof(PageDrawnRecord, dwTextBytes) == 16);

// A link of the page (a or area with href), in document order. Offsets are into the bytes.
struct PageLinkRecord {
    uint32_t dwUrlOffset;
    uint32_t dwUrlSize; // 1 to PAGE_MAX_URL: the address resolved against the page (UTF-8)
    uint32_t dwTextOffset;
    uint32_t dwTextSize; // the text a reader sees (UTF-8), white space runs made one space
    uint32_t dwFlags;    // PAGE_LINK_TEXT_CUT
};
static_assert(sizeof(PageLinkRecord) == 20);
constexpr uint32_t PAGE_LINK_TEXT_CUT = 1; // the text was longer than PAGE_MAX_LINK_TEXT

// A box of the drawing where a click opens the link, in view pixels.
struct PageAreaRecord {
    int32_t nX;
    int32_t nY;
    int32_t nWidth;
    int32_t nHeight;
    uint32_t dwLink; // index of its link
};
static_assert(sizeof(PageAreaRecord) == 20);

// The most body bytes a message of the kind may have; 0 for a kind there is not.
constexpr size_t PageMessageLimit(uint32_t dwKind)
{
    switch (dwKind) {
    case PAGE_MSG_OPEN:
        return sizeof(PageOpenRecord) + PAGE_MAX_URL + PAGE_CAP;
    case PAGE_MSG_DRAW:
        return sizeof(PageDrawRecord);
    case PAGE_MSG_RESOURCE:
        return sizeof(PageResourceRecord) + IMAGE_CAP;
    case PAGE_MSG_FETCH:
        return sizeof(PageFetchRecord) + PAGE_MAX_URL;
    case PAGE_MSG_DRAWN:
        return sizeof(PageDrawnRecord) + size_t{PAGE_MAX_LINKS} * sizeof(PageLinkRecord) +
               size_t{PAGE_MAX_AREAS} * sizeof(PageAreaRecord) + PAGE_MAX_LINK_BYTES;
    default:
        return 0;
    }
}

} // namespace web
