#pragma once
// A skin frame stretched across a wider area the way the side column's strips are drawn:
// its left half and right half at their own width and the 2-pixel column after the left
// half stretched between them. An area no wider than the frame gets the whole frame
// stretched over it.

#include <cstdint>

#include "engine/modules/paint/ImageRef.h"

class CanvasObject;

void DrawThreeSlices(CanvasObject* pCanvas, const ImageRef& frame, int32_t x, int32_t y, int32_t width, int32_t height);
