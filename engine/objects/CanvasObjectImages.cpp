/*
 * Draws images into a canvas's own pixel buffer and replaces that buffer when its size changes.
 * The part, row, column and stretch helpers only work out source and target ranges; all of them
 * end in DrawImage, which copies the pixels it may touch, rasterizes, applies the colour key and
 * then tells the text watcher what changed. A width or height of 0 means the whole canvas
 * throughout, so the helpers pass 0 for the side they do not divide.
 */
#include "engine/objects/CanvasObject.h"
#include "engine/objects/CanvasObjectPixels.h"

#include "engine/modules/paint/ImageSampler.h"
#include "engine/modules/paint/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// The pixels an image may change, kept while the drawn text's watcher looks, so that it is
// told where the image's own pixels went (a picture's transparent margin is not its own).
class ChangedPixels {
public:
    // The bounds of width x height turned by angle degrees about (cx, cy), cut to the canvas.
    ChangedPixels(const BYTE* pixels, int32_t canvasWidth, int32_t canvasHeight, int32_t cx, int32_t cy, int32_t width,
                  int32_t height, double angle)
        : m_pWatcher(GetDrawnTextWatcher()), m_nCanvasWidth(canvasWidth)
    {
        // Without a watcher no pixels are copied, and Tell stops on the same pointer, so drawing
        // pays nothing for the comparison.
        if (!m_pWatcher)
            return;
        const double turn = angle * 3.14159265358979323846 / 180.0;
        const double c = std::fabs(std::cos(turn)), s = std::fabs(std::sin(turn));
        // The upright box around the turned image; the absolute values above make it hold in each
        // quadrant. A 100 x 20 image turned by 90 degrees gives w = 20 and h = 100.
        const auto w = static_cast<int32_t>(std::lround(width * c + height * s));
        const auto h = static_cast<int32_t>(std::lround(width * s + height * c));
        // Undoes the rounding DrawImage uses for the centre: x = 10 and width 5 give cx = 13, and
        // 13 - 3 is 10 again. Right and bottom are exclusive, here 15.
        m_rc = RECT{std::max(cx - (w + 1) / 2, 0), std::max(cy - (h + 1) / 2, 0),
                    std::min(cx - (w + 1) / 2 + w, canvasWidth), std::min(cy - (h + 1) / 2 + h, canvasHeight)};
        for (int32_t y = m_rc.top; y < m_rc.bottom; ++y)
            for (int32_t x = m_rc.left; x < m_rc.right; ++x)
                m_before.push_back(At(pixels, x, y));
    }

    // Tells the watcher the bounds of the pixels that changed, if any did.
    void Tell(DWORD objectId, const BYTE* pixels) const
    {
        if (!m_pWatcher)
            return;
        // Starts inside out, so the first differing pixel sets all four sides. A single change at
        // (3, 4) ends as 3, 4, 4, 5.
        RECT changed{m_rc.right, m_rc.bottom, m_rc.left, m_rc.top};
        size_t i = 0;
        // Must walk in the constructor's row order, because i pairs each pixel with its saved copy
        // by position alone.
        for (int32_t y = m_rc.top; y < m_rc.bottom; ++y)
            for (int32_t x = m_rc.left; x < m_rc.right; ++x)
                if (At(pixels, x, y) != m_before[i++])
                    changed = RECT{std::min(changed.left, LONG(x)), std::min(changed.top, LONG(y)),
                                   std::max(changed.right, LONG(x + 1)), std::max(changed.bottom, LONG(y + 1))};
        if (changed.left < changed.right)
            m_pWatcher->OnImage(objectId, changed);
    }

private:
    DWORD At(const BYTE* pixels, int32_t x, int32_t y) const
    {
        // Rows follow each other without padding, so the canvas width is also the stride in
        // pixels.
        return reinterpret_cast<const DWORD*>(pixels)[static_cast<size_t>(y) * m_nCanvasWidth + x];
    }

    DrawnTextWatcher* m_pWatcher;
    int32_t m_nCanvasWidth;
    RECT m_rc{};
    std::vector<DWORD> m_before;
};

} // namespace

void CanvasObject::DrawImage(const ImageRef* ref, int32_t x, int32_t y, int32_t width, int32_t height, double angle,
                             double opacity)
{
    if (!ref || !ref->record || !m_pPixels)
        return;
    // Zero takes the canvas size and a negative value the ref's own: on a 200 wide canvas with a
    // 32 wide ref, 0 becomes 200 and -1 becomes 32. The centre below needs the resolved values.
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
    // Half the diagonal, truncated: 30 x 40 gives 25. An empty side gives 0.
    transform.radius =
        width > 0 && height > 0
            ? static_cast<int32_t>(std::sqrt((width * 0.5) * (width * 0.5) + (height * 0.5) * (height * 0.5)))
            : 0;

    // Has to be built before the rasterizer writes, since it copies the old pixels.
    const ChangedPixels changed(m_pPixels, GetCanvasWidth(), GetCanvasHeight(), transform.cx, transform.cy, width,
                                height, angle);
    const ImageRecord& record = *ref->record;
    // Frames that share a row are cut into a temporary record, which is freed only if the cut
    // succeeded. Otherwise the frames lie below each other and the source row moves down: record
    // height 32, frame 2 and ref y 4 start at row 68.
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
    // Comes before Tell, so that pixels the key alters inside the bounds are compared in their
    // final state.
    ApplyColorKey();
    changed.Tell(GetId(), m_pPixels);
}

void CanvasObject::DrawVerticalParts(const ImageRef* top, const ImageRef* middle, const ImageRef* bottom)
{
    const int32_t h = static_cast<int32_t>(GetHeight());
    const int32_t topHeight = top ? top->height : 0;
    const int32_t bottomHeight = bottom ? bottom->height : 0;
    // The strict test leaves the middle at least one row; a height of 0 would make DrawImage fill
    // the canvas. With h = 100, top 20 and bottom 30, the middle gets 50 rows from 20 and the
    // bottom starts at 70.
    if (h > topHeight + bottomHeight) {
        DrawImage(top, 0, 0, 0, topHeight, 0.0, 1.0);
        DrawImage(middle, 0, topHeight, 0, h - topHeight - bottomHeight, 0.0, 1.0);
        DrawImage(bottom, 0, h - bottomHeight, 0, bottomHeight, 0.0, 1.0);
    } else {
        // No room for a middle: the two ends share the height, so h = 40 gives each 20 rows,
        // whatever their own heights.
        const int32_t half = h / 2;
        DrawImage(top, 0, 0, 0, half, 0.0, 1.0);
        DrawImage(bottom, 0, h - half, 0, half, 0.0, 1.0);
    }
}

void CanvasObject::DrawSourceRows(const ImageRef& ref, int32_t sourceY, int32_t sourceHeight, int32_t y, int32_t height)
{
    // Only the copy's source range is narrowed; the caller's ref is const and keeps its own.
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
    // With a cap of 10, a ref and record 30 long and a whole of 100, source 0 to 10 and 20 to 30
    // keep their size at the ends, while source 10 to 20 is stretched over 10 to 90.
    if (whole > 2 * cap) {
        draw(0, cap, 0, cap);
        draw(cap, recordLength - 2 * cap, cap, whole - 2 * cap);
        draw(refLength - cap, cap, whole - cap, cap);
    } else {
        // Too short for both caps, so each is cut at its inner side and nothing is scaled: a whole
        // of 15 takes 8 from the start of the source and the last 7 from its end.
        const int32_t t = (whole + 1) / 2, b = whole - t;
        draw(0, t, 0, t);
        draw(refLength - b, b, whole - b, b);
    }
}

void CanvasObject::ResizeBuffer(int32_t width, int32_t height) { ResizeBufferTo(width, height, true); }

// Old pixels are dropped only when the size differs; a call with the current size does not clear
// the buffer.
void CanvasObject::RenewBuffer(int32_t width, int32_t height) { ResizeBufferTo(width, height, false); }

void CanvasObject::ResizeBufferTo(int32_t width, int32_t height, bool scaled)
{
    if (width <= 0 || height <= 0 || !m_pRecord)
        return;
    // Clamped before the comparison below, so asking for 70000 twice counts as the same size the
    // second time.
    width = std::min(width, 0xFFFF);
    height = std::min(height, 0xFFFF);
    const int32_t oldWidth = GetCanvasWidth(), oldHeight = GetCanvasHeight();
    // At the same size the scale would be a copy of the pixels: they stay as they are.
    if (!m_pPixels || width != oldWidth || height != oldHeight) {
        BYTE* pixels =
            scaled ? ScaleImage32(m_pPixels, oldWidth, oldHeight, 0, 0, oldWidth, oldHeight, width, height) : nullptr;
        if (!pixels) // an empty or renewed buffer starts zeroed
            pixels = static_cast<BYTE*>(std::calloc(static_cast<size_t>(width) * height, 4));
        // Freed only now because the scale reads the old pixels. The buffer is released with free,
        // so any replacement must come from the malloc family.
        std::free(m_pPixels);
        m_pPixels = pixels;
        // Scaled or renewed, no glyph stays in its cell.
        TellErased(GetId(), 0, 0, std::max(width, oldWidth), std::max(height, oldHeight));
    }
    // Runs for an unchanged size too, with the clamped values.
    WriteRecord(width, height);
    m_sprite.SetSize(width, height);
    Refresh();
}
