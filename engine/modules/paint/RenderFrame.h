#pragma once

#include "engine/modules/paint/DrawRecord.h"
#include "platform/win/Types.h"

class MemPool;

// The frame that the object module hands to the painter with message 1033. The painter
// owns it from then on: it returns every draw record to pDrawPool, deletes the rectangle
// array (new[]) and the frame (new), and may clamp the rectangles in place.
struct RenderFrame {
    int32_t viewCenterX;
    int32_t viewCenterY;
    MemPool* pDrawPool; // where the draw records come from
    RECT* pDirtyRects;  // in view coordinates
    int32_t dirtyCount;
    DrawRecord* pFirst; // null when the frame draws no object
};
