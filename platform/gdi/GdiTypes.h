/*
 * Declares the handle types, records and flag values that the GDI headers and their
 * implementations share. Callers fill or read the records by Win32 layout, so the assertions stop
 * the build if a field's width or the padding differs. Handles are pointers to structs that are
 * only named here, which lets the compiler tell a font from a bitmap.
 */
#pragma once

// GDI handles, records and constants, with the widths and layouts Win32 gives them.

#include "platform/win/Types.h"

#include <cstddef>

// Handles are distinct pointer types; every one converts to HGDIOBJ.
struct HDC__;
struct HFONT__;
struct HBITMAP__;
typedef HDC__* HDC;
typedef HFONT__* HFONT;
typedef HBITMAP__* HBITMAP;
// The kind is lost in this type, so functions that take it must find it out from the object
// itself.
typedef void* HGDIOBJ;

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight; // negative: rows from top to bottom
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

// Blue comes first, the same byte order as a 32-bit pixel in memory.
struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};
static_assert(sizeof(RGBQUAD) == 4);

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
// The 40-byte header plus one 4-byte colour entry.
static_assert(sizeof(BITMAPINFO) == 44);

struct TEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
// Eleven 4-byte LONGs make 44, nine BYTEs make 53, and alignment pads that to 56.
static_assert(sizeof(TEXTMETRICA) == 56);
static_assert(offsetof(TEXTMETRICA, tmFirstChar) == 44);

// CreateDIBSection
constexpr UINT DIB_RGB_COLORS = 0;
constexpr DWORD BI_RGB = 0;

// SetBkMode
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// SetBoundsRect and GetBoundsRect
constexpr UINT DCB_RESET = 0x0001;
constexpr UINT DCB_ACCUMULATE = 0x0002;
// Equals 3, so a test for DCB_RESET or DCB_ACCUMULATE with & is also true for DCB_SET.
constexpr UINT DCB_SET = DCB_RESET | DCB_ACCUMULATE;
constexpr UINT DCB_ENABLE = 0x0004;
constexpr UINT DCB_DISABLE = 0x0008;

// CreateFontA
constexpr int FW_DONTCARE = 0;
constexpr int FW_NORMAL = 400;
constexpr int FW_SEMIBOLD = 600;
constexpr int FW_BOLD = 700;
constexpr DWORD ANSI_CHARSET = 0;
constexpr DWORD DEFAULT_CHARSET = 1;
constexpr DWORD GB2312_CHARSET = 134;
constexpr DWORD OUT_DEFAULT_PRECIS = 0;
constexpr DWORD CLIP_DEFAULT_PRECIS = 0;
constexpr DWORD DEFAULT_QUALITY = 0;
constexpr DWORD PROOF_QUALITY = 2;
constexpr DWORD DEFAULT_PITCH = 0;
constexpr DWORD FIXED_PITCH = 1;
constexpr DWORD VARIABLE_PITCH = 2;
// Counts the terminating zero, which leaves 31 bytes for the name.
constexpr size_t LF_FACESIZE = 32;
