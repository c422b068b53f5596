/*
 * Builds a soft black shadow for a picture as a canvas of its own. CreateShadow places and links
 * the canvas, copies the sprite's alpha into a buffer one pixel larger on each side, has BoxBlur3
 * soften it and writes the result into the canvas pixels. The shadow is a snapshot: later changes
 * to the sprite's image don't alter it.
 */
#include "engine/objects/UIObject.h"

#include "engine/modules/paint/Sprite.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/PictureObject.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Each byte of every pixel becomes the mean of that byte over the 3 x 3 pixels around it
// that lie inside the image, through one summed-area table per byte.
std::vector<DWORD> BoxBlur3(const std::vector<DWORD>& pixels, int32_t width, int32_t height)
{
    // The table has an extra row and column of zeros at the top and left, so windows touching
    // those edges need no special case.
    const int32_t stride = width + 1;
    std::vector<DWORD> result(pixels.size(), 0);
    std::vector<uint32_t> sums(static_cast<size_t>(stride) * (height + 1));
    for (int shift = 0; shift < 32; shift += 8) {
        std::fill(sums.begin(), sums.end(), 0);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                sums[(y + 1) * stride + x + 1] = ((pixels[y * width + x] >> shift) & 0xFF) + sums[y * stride + x + 1] +
                                                 sums[(y + 1) * stride + x] - sums[y * stride + x];
        for (int32_t y = 0; y < height; ++y) {
            // The window is clipped at the borders and divided by the pixels it really covers: 4
            // in a corner, 6 on an edge and 9 inside. A lone 255 in the middle of a large image
            // thus gives 255 / 9 = 28 around it.
            const int32_t top = std::max(y - 1, 0), bottom = std::min(y + 2, height);
            for (int32_t x = 0; x < width; ++x) {
                const int32_t left = std::max(x - 1, 0), right = std::min(x + 2, width);
                const uint32_t sum = sums[bottom * stride + right] - sums[top * stride + right] -
                                     sums[bottom * stride + left] + sums[top * stride + left];
                const uint32_t count = static_cast<uint32_t>((bottom - top) * (right - left));
                result[y * width + x] |= (sum / count) << shift;
            }
        }
    }
    return result;
}

} // namespace

CanvasObject* UIObject::CreateShadow(PictureObject* picture)
{
    if (!picture)
        return nullptr;
    Sprite* sprite = picture->GetSprite();
    if (sprite->HasCustomDraw())
        return nullptr;
    const int32_t w = sprite->GetWidth();
    const int32_t h = sprite->GetHeight();
    CanvasObject* canvas = CreateCanvas(w + 2, h + 2, 0xFF00FF);
    if (!canvas)
        return nullptr;
    // The halves are whole-number divisions, so widths of 50 and 51 both add 25 + 2 to the left
    // edge.
    canvas->MoveTo(picture->GetLeft() + w / 2 + 2.0, picture->GetTop() + h / 2 + 2.0);
    canvas->SetDepth(picture->GetDepth() - 1e-7);
    if (picture->IsShown())
        canvas->Show();
    picture->AddChild(canvas, LINK_PART);

    const int32_t width = w + 2;
    const int32_t height = h + 2;
    std::vector<DWORD> alpha(static_cast<size_t>(width) * height, 0);
    // Shifting by one pixel leaves an empty border for the blur to spread into. Only the top byte
    // is set, so the colour bytes stay 0, which makes the shadow black.
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            alpha[(y + 1) * width + x + 1] = static_cast<DWORD>(sprite->GetPixelAlpha(x, y) & 0xFF) << 24;
    const std::vector<DWORD> blurred = BoxBlur3(alpha, width, height);
    // The copy assumes 4 bytes per pixel and rows of w + 2 pixels without padding.
    if (BYTE* pixels = canvas->GetPixels())
        std::memcpy(pixels, blurred.data(), blurred.size() * sizeof(DWORD));
    if (canvas->GetSprite()->GetRecord())
        canvas->GetSprite()->MarkChanged();
    canvas->Refresh();
    return canvas;
}
