/*
 * Draws and measures text on a DC, one glyph at a time, from the coverage bitmaps of a
 * FontInstance. CreateFontA turns its arguments into a FontRequest kept by the font object; the
 * other calls look up the instance for the DC's font under the shared font lock and hold that lock
 * until they return. Drawing and measuring split the string the same way and add the same
 * advances, so both agree on its width. Coordinates are computed in 64 bits and cut to the bitmap
 * before they are narrowed.
 */
#include "platform/gdi/FontCache.h"
#include "platform/gdi/FontInstance.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/win/Gbk.h"

#include <algorithm>
#include <cstring>

namespace {

// Calls f with the code of each character: a byte, or lead << 8 | trail.
template <class F> void ForEachChar(LPCSTR text, int count, F f)
{
    for (int i = 0; i < count;) {
        const BYTE c = static_cast<BYTE>(text[i]);
        // A lead byte at the very end has no partner and is passed on alone as a one-byte code, so
        // text[i + 1] stays below count. Bytes D6 D0 41, with D6 a lead byte, give the codes
        // 0xD6D0 and 0x41.
        if (IsDBCSLeadByte(c) && i + 1 < count) {
            f(static_cast<UINT>(c) << 8 | static_cast<BYTE>(text[i + 1]));
            i += 2;
        } else {
            f(c);
            i += 1;
        }
    }
}

long long TextWidth(gdi::FontInstance& font, LPCSTR text, int count)
{
    long long width = 0;
    ForEachChar(text, count, [&](UINT code) { width += font.GetGlyph(code).advance; });
    return width;
}

// COLORREF (red in the low byte) to a DIB pixel (red in bits 16 to 23).
DWORD PixelOf(COLORREF color) { return (color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF); }

// Mixes each colour byte by a coverage of 0 to 255, adding 127 to round to the nearest: s 200 over
// d 100 at a 128 gives (25600 + 12700 + 127) / 255 = 150. A mixed pixel has bits 24 to 31 zero.
DWORD Blend(DWORD dst, DWORD src, int a)
{
    if (a == 255)
        return src;
    DWORD out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int s = src >> shift & 0xFF;
        const int d = dst >> shift & 0xFF;
        out |= static_cast<DWORD>((s * a + d * (255 - a) + 127) / 255) << shift;
    }
    return out;
}

// Columns [*x0, *x1) and rows [*y0, *y1) cut to the bitmap; false when nothing is left.
bool Clip(const HBITMAP__& bitmap, long long* x0, long long* y0, long long* x1, long long* y1)
{
    *x0 = std::max<long long>(*x0, 0);
    *y0 = std::max<long long>(*y0, 0);
    *x1 = std::min<long long>(*x1, bitmap.width);
    *y1 = std::min<long long>(*y1, bitmap.height);
    return *x0 < *x1 && *y0 < *y1;
}

// The clipped rectangle as drawing bounds of the DC.
void Touch(HDC__& dc, long long x0, long long y0, long long x1, long long y1)
{
    dc.AccumulateBounds(
        RECT{static_cast<LONG>(x0), static_cast<LONG>(y0), static_cast<LONG>(x1), static_cast<LONG>(y1)});
}

// Takes half-open columns and rows. A zero width, as for an empty string, fails the clip, so
// nothing is drawn and the DC's bounds stay as they were.
void FillRect(HDC__& dc, long long x0, long long y0, long long x1, long long y1, DWORD pixel)
{
    HBITMAP__& bitmap = *dc.bitmap;
    if (!Clip(bitmap, &x0, &y0, &x1, &y1))
        return;
    Touch(dc, x0, y0, x1, y1);
    for (long long y = y0; y < y1; ++y)
        std::fill(bitmap.Row(static_cast<LONG>(y)) + x0, bitmap.Row(static_cast<LONG>(y)) + x1, pixel);
}

void DrawGlyph(HDC__& dc, long long left, long long top, const gdi::Glyph& glyph, DWORD pixel)
{
    HBITMAP__& bitmap = *dc.bitmap;
    long long x0 = left, y0 = top, x1 = left + glyph.width, y1 = top + glyph.rows;
    if (!Clip(bitmap, &x0, &y0, &x1, &y1))
        return;
    Touch(dc, x0, y0, x1, y1);
    for (long long y = y0; y < y1; ++y) {
        // Coverage is indexed from the glyph's unclipped corner, so a glyph cut by the bitmap's
        // edge still lines up: with left at -3, column 0 of the bitmap reads coverage[3].
        const BYTE* coverage = glyph.coverage.data() + (y - top) * glyph.width;
        DWORD* row = bitmap.Row(static_cast<LONG>(y));
        for (long long x = x0; x < x1; ++x) {
            const BYTE a = coverage[x - left];
            if (a != 0)
                row[x] = Blend(row[x], pixel, a);
        }
    }
}

// The longest prefix of at most LF_FACESIZE - 1 bytes that does not split a character.
std::string FaceName(LPCSTR face)
{
    if (face == nullptr)
        return {};
    const size_t length = strnlen(face, LF_FACESIZE - 1);
    size_t end = 0;
    while (end < length) {
        const size_t step = IsDBCSLeadByte(static_cast<BYTE>(face[end])) ? 2 : 1;
        // A two-byte character that would cross the limit is dropped whole: with a limit of 31, 30
        // ASCII bytes followed by a two-byte character leave 30 bytes.
        if (end + step > length)
            break;
        end += step;
    }
    return std::string(face, end);
}

} // namespace

HFONT CreateFontA(int height, int, int, int, int weight, DWORD italic, DWORD underline, DWORD, DWORD, DWORD, DWORD,
                  DWORD, DWORD, LPCSTR face)
{
    gdi::FontRequest request;
    request.height = height;
    // Zero and negative weights select the normal weight, and anything above 1000 is capped.
    request.weight = weight > 0 ? std::min(weight, 1000) : FW_NORMAL;
    request.italic = italic != 0;
    request.underline = underline != 0;
    request.face = FaceName(face);
    return static_cast<HFONT>(gdi::AddObject(std::make_unique<HFONT__>(request)));
}

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int count)
{
    HDC__* dc = gdi::FindDc(hdc);
    // count is in bytes, and a null text is accepted when it is 0.
    if (dc == nullptr || count < 0 || (text == nullptr && count > 0))
        return FALSE;
    std::lock_guard<std::mutex> lock(gdi::FontLock());
    gdi::FontInstance& font = gdi::InstanceOf(dc->font);
    const gdi::FontMetrics& metrics = font.Metrics();
    const long long width = TextWidth(font, text, count);
    // The background goes down before the glyphs, which blend with whatever is already in the
    // bitmap.
    if (dc->bkMode == OPAQUE)
        FillRect(*dc, x, y, x + width, static_cast<long long>(y) + font.Height(), PixelOf(dc->bkColor));

    const DWORD pixel = PixelOf(dc->textColor);
    const long long baseline = static_cast<long long>(y) + metrics.ascent;
    long long pen = x;
    ForEachChar(text, count, [&](UINT code) {
        const gdi::Glyph& glyph = font.GetGlyph(code);
        // glyph.left and glyph.top shift the picture but not the pen: with y 10, ascent 12 and
        // glyph.top 9, the first row lands on row 13.
        DrawGlyph(*dc, pen + glyph.left, baseline - glyph.top, glyph, pixel);
        pen += glyph.advance;
    });
    if (dc->font->request.underline) {
        const long long top = static_cast<long long>(y) + metrics.underlineTop;
        FillRect(*dc, x, top, x + width, top + metrics.underlineThickness, pixel);
    }
    return TRUE;
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int count, SIZE* size)
{
    HDC__* dc = gdi::FindDc(hdc);
    if (dc == nullptr || count < 0 || (text == nullptr && count > 0) || size == nullptr)
        return FALSE;
    std::lock_guard<std::mutex> lock(gdi::FontLock());
    gdi::FontInstance& font = gdi::InstanceOf(dc->font);
    // The 64-bit sum is capped, so an enormous width cannot wrap to a negative cx.
    size->cx = static_cast<LONG>(std::min<long long>(TextWidth(font, text, count), INT32_MAX));
    size->cy = font.Height();
    return TRUE;
}

BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* tm)
{
    HDC__* dc = gdi::FindDc(hdc);
    if (dc == nullptr || tm == nullptr)
        return FALSE;
    std::lock_guard<std::mutex> lock(gdi::FontLock());
    gdi::FontInstance& font = gdi::InstanceOf(dc->font);
    const gdi::FontMetrics& m = font.Metrics();
    const gdi::FontRequest& request = dc->font->request;
    *tm = TEXTMETRICA{};
    tm->tmHeight = font.Height();
    tm->tmAscent = m.ascent;
    tm->tmDescent = m.descent;
    tm->tmInternalLeading = m.internalLeading;
    tm->tmExternalLeading = m.externalLeading;
    tm->tmAveCharWidth = m.aveCharWidth;
    tm->tmMaxCharWidth = m.maxCharWidth;
    tm->tmWeight = request.weight;
    tm->tmDigitizedAspectX = 96;
    tm->tmDigitizedAspectY = 96;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFF;
    tm->tmDefaultChar = 0x1F;
    tm->tmBreakChar = 0x20;
    tm->tmItalic = request.italic ? 0xFF : 0;
    tm->tmUnderlined = request.underline ? 0xFF : 0;
    tm->tmCharSet = static_cast<BYTE>(GB2312_CHARSET);
    return TRUE;
}
