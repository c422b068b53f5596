#pragma once

// Painting windows: solid brushes, rectangle fills, system colours, copies between bitmaps,
// bitmaps from BMP files, and device contexts of top-level windows.
//
// A top-level window's DC draws into a 32-bit back buffer of its client size, kept per
// window: ReleaseDC and EndPaint bring what was drawn to the screen (DisplayPresent).
// InvalidateRect queues one WM_PAINT for the window (with the erase flag remembered);
// BeginPaint sends WM_ERASEBKGND first when an erase was asked for and the window
// did not answer it as done.

#include "platform/gdi/GdiTypes.h"

//---- Brushes and fills ----

constexpr int HOLLOW_BRUSH = 5;
constexpr int NULL_BRUSH = HOLLOW_BRUSH;
constexpr int COLOR_BTNFACE = 15;

HBRUSH CreateSolidBrush(COLORREF color);
// HOLLOW_BRUSH only; NULL for other kinds. Stock objects are never deleted.
HGDIOBJ GetStockObject(int kind);
// Fills the rectangle (clipped to the DC's bitmap) with the brush's colour; a hollow
// brush paints nothing. Returns FALSE for a bad DC or brush.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
// The colours of the classic Windows scheme (COLOR_BTNFACE is 240, 240, 240).
COLORREF GetSysColor(int index);

//---- Copies ----

constexpr DWORD SRCCOPY = 0x00CC0020;

// SRCCOPY only: copies the source rectangle of the source DC's bitmap into the
// destination rectangle, stretched by nearest pixels; both clipped to their bitmaps.
BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc, int wSrc,
                int hSrc, DWORD rop);
BOOL BitBlt(HDC hdcDest, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop);

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};
// A bitmap's record (the size of BITMAP); 0 for another handle.
int GetObjectA(HGDIOBJ obj, int size, LPVOID out);

//---- Bitmaps from files ----

constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT LR_LOADFROMFILE = 0x0010;
constexpr UINT LR_CREATEDIBSECTION = 0x2000;
constexpr UINT LR_DEFAULTSIZE = 0x0040;

// IMAGE_BITMAP with LR_LOADFROMFILE only: a BMP file (GBK path) as a 32-bit bitmap of its
// own size (cx and cy must be 0). NULL when the file is missing or not a BMP.
HANDLE LoadImageA(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad);

//---- Window device contexts ----

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};

// The top-level window's DC (its back buffer); NULL for a window the display does not host.
HDC GetDC(HWND hwnd);
// Presents the back buffer and lets the DC go.
int ReleaseDC(HWND hwnd, HDC hdc);
// Queues one WM_PAINT for the window; an erase request is kept until BeginPaint.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
