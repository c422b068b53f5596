#include "engine/modules/paint/Sprite.h"

int Sprite::IsValid() const { return m_ref.record && m_ref.record->serial == m_ref.serial ? 1 : 0; }

const uint8_t* Sprite::PixelAt(int32_t f, int32_t x, int32_t y) const
{
    const ImageRecord& r = *m_ref.record;
    DecodePendingPixels(r);
    const int64_t w = r.width, h = r.height;
    int64_t index;
    if (r.framesPerRow > 1) {
        const int64_t n = r.framesPerRow;
        index = ((f / n) * h + y) * n * w + (f % n) * w + x;
    } else {
        index = (h * f + y) * w + x;
    }
    const uint32_t bytes = ImageBytesPerPixel(r);
    if (!r.pixels || index < 0 || uint64_t(index + 1) * bytes > r.byteSize)
        return nullptr;
    return r.pixels + index * bytes;
}

int Sprite::IsOpaqueAt(int32_t x, int32_t y) const
{
    if (!m_ref.record || x < 0 || x >= m_ref.width || y < 0 || y >= m_ref.height)
        return 0;
    const uint8_t* p = PixelAt(m_ref.frame, m_ref.x + x, m_ref.y + y);
    if (!p)
        return 0;
    switch (ImageBytesPerPixel(*m_ref.record)) {
    case 4:
        return p[3] != 0;
    case 1:
        return p[0] != m_ref.record->colorKey;
    default:
        return p[0] != m_ref.record->colorKey && p[1] != 0;
    }
}

int Sprite::GetPixelAlpha(int32_t x, int32_t y) const
{
    if (!m_ref.record)
        return 0;
    const uint8_t* p = PixelAt(m_ref.frame, x, y);
    if (!p)
        return 0;
    switch (ImageBytesPerPixel(*m_ref.record)) {
    case 4:
        return p[3];
    case 1:
        return p[0] != m_ref.record->colorKey ? 255 : 0;
    default:
        return p[1];
    }
}

COLORREF Sprite::GetPixelColor(int32_t x, int32_t y) const
{
    if (!m_ref.record)
        return 0;
    const ImageRecord& r = *m_ref.record;
    const uint8_t* p = PixelAt(m_ref.frame, x, y);
    if (!p)
        return 0;
    if (ImageBytesPerPixel(r) == 4)
        return p[2] | (p[1] << 8) | (p[0] << 16);
    if (p[0] >= ImagePaletteEntries(r))
        return 0;
    const uint8_t* rgb = r.palette + p[0] * 3;
    return rgb[0] | (rgb[1] << 8) | (rgb[2] << 16);
}

DWORD Sprite::GetFrameDuration(uint32_t i) const
{
    const ImageRecord* r = m_ref.record;
    if (!r || !r->durations || !(r->flags & IMAGE_DURATIONS) || r->frameCount == 0)
        return 0;
    return r->durations[i % r->frameCount];
}

DWORD Sprite::GetTotalDuration() const
{
    const ImageRecord* r = m_ref.record;
    if (!r || !r->durations || !(r->flags & IMAGE_DURATIONS))
        return 0;
    DWORD total = 0;
    for (uint32_t f = 0; f < r->frameCount; ++f)
        total += r->durations[f];
    return total;
}

DWORD Sprite::SetFrame(uint32_t i)
{
    ImageRecord* r = m_ref.record;
    if (!r || r->frameCount <= 1)
        return 0;
    const int32_t frame = int32_t(i % r->frameCount);
    if (frame != m_ref.frame)
        r->flags |= IMAGE_CHANGED;
    m_ref.frame = frame;
    return GetFrameDuration(uint32_t(frame));
}

DWORD Sprite::SetFrameByTime(DWORD t, uint32_t s)
{
    const ImageRecord* r = m_ref.record;
    if (!r || r->frameCount <= 1 || !r->durations || !(r->flags & IMAGE_DURATIONS))
        return s;
    const DWORD total = GetTotalDuration();
    if (total != 0)
        t %= total;
    DWORD sum = 0;
    for (uint32_t k = 0; k < r->frameCount; ++k) {
        const uint32_t g = (s + k) % r->frameCount;
        sum += r->durations[g];
        if (t < sum) {
            if (int32_t(g) == m_ref.frame)
                return s;
            return SetFrame(g);
        }
    }
    return s;
}

DWORD Sprite::NextFrame()
{
    const ImageRecord* r = m_ref.record;
    if (!r || r->frameCount < 2)
        return 0;
    m_ref.frame = (m_ref.frame + 1) % r->frameCount;
    return GetFrameDuration(uint32_t(m_ref.frame));
}
