/*
 * Fills rectangles, copies pixels between device contexts and describes bitmaps, all on 32-bit
 * pixel buffers in memory. Handles are resolved through the gdi lookups first, and a failed lookup
 * ends the call before anything is drawn. FillRect and StretchBlt clip to the target bitmap, write
 * its rows directly and then report the clipped area to the DC as drawing bounds.
 */
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObjects.h"

#include <algorithm>
#include <cstring>

namespace {

// COLORREF keeps red in its low byte while the bitmap wants blue there, so the two trade places:
// RGB(240, 128, 0) becomes 0xF08000.
DWORD Pixel(COLORREF c)
{
    return (static_cast<DWORD>(GetRValue(c)) << 16) | (static_cast<DWORD>(GetGValue(c)) << 8) | GetBValue(c);
}

// A rectangle wholly outside comes back reversed: columns 120 to 150 on a width of 100 give left
// 120, right 100. Callers must test for that before using it as a pointer range.
RECT Clip(const RECT& r, LONG width, LONG height)
{
    return RECT{std::max<LONG>(r.left, 0), std::max<LONG>(r.top, 0), std::min(r.right, width),
                std::min(r.bottom, height)};
}

} // namespace

HBRUSH CreateSolidBrush(COLORREF color)
{
    return static_cast<HBRUSH>(gdi::AddObject(std::make_unique<HBRUSH__>(color, false)));
}

HGDIOBJ GetStockObject(int kind)
{
    return kind == HOLLOW_BRUSH ? static_cast<HGDIOBJ>(gdi::StockHollowBrush()) : nullptr;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    HDC__* dc = gdi::FindDc(hdc);
    HBRUSH__* b = gdi::FindBrush(brush);
    if (dc == nullptr || b == nullptr || rect == nullptr)
        return FALSE;
    if (b->hollow)
        return TRUE;
    HBITMAP__* bitmap = dc->bitmap;
    const RECT r = Clip(*rect, bitmap->width, bitmap->height);
    if (gdi::IsRectEmpty(r))
        return TRUE;
    const DWORD value = Pixel(b->color);
    for (LONG y = r.top; y < r.bottom; ++y)
        std::fill(bitmap->Row(y) + r.left, bitmap->Row(y) + r.right, value);
    dc->AccumulateBounds(r);
    return TRUE;
}

COLORREF GetSysColor(int index)
{
    switch (index) {
    case COLOR_BTNFACE:
        return RGB(240, 240, 240);
    default:
        return RGB(0, 0, 0);
    }
}

BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc, int wSrc,
                int hSrc, DWORD rop)
{
    HDC__* dst = gdi::FindDc(hdcDest);
    HDC__* src = gdi::FindDc(hdcSrc);
    // Sizes must be positive, which also keeps the divisions by hDest and wDest below valid;
    // mirroring is refused.
    if (dst == nullptr || src == nullptr || rop != SRCCOPY || wDest <= 0 || hDest <= 0 || wSrc <= 0 || hSrc <= 0)
        return FALSE;
    HBITMAP__* to = dst->bitmap;
    HBITMAP__* from = src->bitmap;
    const RECT r = Clip(RECT{xDest, yDest, xDest + wDest, yDest + hDest}, to->width, to->height);
    for (LONG y = r.top; y < r.bottom; ++y) {
        // Rounds down to one source row: stretching 2 rows to 4 reads rows 0, 0, 1, 1. Measuring
        // from yDest, not from the clipped top, keeps the picture in place when its upper part is
        // cut off.
        const long long sy = ySrc + static_cast<long long>(y - yDest) * hSrc / hDest;
        if (sy < 0 || sy >= from->height)
            continue;
        const DWORD* in = from->Row(static_cast<LONG>(sy));
        DWORD* out = to->Row(y);
        for (LONG x = r.left; x < r.right; ++x) {
            const long long sx = xSrc + static_cast<long long>(x - xDest) * wSrc / wDest;
            if (sx >= 0 && sx < from->width)
                out[x] = in[sx];
        }
    }
    dst->AccumulateBounds(r);
    return TRUE;
}

BOOL BitBlt(HDC hdcDest, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop)
{
    return StretchBlt(hdcDest, x, y, cx, cy, hdcSrc, x1, y1, cx, cy, rop);
}

int GetObjectA(HGDIOBJ obj, int size, LPVOID out)
{
    HBITMAP__* bitmap = gdi::FindBitmap(obj);
    if (bitmap == nullptr || out == nullptr || size < static_cast<int>(sizeof(BITMAP)))
        return 0;
    // bmBits points into the bitmap's own storage, so it must not be used after the bitmap is
    // deleted.
    BITMAP bm{0, bitmap->width, bitmap->height, bitmap->width * 4, 1, 32, bitmap->pixels.data()};
    std::memcpy(out, &bm, sizeof bm);
    return sizeof bm;
}
