#pragma once
// A picture being drawn: one or more frames of equal size stacked in one cairo surface,
// each drawn by a callback that sees only its own frame (origin at its top-left, clipped).

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Source texts are UTF-8 (u8 literals, untouched by the GBK execution charset).
using Text = std::u8string;
inline const char* Str(const Text& text) { return reinterpret_cast<const char*>(text.c_str()); }
inline const char* Str(const char8_t* text) { return reinterpret_cast<const char*>(text); }

class Picture {
public:
    using FrameDraw = std::function<void(cairo_t*, int frame)>;

    Picture(int width, int height, int frames, const FrameDraw& draw);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    int Frames() const { return m_nFrames; }
    // Display time of every frame (ms), for animations.
    void SetDelays(std::vector<uint32_t> delays) { m_delays = std::move(delays); }
    const std::vector<uint32_t>& Delays() const { return m_delays; }
    // The engine's anchor pair; a stretched picture keeps half its length plus the anchor
    // whole at each end, so a negative anchor gives short ends and a long stretched middle.
    void SetAnchor(int16_t x, int16_t y)
    {
        m_anchor = {x, y};
        m_bAnchor = true;
    }
    bool HasAnchor() const { return m_bAnchor; }
    std::pair<int16_t, int16_t> Anchor() const { return m_anchor; }

    // All frames as B, G, R, A bytes per pixel, not premultiplied, frames stacked.
    std::vector<uint8_t> StraightPixels() const;

private:
    int m_nWidth;
    int m_nHeight;
    int m_nFrames;
    cairo_surface_t* m_pSurface;
    std::vector<uint32_t> m_delays;
    std::pair<int16_t, int16_t> m_anchor{0, 0};
    bool m_bAnchor = false;
};
