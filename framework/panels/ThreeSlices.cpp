#include "framework/panels/ThreeSlices.h"

#include <algorithm>

#include "engine/objects/CanvasObject.h"

namespace {

constexpr int32_t MIDDLE_COLUMNS = 2;

void DrawColumns(CanvasObject* pCanvas, ImageRef part, int32_t nSourceX, int32_t nSourceWidth, int32_t x, int32_t y,
                 int32_t width, int32_t height)
{
    part.x += nSourceX;
    part.width = nSourceWidth;
    pCanvas->DrawImage(&part, x, y, width, height, 0.0, 1.0);
}

} // namespace

void DrawThreeSlices(CanvasObject* pCanvas, const ImageRef& frame, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (!pCanvas || !frame.record || width <= 0 || height <= 0)
        return;
    const int32_t half = frame.width / 2;
    // A width of 0 would mean the whole canvas to DrawImage: a frame too narrow to halve is
    // stretched whole.
    if (width <= frame.width || half == 0) {
        pCanvas->DrawImage(&frame, x, y, width, height, 0.0, 1.0);
        return;
    }
    const int32_t middle = std::min(MIDDLE_COLUMNS, frame.width - half);
    DrawColumns(pCanvas, frame, 0, half, x, y, half, height);
    DrawColumns(pCanvas, frame, half, middle, x + half, y, width - 2 * half, height);
    DrawColumns(pCanvas, frame, frame.width - half, half, x + width - half, y, half, height);
}
