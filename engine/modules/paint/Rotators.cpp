// The rotated families: fill the 2r x 2r square around the centre by stepping the
// inverse mapping in fixed point, one add per pixel.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/modules/paint/AlphaBlitRow.h"
#include "engine/modules/paint/InvertRow.h"

#include "engine/modules/paint/PixelRules.h"
#include "engine/modules/paint/RasterFamilies.h"

namespace {

// Cosine and sine of the angle at a fixed-point scale; the right angles are exact.
void RotationTerms(double angle, int64_t scale, int64_t* c, int64_t* s)
{
    if (angle == 0.0) {
        *c = scale, *s = 0;
    } else if (angle == 90.0) {
        *c = 0, *s = scale;
    } else if (angle == 180.0) {
        *c = -scale, *s = 0;
    } else if (angle == 270.0) {
        *c = 0, *s = -scale;
    } else {
        const double radians = angle * 3.14159 / 180.0;
        *c = int64_t(std::cos(radians) * double(scale));
        *s = int64_t(std::sin(radians) * double(scale));
    }
}

// Destination column or row inside [low, high), compared unsigned so that negative
// positions never pass.
inline bool InClip(int64_t v, int32_t low, int32_t high)
{
    return uint32_t(v) >= uint32_t(low) && uint32_t(v) < uint32_t(high);
}

int64_t FloorDiv(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// Narrows [*lo, *hi] to the i for which low <= a + i * b <= high.
void NarrowSpan(int64_t a, int64_t b, int64_t low, int64_t high, int64_t* lo, int64_t* hi)
{
    if (b == 0) {
        if (a < low || a > high)
            *hi = *lo - 1;
        return;
    }
    int64_t first = CeilDiv(low - a, b), last = FloorDiv(high - a, b);
    if (b < 0)
        first = CeilDiv(high - a, b), last = FloorDiv(low - a, b);
    *lo = std::max(*lo, first);
    *hi = std::min(*hi, last);
}

// The columns of a row that may be drawn: inside the square and the clip rectangle.
void RowSpan(const RasterDest& d, int32_t r, int64_t* lo, int64_t* hi)
{
    *lo = std::max<int64_t>(0, int64_t(d.clip.left) - d.x0);
    *hi = std::min<int64_t>(2 * int64_t(r) - 1, int64_t(d.clip.right) - 1 - d.x0);
}

struct Square {
    int32_t r, w, h, boundW, boundH;
};

Square SquareOf(const RasterSource& s)
{
    const int32_t w = s.drawWidth, h = s.drawHeight;
    return {RotationRadius(w, h), w, h, w < s.width ? w : s.width, h < s.height ? h : s.height};
}

// Walks the nearest rotation span by span: for each row, the columns lo to hi whose u
// and v fall inside the source (the bounds are exact), with the destination pixel of lo
// and the numerators there; span(out, count, uNum, vNum, c, s, hw, hh) does the pixels.
template <class Span>
void ForEachNearestSpan(const RasterDest& d, const RasterSource& s, double angle, const Span& span)
{
    const Square q = SquareOf(s);
    if (q.boundW <= 0 || q.boundH <= 0)
        return;
    int64_t c, sn;
    RotationTerms(angle, 1024, &c, &sn);
    const int64_t hw = (q.w + 1) / 2, hh = (q.h + 1) / 2;
    for (int32_t j = 0; j < 2 * q.r; ++j) {
        const int64_t y = int64_t(d.y0) + j;
        if (!InClip(y, d.clip.top, d.clip.bottom))
            continue;
        const int64_t dy = j - q.r;
        const int64_t uStart = -q.r * c - dy * sn; // dx x C - dy x S at dx = -r
        const int64_t vStart = q.r * sn - dy * c;  // -dx x S - dy x C at dx = -r
        int64_t lo, hi;
        RowSpan(d, q.r, &lo, &hi);
        NarrowSpan(uStart, c, -hw * 1024, (q.boundW - hw) * 1024 - 1, &lo, &hi);
        NarrowSpan(vStart, -sn, (hh - q.boundH + 1) * 1024, hh * 1024 + 1023, &lo, &hi);
        if (lo > hi)
            continue;
        // The numerators stay within 32 bits for any image of 16-bit size.
        span(d.pixels + (y * d.stride + d.x0 + lo) * 4, int32_t(hi - lo + 1), int32_t(uStart + lo * c),
             int32_t(vStart - lo * sn), int32_t(c), int32_t(sn), int32_t(hw), int32_t(hh));
    }
}

template <class Reader, class Rule>
void RotateNearest(const RasterDest& d, const RasterSource& s, double angle, const Reader& reader, const Rule& rule)
{
    ForEachNearestSpan(
        d, s, angle,
        [&](uint8_t* out, int32_t count, int32_t uNum, int32_t vNum, int32_t c, int32_t sn, int32_t hw, int32_t hh) {
            for (int32_t i = 0; i < count; ++i, uNum += c, vNum -= sn, out += 4) {
                uint32_t p;
                if (reader.Get(s.x + hw + (uNum >> 10), s.y + hh - (vNum >> 10), &p))
                    rule.Apply(out, p);
            }
        });
}

// The true-colour nearest rotation span by span, its source pixels gathered into a row:
// row(out, pixels, count). A rotated image, when given, holds the rows already gathered.
template <class Row>
void ForEachGatheredSpan(const RasterDest& d, const RasterSource& s, double angle, const RotatedImage* rotated,
                         const Row& row)
{
    if (rotated) {
        const int32_t side = 2 * rotated->radius;
        for (int32_t j = 0; j < side; ++j) {
            const int64_t y = int64_t(d.y0) + j;
            if (!InClip(y, d.clip.top, d.clip.bottom))
                continue;
            int64_t lo, hi;
            RowSpan(d, rotated->radius, &lo, &hi);
            lo = std::max<int64_t>(lo, rotated->spans[size_t(j)].first);
            hi = std::min<int64_t>(hi, rotated->spans[size_t(j)].last);
            if (lo <= hi)
                row(d.pixels + (y * d.stride + d.x0 + lo) * 4, &rotated->pixels[size_t(j) * side + size_t(lo)],
                    int32_t(hi - lo + 1));
        }
        return;
    }
    std::vector<uint32_t> gathered;
    ForEachNearestSpan(
        d, s, angle,
        [&](uint8_t* out, int32_t count, int32_t uNum, int32_t vNum, int32_t c, int32_t sn, int32_t hw, int32_t hh) {
            const uint8_t* base = s.pixels + (int64_t(s.y + hh) * s.stride + s.x + hw) * 4;
            if (c == 1024 && sn == 0) {
                // Unturned: the span is one run of a source row, read where it lies.
                row(out,
                    reinterpret_cast<const uint32_t*>(base +
                                                      (int64_t(uNum >> 10) - int64_t(vNum >> 10) * s.stride) * 4),
                    count);
                return;
            }
            gathered.resize(size_t(count));
            for (int32_t i = 0; i < count; ++i, uNum += c, vNum -= sn)
                gathered[i] = LoadPixel(base + (int64_t(uNum >> 10) - int64_t(vNum >> 10) * s.stride) * 4);
            row(out, gathered.data(), count);
        });
}

template <class Rule>
void RotateTrueColor(const RasterDest& d, const RasterSource& s, double angle, const RotatedImage* rotated,
                     const Rule& rule)
{
    ForEachGatheredSpan(d, s, angle, rotated, [&](uint8_t* out, const uint32_t* pixels, int32_t count) {
        for (int32_t i = 0; i < count; ++i, out += 4)
            rule.Apply(out, pixels[i]);
    });
}

template <class Reader>
void RotateBilinear(const RasterDest& d, const RasterSource& s, const RasterParams& p, const Reader& reader)
{
    const Square q = SquareOf(s);
    if (q.boundW <= 0 || q.boundH <= 0)
        return;
    const SmoothRule rule{OpacityFactor(p.opacity) & 255};
    int64_t c, sn;
    RotationTerms(p.angle, 65536, &c, &sn);
    for (int32_t j = 0; j < 2 * q.r; ++j) {
        const int64_t y = int64_t(d.y0) + j;
        if (!InClip(y, d.clip.top, d.clip.bottom))
            continue;
        const int64_t dy = j - q.r;
        const int64_t uStart = -q.r * c - dy * sn + int64_t(q.w + 1) * 32768;
        const int64_t vStart = -q.r * sn + dy * c + int64_t(q.h + 1) * 32768;
        int64_t lo, hi;
        RowSpan(d, q.r, &lo, &hi);
        NarrowSpan(uStart, c, 0, int64_t(q.boundW) * 65536 - 1, &lo, &hi);
        NarrowSpan(vStart, sn, 0, int64_t(q.boundH) * 65536 - 1, &lo, &hi);
        if (lo > hi)
            continue;
        // Inside the span U and V lie in [0, size x 65536): unsigned 32-bit arithmetic.
        uint32_t uFix = uint32_t(uStart + lo * c), vFix = uint32_t(vStart + lo * sn);
        const uint32_t cStep = uint32_t(int32_t(c)), sStep = uint32_t(int32_t(sn));
        uint8_t* out = d.pixels + (y * d.stride + d.x0 + lo) * 4;
        for (int64_t i = lo; i <= hi; ++i, uFix += cStep, vFix += sStep, out += 4) {
            const int64_t u = uFix >> 16, v = vFix >> 16;
            const int64_t sx = s.x + u, sy = s.y + v;
            uint32_t p00;
            reader.Get(sx, sy, &p00);
            if (u != 0 && u != q.boundW - 1 && v != 0 && v != q.boundH - 1) {
                uint32_t p10, p01, p11;
                reader.Get(sx + 1, sy, &p10);
                reader.Get(sx, sy + 1, &p01);
                reader.Get(sx + 1, sy + 1, &p11);
                p00 = Bilinear4(p00, p10, p01, p11, uint32_t(uFix >> 8) & 255, uint32_t(vFix >> 8) & 255);
            }
            rule.Apply(out, p00);
        }
    }
}

// rotate(rule) draws the rotation with one pixel rule.
template <bool Palette, class Rotate> void RotateMaskedFamily(const RasterParams& p, const Rotate& rotate)
{
    if (p.opacity >= 1.0) {
        rotate(MaskedCopyRule{});
    } else if (p.opacity > 0.0) {
        rotate(MaskedPartialRule<Palette>{OpacityFactor(p.opacity), TintColor::Of(p.tint)});
    }
}

// Rotated alpha: the partial rule from opacity 0 (k = 0) up to 1, the full rule otherwise.
template <bool Palette, class Rotate> void RotateAlphaFamily(const RasterParams& p, const Rotate& rotate)
{
    const TintColor tint = TintColor::Of(p.tint);
    if (p.opacity >= 0.0 && p.opacity < 1.0) {
        rotate(AlphaRule<Palette, false, false>{OpacityFactor(p.opacity), tint});
    } else {
        rotate(AlphaRule<Palette, true, false>{0, tint});
    }
}

// The rotation with a rule, from the true-colour source or its rotated image.
auto TrueColorRotation(const RasterDest& d, const RasterSource& s, double angle, const RotatedImage* rotated)
{
    return [&d, &s, angle, rotated](const auto& rule) { RotateTrueColor(d, s, angle, rotated, rule); };
}

// The rotation with a rule, read through a palette reader.
template <class Reader> auto ReaderRotation(const RasterDest& d, const RasterSource& s, double angle, Reader reader)
{
    return [&d, &s, angle, reader](const auto& rule) { RotateNearest(d, s, angle, reader, rule); };
}

template <int Bytes> PaletteReader<Bytes> Palette(const RasterSource& s, const RasterPalette& pal, bool keyAsClear)
{
    return {s.pixels, s.stride, &pal, keyAsClear};
}

} // namespace

int32_t RotationRadius(int32_t w, int32_t h)
{
    if (w <= 0 || h <= 0)
        return 0;
    return int32_t(std::sqrt((w * 0.5) * (w * 0.5) + (h * 0.5) * (h * 0.5)));
}

RotatedImage MakeRotatedImage(const RasterSource& s, double angle)
{
    RotatedImage rotated;
    rotated.radius = SquareOf(s).r;
    const int32_t side = 2 * rotated.radius;
    rotated.pixels.assign(size_t(side) * side, 0);
    rotated.spans.resize(size_t(side));
    const RasterDest square{reinterpret_cast<uint8_t*>(rotated.pixels.data()), side, 0, 0, RECT{0, 0, side, side}};
    ForEachGatheredSpan(square, s, angle, nullptr, [&](uint8_t* out, const uint32_t* pixels, int32_t count) {
        const size_t at = size_t(reinterpret_cast<uint32_t*>(out) - rotated.pixels.data());
        const int32_t first = int32_t(at % size_t(side));
        std::copy(pixels, pixels + count, rotated.pixels.begin() + std::ptrdiff_t(at));
        rotated.spans[at / size_t(side)] = {first, first + count - 1};
    });
    return rotated;
}

void RotateMasked(const RasterDest& d, const RasterSource& s, const RasterParams& p, const RotatedImage* rotated)
{
    RotateMaskedFamily<false>(p, TrueColorRotation(d, s, p.angle, rotated));
}

void RotateAlpha(const RasterDest& d, const RasterSource& s, const RasterParams& p, const RotatedImage* rotated)
{
    if (p.tint == 0xFF00FF && !(p.opacity >= 0.0 && p.opacity < 1.0)) {
        // The full rule without tint: the vector alpha row blends each gathered span.
        ForEachGatheredSpan(d, s, p.angle, rotated, [](uint8_t* out, const uint32_t* pixels, int32_t count) {
            BlitAlphaRowFull(out, reinterpret_cast<const uint8_t*>(pixels), count);
        });
        return;
    }
    RotateAlphaFamily<false>(p, TrueColorRotation(d, s, p.angle, rotated));
}

void RotateSmooth(const RasterDest& d, const RasterSource& s, const RasterParams& p)
{
    RotateBilinear(d, s, p, TrueColorReader{s.pixels, s.stride});
}

void RotateInvert(const RasterDest& d, const RasterSource& s, const RasterParams& p, const RotatedImage* rotated)
{
    if (p.opacity != 0.0)
        ForEachGatheredSpan(d, s, p.angle, rotated, InvertRow);
}

void RotatePalette8(const RasterDest& d, const RasterSource& s, const RasterPalette& pal, const RasterParams& p)
{
    RotateMaskedFamily<true>(p, ReaderRotation(d, s, p.angle, Palette<1>(s, pal, false)));
}

void RotatePalette16(const RasterDest& d, const RasterSource& s, const RasterPalette& pal, const RasterParams& p)
{
    RotateAlphaFamily<true>(p, ReaderRotation(d, s, p.angle, Palette<2>(s, pal, false)));
}

void RotatePalette8Smooth(const RasterDest& d, const RasterSource& s, const RasterPalette& pal, const RasterParams& p)
{
    RotateBilinear(d, s, p, Palette<1>(s, pal, true));
}

void RotatePalette16Smooth(const RasterDest& d, const RasterSource& s, const RasterPalette& pal, const RasterParams& p)
{
    RotateBilinear(d, s, p, Palette<2>(s, pal, true));
}

void RotatePaletteInvert(const RasterDest& d, const RasterSource& s, const RasterPalette& pal, const RasterParams& p,
                         bool twoBytes)
{
    if (twoBytes) {
        RotateNearest(d, s, p.angle, Palette<2>(s, pal, false), InvertRule{});
    } else {
        RotateNearest(d, s, p.angle, Palette<1>(s, pal, false), InvertRule{});
    }
}
