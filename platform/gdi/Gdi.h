#pragma once

// The GDI subset the engine draws with: memory DCs, 32-bit DIB sections, fonts and text.
// Handles follow Win32's rules: an object selected into a DC cannot be deleted, a bitmap
// is selected into one DC at a time, and the objects a new DC starts with are stock
// objects that DeleteObject leaves alone. Every call may be made from any thread; one DC
// is used by one thread at a time.

#include "platform/gdi/GdiTypes.h"

//---- Device contexts and objects ----

// A memory DC holding a 1 x 1 stock bitmap and the stock font; the argument is ignored.
HDC CreateCompatibleDC(HDC hdc);
// Deletes the DC; the objects selected into it become free to delete.
BOOL DeleteDC(HDC hdc);
// Selects a font or bitmap; returns the object of that kind it replaces, NULL on failure.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj);
// Frees a font or bitmap; FALSE for an unknown handle or one still selected into a DC.
BOOL DeleteObject(HGDIOBJ obj);

COLORREF SetBkColor(HDC hdc, COLORREF color);   // CLR_INVALID on a bad DC
COLORREF SetTextColor(HDC hdc, COLORREF color); // CLR_INVALID on a bad DC
int SetBkMode(HDC hdc, int mode);               // OPAQUE or TRANSPARENT; 0 on failure

// The bounding rectangle of what drawing touched (clipped to the bitmap), collected while
// enabled. Set: DCB_ENABLE / DCB_DISABLE switch collecting, DCB_RESET empties, and
// DCB_ACCUMULATE adds the given rectangle; returns the previous state. Get: copies the
// rectangle, empties it with DCB_RESET, and returns DCB_RESET when it was empty, DCB_SET
// otherwise. Both return 0 on a bad DC.
UINT SetBoundsRect(HDC hdc, const RECT* rect, UINT flags);
UINT GetBoundsRect(HDC hdc, RECT* rect, UINT flags);

//---- DIB sections ----

// 32 bits per pixel, BI_RGB only; a negative height gives rows from top to bottom.
// *bits receives the pixels (owned by the bitmap, zeroed), or NULL on failure.
// hSection must be NULL and offset 0.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE hSection, DWORD offset);

//---- Fonts and text ----

// Height < 0: character height in pixels; > 0: cell height; 0: the default size.
// The face is a GBK name: "宋体" and "黑体" are the Song and Hei faces; other names are
// looked up as installed families, falling back to the Song face. Never fails for a
// valid face pointer. Width, escapement, orientation, strike-out, character set,
// precision, quality and pitch are accepted and ignored: text is GBK, drawn level.
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCSTR face);

// Draws GBK text with the DC's font, its cell's top-left corner at (x, y), into the
// selected 32-bit bitmap: coverage blends the text colour over the pixels (over the
// background colour first when the mode is OPAQUE); the top byte of each pixel is 0.
BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int count);
BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int count, SIZE* size);
BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* metrics);
#include "platform/gdi/GdiPaint.h"
