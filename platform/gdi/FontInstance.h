#pragma once

// One installed face at one pixel size, with GDI-like metrics and its glyphs cached
// per character. Not locked: every use holds FontLock() (FontCache.h).

#include "platform/gdi/FaceResolver.h"
#include "platform/gdi/FontRequest.h"
#include "platform/win/Types.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <unordered_map>
#include <vector>

namespace gdi {

struct FontMetrics {
    int ascent = 0;  // cell top to baseline
    int descent = 0; // baseline to cell bottom
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int underlineTop = 0; // rows below the cell top
    int underlineThickness = 1;
};

// A glyph's coverage image, placed against the pen on the baseline.
struct Glyph {
    int advance = 0;
    int left = 0; // columns right of the pen
    int top = 0;  // rows above the baseline
    int width = 0;
    int rows = 0;
    std::vector<BYTE> coverage; // width x rows, 0 to 255
};

class FontInstance {
public:
    // A face that cannot be opened gives an instance that draws nothing, with metrics
    // derived from the requested height alone.
    FontInstance(FT_Library library, const FaceMatch& face, const FontRequest& request);
    ~FontInstance();
    FontInstance(const FontInstance&) = delete;
    FontInstance& operator=(const FontInstance&) = delete;

    const FontMetrics& Metrics() const { return m_metrics; }
    int Height() const { return m_metrics.ascent + m_metrics.descent; }

    // code: a single byte, or lead byte << 8 | trail byte for a GBK double-byte character.
    const Glyph& GetGlyph(UINT code);
    void EmptyGlyphs()
    {
        m_glyphs.clear();
        m_glyphBytes = 0;
    }

private:
    void ComputeMetrics(const FaceMatch& face);
    Glyph Render(UINT code);

    FT_Face m_face = nullptr;
    int m_em = 0;
    bool m_synthBold = false;
    bool m_synthItalic = false;
    bool m_mono = false; // one-bit glyphs: a bitmap face below its smallest strike
    FontMetrics m_metrics;
    std::unordered_map<UINT, Glyph> m_glyphs;
    size_t m_glyphBytes = 0; // coverage held by m_glyphs
};

} // namespace gdi
