#pragma once

#include "engine/modules/paint/ImageRecord.h"
#include "engine/modules/resource/ResourceKey.h"

// A reference to one frame of a cached image, as the painter hands it out. All zero
// when the image was not found.
struct ImageRef {
    DWORD serial;        // the record's serial when the reference was made
    ImageRecord* record; // not owned; null when not found
    int32_t x;           // source rectangle inside the frame
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t frame;
    DWORD tint; // 0xFF00FF: none; else 0xTTBBGGRR with threshold T
    ResourceKey key;
};
