#pragma once

#include "engine/objects/CanvasObject.h"
#include "tests/engine/text/FakeGlyphRenderer.h"

#include <gtest/gtest.h>

#include <string>

// A canvas outside any scene, drawing text with the fake glyph source (one dot per
// character at its cell's top-left corner). Pixels read as 0xAARRGGBB.
class CanvasTest : public testing::Test {
protected:
    void SetUp() override { renderer.Init(); }
    void TearDown() override { renderer.Release(); }

    void Make(int32_t w, int32_t h, COLORREF key = NO_COLOR_KEY) { canvas.Create(w, h, key, &renderer); }

    DWORD Px(int32_t x, int32_t y)
    {
        return reinterpret_cast<const DWORD*>(canvas.GetPixels())[static_cast<size_t>(y) * canvas.GetCanvasWidth() + x];
    }

    // The points of a canvas whose pixel is not `background`, top row first, as "(x,y)(x,y)".
    static std::string MarksOf(CanvasObject& c, DWORD background = 0)
    {
        const DWORD* pixels = reinterpret_cast<const DWORD*>(c.GetPixels());
        std::string marks;
        for (int32_t y = 0; y < c.GetCanvasHeight(); ++y)
            for (int32_t x = 0; x < c.GetCanvasWidth(); ++x)
                if (pixels[static_cast<size_t>(y) * c.GetCanvasWidth() + x] != background) {
                    marks += '(';
                    marks += std::to_string(x) + "," + std::to_string(y) + ")";
                }
        return marks;
    }
    std::string Marks(DWORD background = 0) { return MarksOf(canvas, background); }

    // Every character the renderer drew since the last call, joined.
    std::string TakeDrawn()
    {
        std::string drawn;
        for (const std::string& s : renderer.drawn)
            drawn += s;
        renderer.drawn.clear();
        return drawn;
    }

    FakeGlyphRenderer renderer;
    CanvasObject canvas;
};
