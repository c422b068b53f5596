#pragma once
// Hand-built image records for the paint tests; each owns its buffers (malloc), freed by
// FreeImageRecord.

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/modules/paint/ImageRecord.h"
#include "engine/modules/paint/ImageRef.h"
#include "engine/modules/paint/PendingDecode.h"
#include "tests/support/BoundedWait.h"

inline uint8_t* CopyToHeap(const std::vector<uint8_t>& bytes)
{
    auto* p = static_cast<uint8_t*>(std::malloc(bytes.empty() ? 1 : bytes.size()));
    if (!bytes.empty())
        std::memcpy(p, bytes.data(), bytes.size());
    return p;
}

// A true-colour record of w x h x frames pixels given as 0xAARRGGBB values.
inline ImageRecord TrueColorImage(uint16_t w, uint16_t h, const std::vector<uint32_t>& argb, uint16_t frames = 1,
                                  uint32_t flags = 0)
{
    std::vector<uint8_t> bytes(argb.size() * 4);
    std::memcpy(bytes.data(), argb.data(), bytes.size());
    ImageRecord r{};
    r.width = w;
    r.height = h;
    r.frameCount = frames;
    r.flags = flags;
    r.pixels = CopyToHeap(bytes);
    r.byteSize = uint32_t(bytes.size());
    r.colorKey = NO_COLOR_KEY;
    r.framesPerRow = 1;
    return r;
}

// A reference to the whole of a record: its serial and size, no tint.
inline ImageRef WholeImageRef(ImageRecord* record)
{
    ImageRef ref{};
    ref.record = record;
    ref.serial = record->serial;
    ref.width = record->width;
    ref.height = record->height;
    ref.tint = NO_COLOR_KEY;
    return ref;
}

// A palette record: `pixels` holds indices (and alphas with IMAGE_ALPHA); palette R, G, B.
inline ImageRecord PaletteImage(uint16_t w, uint16_t h, const std::vector<uint8_t>& pixels,
                                const std::vector<uint8_t>& palette, uint32_t key, uint32_t flags = 0,
                                uint16_t frames = 1)
{
    ImageRecord r{};
    r.width = w;
    r.height = h;
    r.frameCount = frames;
    r.flags = flags | IMAGE_PALETTE;
    r.pixels = CopyToHeap(pixels);
    r.byteSize = uint32_t(pixels.size());
    r.palette = CopyToHeap(palette);
    r.paletteCount = uint16_t(palette.size() / 3);
    r.colorKey = key;
    r.framesPerRow = 1;
    return r;
}

// One duration per frame.
inline void SetDurations(ImageRecord* r, const std::vector<uint32_t>& ms)
{
    r->durations = static_cast<uint32_t*>(std::malloc(ms.size() * 4));
    std::memcpy(r->durations, ms.data(), ms.size() * 4);
    r->flags |= IMAGE_DURATIONS;
}

// Waits, at most 20 s, until a worker has decoded the pending picture ahead of its reader:
// empty then, else what the test fails with.
inline std::string WaitDecodedAhead(const PendingDecode& decode)
{
    return qrwtest::WaitFor("a worker's decode ahead of the reader", [&] { return decode.Ready(); }, {.ms = 20000});
}
