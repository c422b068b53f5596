#pragma once
// How one frame of a record splits into pps planes; shared by encoder and decoder.

#include <cstdint>

#include "engine/modules/paint/ImageRecord.h"
#include "engine/modules/paint/PpsFormat.h"

struct PpsFrameLayout {
    uint64_t pixelCount;    // width x height
    uint32_t bytesPerPixel; // 4 true colour, 2 index + alpha, 1 index
    uint32_t unitSize;      // run-length unit of the first plane: 3 colours, 1 indices
    bool palette;
    bool recordAlpha; // the record has IMAGE_ALPHA

    uint64_t DecodedSize() const { return pixelCount * bytesPerPixel; }
    uint64_t FirstPlaneSize() const { return bytesPerPixel == 1 ? pixelCount : pixelCount * (bytesPerPixel - 1); }
    // The coding bits of a plain (non-delta) frame.
    uint32_t PlainCoding() const { return (palette ? PPS_CODING_PALETTE : 0) | (recordAlpha ? PPS_CODING_ALPHA : 0); }

    static PpsFrameLayout Of(uint32_t flags, uint32_t width, uint32_t height)
    {
        PpsFrameLayout l;
        l.pixelCount = uint64_t(width) * height;
        l.palette = (flags & IMAGE_PALETTE) != 0;
        l.recordAlpha = (flags & IMAGE_ALPHA) != 0;
        l.bytesPerPixel = l.palette ? (l.recordAlpha ? 2 : 1) : 4;
        l.unitSize = l.palette ? 1 : 3;
        return l;
    }
};
