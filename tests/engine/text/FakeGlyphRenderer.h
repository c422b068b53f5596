#pragma once

// A font renderer whose glyphs come from no font: each character leaves one dot of full
// coverage at its cell's top-left corner (or fills the whole cell), so tests read pen
// positions and glyph tops straight from the target pixels.

#include "engine/text/FontRenderer.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

class FakeGlyphRenderer : public FontRenderer {
public:
    // Coverage the fake writes (the renderer reads bits 16 to 23).
    DWORD coverage = 0x00FF0000;
    bool fillCell = false;
    std::vector<std::string> drawn; // every character drawn, in order

protected:
    RECT RenderGlyph(const char* bytes, int count) override
    {
        drawn.emplace_back(bytes, static_cast<size_t>(count));
        DWORD* cell = GlyphCell();
        if (fillCell) {
            std::fill(cell, cell + 300 * 300, coverage);
            return RECT{0, 0, 300, 300};
        }
        cell[0] = coverage;
        return RECT{0, 0, 1, 1};
    }
};

// A B, G, R, A target, transparent unless told.
struct Target {
    Target(int w, int h, DWORD fill = 0) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}

    DWORD At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }

    // Positions of the pixels that text touched, from the top row down, left to right.
    std::vector<POINT> Marks(DWORD background = 0) const
    {
        std::vector<POINT> marks;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (At(x, y) != background)
                    marks.push_back(POINT{x, y});
            }
        }
        return marks;
    }

    int width;
    int height;
    std::vector<DWORD> pixels;
};

// The style the tests start from: 16 pixels, wrapping, opaque, no spacing or margins.
inline TextStyle BaseStyle(int height = 16)
{
    TextStyle style{};
    std::strcpy(style.szFace, "宋体");
    style.crColor = RGB(0, 255, 0);
    style.nHeight = height;
    style.nAdvance = height;
    style.nWeight = 400;
    style.bWrap = TRUE;
    style.nAlpha = 255;
    return style;
}
