/*
 * Paints solid and tiled rectangles into pixel memory that the caller owns. Attach must come
 * first, since drawing without pixels does nothing. Both drawing calls shrink their rectangle
 * through Cut, so their loops index the buffer without further bounds checks, and then mix each
 * pixel with Blend.
 */
#include "platform/webpage/PageCanvas.h"

#include <algorithm>

namespace web {

namespace {

// The +127 rounds the division to the nearest value: 255 over 0 at opacity 128 gives (32640 + 127)
// / 255 = 128.
uint32_t Blend(uint32_t dst, uint8_t r, uint8_t g, uint8_t b, int a)
{
    if (a >= 255)
        return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
    const auto mix = [a](uint32_t d, uint32_t s) { return (s * a + d * (255 - a) + 127) / 255; };
    return mix(dst >> 16 & 0xFF, r) << 16 | mix(dst >> 8 & 0xFF, g) << 8 | mix(dst & 0xFF, b);
}

bool Intersect(PageRect& rect, const PageRect& with)
{
    // Edges are summed in 64 bits because x + width of a huge box can overflow an int.
    const long long x0 = std::max<long long>(rect.x, with.x);
    const long long y0 = std::max<long long>(rect.y, with.y);
    const long long x1 =
        std::min<long long>(static_cast<long long>(rect.x) + rect.width, static_cast<long long>(with.x) + with.width);
    const long long y1 =
        std::min<long long>(static_cast<long long>(rect.y) + rect.height, static_cast<long long>(with.y) + with.height);
    if (x1 <= x0 || y1 <= y0)
        return false;
    rect = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
    return true;
}

} // namespace

void PageCanvas::Attach(uint32_t* pixels, int width, int height)
{
    m_pixels = pixels;
    m_width = width;
    m_height = height;
    m_clips.clear();
}

// Stored as given, not narrowed by the clips beneath it; Cut looks at the top one alone.
void PageCanvas::PushClip(const PageRect& rect) { m_clips.push_back(rect); }

void PageCanvas::PopClip()
{
    if (!m_clips.empty())
        m_clips.pop_back();
}

bool PageCanvas::Cut(PageRect& rect) const
{
    if (m_pixels == nullptr || !Intersect(rect, {0, 0, m_width, m_height}))
        return false;
    return m_clips.empty() || Intersect(rect, m_clips.back());
}

void PageCanvas::Fill(const PageRect& rect, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    PageRect cut = rect;
    if (a == 0 || !Cut(cut))
        return;
    for (int y = cut.y; y < cut.y + cut.height; ++y) {
        uint32_t* row = m_pixels + static_cast<size_t>(y) * m_width;
        for (int x = cut.x; x < cut.x + cut.width; ++x)
            row[x] = Blend(row[x], r, g, b, a);
    }
}

void PageCanvas::DrawTiled(const PageBitmap& bitmap, int x, int y, int width, int height, bool repeatX, bool repeatY,
                           const PageRect& within)
{
    if (bitmap.width <= 0 || bitmap.height <= 0 || width <= 0 || height <= 0)
        return;
    PageRect cut = within;
    // An axis that does not repeat is limited to the first tile; a repeating axis keeps its extent
    // here.
    if ((!repeatX && !Intersect(cut, {x, cut.y, width, cut.height})) ||
        (!repeatY && !Intersect(cut, {cut.x, y, cut.width, height})) || !Cut(cut))
        return;
    // The place of a pixel in its tile, for pixels on either side of the first tile.
    const auto inTile = [](int p, int origin, int size) {
        // C++ remainders keep the dividend's sign: 3 pixels left of the origin with size 10 gives
        // -3, which becomes 7.
        const long long offset = (static_cast<long long>(p) - origin) % size;
        return offset < 0 ? offset + size : offset;
    };
    for (int py = cut.y; py < cut.y + cut.height; ++py) {
        // The offset is below height, so the row stays below bitmap.height: offset 13 in a 20-high
        // tile of a 10-row image reads row 6.
        const size_t sy = static_cast<size_t>(inTile(py, y, height) * bitmap.height / height);
        uint32_t* row = m_pixels + static_cast<size_t>(py) * m_width;
        for (int px = cut.x; px < cut.x + cut.width; ++px) {
            const size_t sx = static_cast<size_t>(inTile(px, x, width) * bitmap.width / width);
            const uint8_t* s = bitmap.bgra.data() + (sy * bitmap.width + sx) * 4;
            row[px] = Blend(row[px], s[2], s[1], s[0], s[3]);
        }
    }
}

} // namespace web
