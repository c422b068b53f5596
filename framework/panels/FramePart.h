#pragma once
// Drawing one rectangle of a skin frame, stretched into a rectangle of a canvas: the pieces
// of the stretchable field backgrounds.

#include <cstdint>

#include "engine/modules/paint/ImageRef.h"

class CanvasObject;

struct FramePiece {
    int32_t x; // left edge, then width and height
    int32_t y;
    int32_t w;
    int32_t h;
};

// The source piece of the frame (relative to the frame) drawn over the target piece of the
// canvas at full opacity. Empty pieces and frames without an image draw nothing.
void DrawFramePart(CanvasObject* pCanvas, const ImageRef& frame, const FramePiece& source, const FramePiece& target);
