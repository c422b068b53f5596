#pragma once
// Fills, lines and images drawn into a 32-bit top-down pixel buffer (0x00RRGGBB), cut to
// the buffer and to the innermost clip rectangle of a stack.

#include <cstdint>
#include <vector>

namespace web {

struct PageRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// An image ready to draw: B, G, R, A per pixel, rows top-down.
struct PageBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bgra;
};

class PageCanvas {
public:
    void Attach(uint32_t* pixels, int width, int height);
    void PushClip(const PageRect& rect);
    void PopClip();

    // r, g, b, a: the colour and its opacity (255 opaque).
    void Fill(const PageRect& rect, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    // The image scaled to width x height (nearest pixels) with its top-left at (x, y),
    // repeated across and down as asked, blended by its alpha, inside the rectangle
    // `within` only. Only the pixels left of it in the buffer and the clip are visited,
    // however many tiles cover the rectangle.
    void DrawTiled(const PageBitmap& bitmap, int x, int y, int width, int height, bool repeatX, bool repeatY,
                   const PageRect& within);

private:
    // The rectangle cut to the buffer and the clip; false when nothing is left.
    bool Cut(PageRect& rect) const;

    uint32_t* m_pixels = nullptr;
    int m_width = 0;
    int m_height = 0;
    std::vector<PageRect> m_clips;
};

} // namespace web
