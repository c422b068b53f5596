// The unrotated families: clip the rectangle, then walk it row by row.

#include <algorithm>
#include <cstring>

#include "engine/modules/paint/AlphaBlitRow.h"
#include "engine/modules/paint/PixelRules.h"
#include "engine/modules/paint/RasterFamilies.h"

namespace {

// The clipped rectangle of a blit: destination position, source position, size.
struct BlitSpan {
    int32_t dx, dy, sx, sy, w, h;
};

bool ClipBlit(const RasterDest& d, const RasterSource& s, BlitSpan* span)
{
    int64_t x0 = d.x0, y0 = d.y0, sx = s.x, sy = s.y, w = s.width, h = s.height;
    if (x0 < d.clip.left) {
        w -= d.clip.left - x0;
        sx += d.clip.left - x0;
        x0 = d.clip.left;
    }
    w = std::min<int64_t>(w, d.clip.right - x0);
    if (y0 < d.clip.top) {
        h -= d.clip.top - y0;
        sy += d.clip.top - y0;
        y0 = d.clip.top;
    }
    h = std::min<int64_t>(h, d.clip.bottom - y0);
    if (w <= 0 || h <= 0)
        return false;
    *span = {int32_t(x0), int32_t(y0), int32_t(sx), int32_t(sy), int32_t(w), int32_t(h)};
    return true;
}

template <class Reader, class Rule>
void BlitLoop(const RasterDest& d, const RasterSource& s, const Reader& reader, const Rule& rule)
{
    BlitSpan span;
    if (!ClipBlit(d, s, &span))
        return;
    for (int32_t j = 0; j < span.h; ++j) {
        uint8_t* dst = d.pixels + (int64_t(span.dy + j) * d.stride + span.dx) * 4;
        for (int32_t i = 0; i < span.w; ++i, dst += 4) {
            uint32_t p;
            if (reader.Get(span.sx + i, span.sy + j, &p))
                rule.Apply(dst, p);
        }
    }
}

// The alpha families by opacity: at least 1 (or below 0) the full rule; between 0 and 1
// the partial rule; exactly 0 the full rule only with a tint.
template <bool Palette, bool OverOpaque, class Reader>
void AlphaBlit(const RasterDest& d, const RasterSource& s, const Reader& reader, const RasterParams& p)
{
    const TintColor tint = TintColor::Of(p.tint);
    if (p.opacity > 0.0 && p.opacity < 1.0) {
        BlitLoop(d, s, reader, AlphaRule<Palette, false, OverOpaque>{OpacityFactor(p.opacity), tint});
    } else if (p.opacity != 0.0 || tint.on) {
        BlitLoop(d, s, reader, AlphaRule<Palette, true, OverOpaque>{0, tint});
    }
}

template <bool Palette, class Reader>
void MaskedBlit(const RasterDest& d, const RasterSource& s, const Reader& reader, const RasterParams& p)
{
    if (p.opacity >= 1.0) {
        BlitLoop(d, s, reader, MaskedCopyRule{});
    } else if (p.opacity > 0.0) {
        BlitLoop(d, s, reader, MaskedPartialRule<Palette>{OpacityFactor(p.opacity), TintColor::Of(p.tint)});
    }
}

TrueColorReader TrueColor(const RasterSource& s) { return {s.pixels, s.stride}; }

template <int Bytes> PaletteReader<Bytes> Palette(const RasterSource& s, const RasterPalette& pal)
{
    return {s.pixels, s.stride, &pal, false};
}

} // namespace

void BlitCopy(const RasterDest& d, const RasterSource& s)
{
    BlitSpan span;
    if (!ClipBlit(d, s, &span))
        return;
    for (int32_t j = 0; j < span.h; ++j)
        std::memcpy(d.pixels + (int64_t(span.dy + j) * d.stride + span.dx) * 4,
                    s.pixels + (int64_t(span.sy + j) * s.stride + span.sx) * 4, size_t(span.w) * 4);
}

void BlitMasked(const RasterDest& d, const RasterSource& s, const RasterParams& p)
{
    MaskedBlit<false>(d, s, TrueColor(s), p);
}

void BlitAlpha(const RasterDest& d, const RasterSource& s, const RasterParams& p)
{
    BlitSpan span;
    if (p.tint == 0xFF00FF && (p.opacity >= 1.0 || p.opacity < 0.0) && ClipBlit(d, s, &span)) {
        // The common case: full rule without tint, several pixels at a time.
        BlitAlphaRectFull(d.pixels + (int64_t(span.dy) * d.stride + span.dx) * 4, int64_t(d.stride) * 4,
                          s.pixels + (int64_t(span.sy) * s.stride + span.sx) * 4, int64_t(s.stride) * 4, span.w,
                          span.h);
        return;
    }
    AlphaBlit<false, false>(d, s, TrueColor(s), p);
}

void BlitAlphaOverOpaque(const RasterDest& d, const RasterSource& s, const RasterParams& p)
{
    AlphaBlit<false, true>(d, s, TrueColor(s), p);
}

void BlitPalette8(const RasterDest& d, const RasterSource& s, const RasterPalette& pal, const RasterParams& p)
{
    MaskedBlit<true>(d, s, Palette<1>(s, pal), p);
}

void BlitPalette16(const RasterDest& d, const RasterSource& s, const RasterPalette& pal, const RasterParams& p)
{
    AlphaBlit<true, false>(d, s, Palette<2>(s, pal), p);
}

void BlitPalette16OverOpaque(const RasterDest& d, const RasterSource& s, const RasterPalette& pal,
                             const RasterParams& p)
{
    AlphaBlit<true, true>(d, s, Palette<2>(s, pal), p);
}
