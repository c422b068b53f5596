/*
 * Gives each window a bitmap to draw on and shows it on the display when its DC is released. GetDC
 * creates or reuses the bitmap and hands out a DC on it, ReleaseDC presents the pixels and deletes
 * the DC, and BeginPaint and EndPaint wrap this pair for painting. InvalidateRect marks the window
 * and posts WM_PAINT. Bitmaps and flags sit in one map behind a mutex that is not recursive, so
 * BeginPaint calls GetDC and sends messages with it released.
 */
#include "platform/display/DisplayWindows.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/win/Window.h"

#include <map>
#include <mutex>

namespace {

// A top-level window's back buffer and its paint state.
struct Surface {
    HBITMAP bitmap = nullptr;
    HDC dc = nullptr; // the one DC out on the buffer
    bool erase = false;
    bool paintQueued = false;
};

struct Surfaces {
    std::mutex mutex;
    std::map<HWND, Surface> windows;
};

// Allocated once and never deleted, so the map stays usable while static objects are destroyed at
// exit.
Surfaces& TheSurfaces()
{
    static Surfaces* surfaces = new Surfaces;
    return *surfaces;
}

// Mutex held: buffers of windows that died go.
void ForgetDeadLocked(Surfaces& s)
{
    for (auto it = s.windows.begin(); it != s.windows.end();) {
        // A dead window whose DC is still out keeps its entry: the bitmap is selected into that
        // DC, and ReleaseDC must still find it.
        if (!IsWindow(it->first) && it->second.dc == nullptr) {
            DeleteObject(it->second.bitmap);
            it = s.windows.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace

HDC GetDC(HWND hwnd)
{
    RECT rc;
    if (!IsWindow(hwnd) || !GetClientRect(hwnd, &rc) || rc.right <= 0 || rc.bottom <= 0)
        return nullptr;
    Surfaces& s = TheSurfaces();
    std::lock_guard lock(s.mutex);
    ForgetDeadLocked(s);
    Surface& surface = s.windows[hwnd];
    if (surface.dc != nullptr)
        return nullptr; // one DC at a time per window
    BITMAP bm{};
    // A buffer of the right size is kept with its old contents; after a resize it is replaced and
    // the earlier drawing is gone.
    if (surface.bitmap == nullptr || !GetObjectA(surface.bitmap, sizeof bm, &bm) || bm.bmWidth != rc.right ||
        bm.bmHeight != rc.bottom) {
        if (surface.bitmap != nullptr)
            DeleteObject(surface.bitmap);
        surface.bitmap = static_cast<HBITMAP>(gdi::AddObject(std::make_unique<HBITMAP__>(rc.right, rc.bottom, true)));
    }
    surface.dc = CreateCompatibleDC(nullptr);
    SelectObject(surface.dc, surface.bitmap);
    return surface.dc;
}

int ReleaseDC(HWND hwnd, HDC hdc)
{
    Surfaces& s = TheSurfaces();
    std::lock_guard lock(s.mutex);
    auto it = s.windows.find(hwnd);
    if (it == s.windows.end() || it->second.dc != hdc || hdc == nullptr)
        return 0;
    HBITMAP__* bitmap = gdi::FindBitmap(it->second.bitmap);
    DisplayPresent(hwnd, bitmap->pixels.data(), bitmap->width, bitmap->height, bitmap->width * 4, nullptr, 0);
    DeleteDC(hdc);
    it->second.dc = nullptr;
    return 1;
}

BOOL InvalidateRect(HWND hwnd, const RECT*, BOOL erase)
{
    if (!IsWindow(hwnd))
        return FALSE;
    bool post = false;
    {
        Surfaces& s = TheSurfaces();
        std::lock_guard lock(s.mutex);
        Surface& surface = s.windows[hwnd];
        surface.erase = surface.erase || erase;
        // Further calls before the next BeginPaint post nothing, so many invalidations lead to one
        // WM_PAINT while their erase requests add up.
        post = !surface.paintQueued;
        surface.paintQueued = true;
    }
    return !post || PostMessageA(hwnd, WM_PAINT, 0, 0);
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps)
{
    if (ps == nullptr)
        return nullptr;
    bool erase = false;
    {
        Surfaces& s = TheSurfaces();
        std::lock_guard lock(s.mutex);
        auto it = s.windows.find(hwnd);
        if (it != s.windows.end()) {
            // Both flags are cleared before painting starts, so an InvalidateRect made while
            // painting queues a new WM_PAINT.
            erase = it->second.erase;
            it->second.erase = false;
            it->second.paintQueued = false;
        }
    }
    *ps = PAINTSTRUCT{};
    ps->hdc = GetDC(hwnd);
    if (ps->hdc == nullptr)
        return nullptr;
    GetClientRect(hwnd, &ps->rcPaint);
    // fErase is set only if an erase was asked for and the WM_ERASEBKGND handler returned 0, which
    // leaves the erasing to the caller.
    ps->fErase = erase && SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(ps->hdc), 0) == 0;
    return ps->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) { return ps != nullptr && ReleaseDC(hwnd, ps->hdc) ? TRUE : FALSE; }
