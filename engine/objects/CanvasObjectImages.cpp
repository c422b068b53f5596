#include "engine/objects/CanvasObject.h"

#include "engine/modules/paint/ImageSampler.h"
#include "engine/modules/paint/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

void CanvasObject::DrawImage(const ImageRef* ref, int32_t x, int32_t y, int32_t width, int32_t height, double angle,
                             double opacity)
{
    if (!ref || !ref->record || !m_pPixels)
        return;
    if (width == 0)
        width = GetCanvasWidth();
    else if (width < 0)
        width = ref->width;
    if (height == 0)
        height = GetCanvasHeight();
    else if (height < 0)
        height = ref->height;

    const PixelTarget target{m_pPixels, GetCanvasWidth(), GetCanvasHeight(), 4, GetRecordKey()};
    DrawTransform transform{};
    transform.angle = angle;
    transform.cx = x + (width + 1) / 2;
    transform.cy = y + (height + 1) / 2;
    transform.width = width;
    transform.height = height;
    transform.radius =
        width > 0 && height > 0
            ? static_cast<int32_t>(std::sqrt((width * 0.5) * (width * 0.5) + (height * 0.5) * (height * 0.5)))
            : 0;

    const ImageRecord& record = *ref->record;
    if (record.framesPerRow > 1) {
        ImageRecord frame;
        if (CutImageFrame(&frame, &record, static_cast<uint32_t>(ref->frame))) {
            ::DrawImage(target, &transform, frame, ref->x, ref->y, ref->width, ref->height, opacity, ref->tint);
            FreeImageRecord(&frame);
        }
    } else {
        ::DrawImage(target, &transform, record, ref->x, static_cast<int32_t>(record.height) * ref->frame + ref->y,
                    ref->width, ref->height, opacity, ref->tint);
    }
    ApplyColorKey();
}

void CanvasObject::DrawVerticalParts(const ImageRef* top, const ImageRef* middle, const ImageRef* bottom)
{
    const int32_t h = static_cast<int32_t>(GetHeight());
    const int32_t topHeight = top ? top->height : 0;
    const int32_t bottomHeight = bottom ? bottom->height : 0;
    if (h > topHeight + bottomHeight) {
        DrawImage(top, 0, 0, 0, topHeight, 0.0, 1.0);
        DrawImage(middle, 0, topHeight, 0, h - topHeight - bottomHeight, 0.0, 1.0);
        DrawImage(bottom, 0, h - bottomHeight, 0, bottomHeight, 0.0, 1.0);
    } else {
        const int32_t half = h / 2;
        DrawImage(top, 0, 0, 0, half, 0.0, 1.0);
        DrawImage(bottom, 0, h - half, 0, half, 0.0, 1.0);
    }
}

void CanvasObject::DrawSourceRows(const ImageRef& ref, int32_t sourceY, int32_t sourceHeight, int32_t y, int32_t height)
{
    ImageRef part = ref;
    part.y = sourceY;
    part.height = sourceHeight;
    DrawImage(&part, 0, y, 0, height, 0.0, 1.0);
}

void CanvasObject::DrawSourceColumns(const ImageRef& ref, int32_t sourceX, int32_t sourceWidth, int32_t x,
                                     int32_t width)
{
    ImageRef part = ref;
    part.x = sourceX;
    part.width = sourceWidth;
    DrawImage(&part, x, 0, width, 0, 0.0, 1.0);
}

void CanvasObject::StretchVertical(ImageRef ref) { StretchAlong(ref, true); }

void CanvasObject::StretchHorizontal(ImageRef ref) { StretchAlong(ref, false); }

void CanvasObject::StretchAlong(const ImageRef& ref, bool vertical)
{
    if (!ref.record)
        return;
    const int32_t whole = static_cast<int32_t>(vertical ? GetHeight() : GetWidth());
    const int32_t refLength = vertical ? ref.height : ref.width;
    const int32_t recordLength = vertical ? ref.record->height : ref.record->width;
    const int32_t cap = (refLength + 1) / 2 + (vertical ? ref.record->anchorY : ref.record->anchorX);
    auto draw = [&](int32_t source, int32_t sourceLength, int32_t at, int32_t length) {
        if (vertical)
            DrawSourceRows(ref, source, sourceLength, at, length);
        else
            DrawSourceColumns(ref, source, sourceLength, at, length);
    };
    if (whole > 2 * cap) {
        draw(0, cap, 0, cap);
        draw(cap, recordLength - 2 * cap, cap, whole - 2 * cap);
        draw(refLength - cap, cap, whole - cap, cap);
    } else {
        const int32_t t = (whole + 1) / 2, b = whole - t;
        draw(0, t, 0, t);
        draw(refLength - b, b, whole - b, b);
    }
}

void CanvasObject::ResizeBuffer(int32_t width, int32_t height) { ResizeBufferTo(width, height, true); }

void CanvasObject::RenewBuffer(int32_t width, int32_t height) { ResizeBufferTo(width, height, false); }

void CanvasObject::ResizeBufferTo(int32_t width, int32_t height, bool scaled)
{
    if (width <= 0 || height <= 0 || !m_pRecord)
        return;
    width = std::min(width, 0xFFFF);
    height = std::min(height, 0xFFFF);
    const int32_t oldWidth = GetCanvasWidth(), oldHeight = GetCanvasHeight();
    // At the same size the scale would be a copy of the pixels: they stay as they are.
    if (!m_pPixels || width != oldWidth || height != oldHeight) {
        BYTE* pixels =
            scaled ? ScaleImage32(m_pPixels, oldWidth, oldHeight, 0, 0, oldWidth, oldHeight, width, height) : nullptr;
        if (!pixels) // an empty or renewed buffer starts zeroed
            pixels = static_cast<BYTE*>(std::calloc(static_cast<size_t>(width) * height, 4));
        std::free(m_pPixels);
        m_pPixels = pixels;
    }
    WriteRecord(width, height);
    m_sprite.SetSize(width, height);
    Refresh();
}
