#pragma once

// What the GDI handles point at, for the platform's own GDI calls (fonts, text, blits).
// Upper layers see only the opaque handles of Gdi.h.

#include "platform/gdi/FontRequest.h"
#include "platform/gdi/GdiTypes.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace gdi {

class FontInstance;

enum class ObjectKind {
    Dc,
    Font,
    Bitmap,
    Brush,
};

struct Object {
    explicit Object(ObjectKind k) : kind(k) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const ObjectKind kind;
    bool stock = false; // DeleteObject leaves it alone
    int selections = 0; // DCs that hold it now
};

// Hands ownership to the handle table and returns the handle.
void* AddObject(std::unique_ptr<Object> object);

// The live object behind a handle, or null when the handle is unknown or of another kind.
HDC__* FindDc(HDC hdc);
HFONT__* FindFont(HGDIOBJ obj);
HBITMAP__* FindBitmap(HGDIOBJ obj);
HBRUSH__* FindBrush(HGDIOBJ obj);
HBRUSH__* StockHollowBrush();

inline bool IsRectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Grows *into to hold add; empty rectangles add nothing.
inline void UniteRect(RECT* into, const RECT& add)
{
    if (IsRectEmpty(add))
        return;
    if (IsRectEmpty(*into)) {
        *into = add;
        return;
    }
    into->left = std::min(into->left, add.left);
    into->top = std::min(into->top, add.top);
    into->right = std::max(into->right, add.right);
    into->bottom = std::max(into->bottom, add.bottom);
}

} // namespace gdi

// A 32-bit bitmap: one DWORD per pixel, 0xAARRGGBB (bytes B, G, R, A in memory).
struct HBITMAP__ : gdi::Object {
    HBITMAP__(LONG w, LONG h, bool rowsFromTop)
        : gdi::Object(gdi::ObjectKind::Bitmap), width(w), height(h), topDown(rowsFromTop),
          pixels(static_cast<size_t>(w) * static_cast<size_t>(h))
    {
    }

    // Row y counted from the top of the picture, whatever the order in memory.
    DWORD* Row(LONG y) { return pixels.data() + static_cast<size_t>(topDown ? y : height - 1 - y) * width; }

    const LONG width;
    const LONG height;
    const bool topDown;
    std::vector<DWORD> pixels;
};

// A solid brush, or the hollow one (which paints nothing).
struct HBRUSH__ : gdi::Object {
    HBRUSH__(COLORREF c, bool h) : gdi::Object(gdi::ObjectKind::Brush), color(c & 0xFFFFFF), hollow(h) {}

    const COLORREF color;
    const bool hollow;
};

struct HFONT__ : gdi::Object {
    explicit HFONT__(const gdi::FontRequest& r) : gdi::Object(gdi::ObjectKind::Font), request(r) {}
    ~HFONT__() override; // lets go of the instance under the font lock

    const gdi::FontRequest request;
    std::shared_ptr<gdi::FontInstance> instance; // made on first use, under the font lock
};

struct HDC__ : gdi::Object {
    HDC__(HFONT f, HBITMAP b) : gdi::Object(gdi::ObjectKind::Dc), font(f), bitmap(b) {}

    HFONT font;
    HBITMAP bitmap;
    COLORREF bkColor = 0xFFFFFF;
    COLORREF textColor = 0x000000;
    int bkMode = OPAQUE;
    bool boundsEnabled = false;
    RECT bounds{}; // what drawing touched since the last reset; empty when right <= left

    // Adds a rectangle that drawing touched, when collecting is on.
    void AccumulateBounds(const RECT& touched)
    {
        if (boundsEnabled)
            gdi::UniteRect(&bounds, touched);
    }
};
