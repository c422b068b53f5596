#include "platform/display/WindowHost.h"

#include "platform/display/DisplayLoop.h"
#include "platform/display/DisplayServices.h"
#include "platform/display/DisplayThread.h"
#include "platform/display/DisplayWindows.h"
#include "platform/display/InputState.h"
#include "platform/display/WindowActivation.h"
#include "platform/win/Gbk.h"
#include "platform/win/ThreadRole.h"
#include "platform/win/Window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

void CreateSdlWindow(HostedWindow& record, const std::string& title, int x, int y, int cx, int cy)
{
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if ((record.style & WS_CAPTION) != WS_CAPTION)
        flags |= SDL_WINDOW_BORDERLESS;
    if (record.style & WS_THICKFRAME)
        flags |= SDL_WINDOW_RESIZABLE;
    if (record.exStyle & WS_EX_TOPMOST)
        flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    int sx = x == CW_USEDEFAULT ? SDL_WINDOWPOS_UNDEFINED : x;
    int sy = y == CW_USEDEFAULT ? SDL_WINDOWPOS_UNDEFINED : y;
    SDL_Window* window = SDL_CreateWindow(title.c_str(), sx, sy, std::max(cx, 1), std::max(cy, 1), flags);
    if (!window) {
        // The HWND lives on without pixels: its presents are kept, nothing shows.
        std::fprintf(stderr, "display: cannot put a window on screen: %s\n", SDL_GetError());
        return;
    }
    POINT origin = WindowOrigin(window);
    std::lock_guard lock(WindowTable::Instance().Mutex());
    record.window = window;
    record.windowId = SDL_GetWindowID(window);
    record.screenRect = {origin.x, origin.y, origin.x + cx, origin.y + cy};
}

// maximized: where SW_SHOWMAXIMIZED puts the window (null: it is there already).
void ApplyShow(HostedWindow& record, int nCmdShow, const RECT* maximized = nullptr)
{
    if (!record.window)
        return;
    switch (nCmdShow) {
    case SW_HIDE:
        SDL_HideWindow(record.window);
        ActivateNextWindow(record.hwnd);
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        SDL_ShowWindow(record.window);
        SDL_MinimizeWindow(record.window);
        break;
    case SW_SHOWMAXIMIZED:
        SDL_ShowWindow(record.window);
        if (maximized) {
            SDL_SetWindowSize(record.window, maximized->right - maximized->left, maximized->bottom - maximized->top);
            SDL_SetWindowPosition(record.window, maximized->left, maximized->top);
            bool sizeChanged = false;
            ReadWindowGeometry(record, sizeChanged);
            PostSizeMessage(record, SIZE_MAXIMIZED);
        }
        NoteWindowActivated(record.hwnd);
        break;
    case SW_RESTORE:
        SDL_ShowWindow(record.window);
        SDL_RestoreWindow(record.window);
        NoteWindowActivated(record.hwnd);
        break;
    case SW_SHOWNOACTIVATE:
        SDL_ShowWindow(record.window);
        break;
    default:
        SDL_ShowWindow(record.window);
        NoteWindowActivated(record.hwnd);
        break;
    }
}

} // namespace

void ReadWindowGeometry(HostedWindow& record, bool& sizeChanged)
{
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(record.window, &width, &height);
    POINT origin = WindowOrigin(record.window);
    std::lock_guard lock(WindowTable::Instance().Mutex());
    sizeChanged = width != record.screenRect.right - record.screenRect.left ||
                  height != record.screenRect.bottom - record.screenRect.top;
    record.screenRect = {origin.x, origin.y, origin.x + width, origin.y + height};
}

void PostSizeMessage(HostedWindow& record, WPARAM kind)
{
    LONG width = 0;
    LONG height = 0;
    if (kind != SIZE_MINIMIZED) {
        std::lock_guard lock(WindowTable::Instance().Mutex());
        width = record.screenRect.right - record.screenRect.left;
        height = record.screenRect.bottom - record.screenRect.top;
    }
    PostMessageA(record.hwnd, WM_SIZE, kind, MAKELPARAM(width, height));
}

namespace {

void SetIconic(HostedWindow& record, bool iconic)
{
    std::lock_guard lock(WindowTable::Instance().Mutex());
    record.iconic = iconic;
}

void DestroySdlWindow(HostedWindow& record)
{
    ActivateNextWindow(record.hwnd);
    if (record.window)
        SDL_DestroyWindow(record.window);
    record.window = nullptr;
}

} // namespace

HostedWindow* FindOnDisplay(HWND hwnd)
{
    std::lock_guard lock(WindowTable::Instance().Mutex());
    return WindowTable::Instance().Find(hwnd);
}

POINT WindowOrigin(SDL_Window* window)
{
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    return {x, y};
}

BOOL DisplayCreateWindow(HWND hwnd, LPCSTR title, DWORD style, DWORD exStyle, int x, int y, int cx, int cy)
{
    if (!hwnd || cx < 0 || cy < 0 || !IsDisplayRunning())
        return FALSE;
    HostedWindow* record = nullptr;
    {
        std::lock_guard lock(WindowTable::Instance().Mutex());
        if (WindowTable::Instance().Find(hwnd))
            return FALSE;
        record = &WindowTable::Instance().Add(hwnd);
        record->style = style;
        record->exStyle = exStyle;
        record->visible = (style & WS_VISIBLE) != 0;
        record->iconic = (style & (WS_VISIBLE | WS_MINIMIZE)) == (WS_VISIBLE | WS_MINIMIZE);
        int left = x == CW_USEDEFAULT ? 0 : x;
        int top = y == CW_USEDEFAULT ? 0 : y;
        record->screenRect = {left, top, left + cx, top + cy};
    }
    std::string utf8Title = GbkToUtf8Lossy(title ? title : "");
    bool posted = PostDisplayRequest([hwnd, utf8Title, x, y, cx, cy] {
        HostedWindow* record = FindOnDisplay(hwnd);
        if (!record)
            return;
        CreateSdlWindow(*record, utf8Title, x, y, cx, cy);
        if (record->style & WS_VISIBLE)
            ApplyShow(*record, record->style & WS_MINIMIZE   ? SW_SHOWMINIMIZED
                               : record->style & WS_MAXIMIZE ? SW_SHOWMAXIMIZED
                                                             : SW_SHOW);
        std::lock_guard lock(WindowTable::Instance().Mutex());
        record->made = true;
        WindowTable::Instance().Changed().notify_all();
    });
    if (!posted) {
        std::lock_guard lock(WindowTable::Instance().Mutex());
        WindowTable::Instance().Take(hwnd);
        return FALSE;
    }
    return TRUE;
}

void DisplayDestroyWindow(HWND hwnd)
{
    std::shared_ptr<HostedWindow> record;
    {
        std::lock_guard lock(WindowTable::Instance().Mutex());
        record = WindowTable::Instance().Take(hwnd);
        WindowTable::Instance().Changed().notify_all();
    }
    if (!record)
        return;
    ForgetWindowFocus(hwnd);
    // The record lives on until the display thread has let go of its SDL window.
    PostDisplayRequest([record] { DestroySdlWindow(*record); });
}

void CloseAllWindows()
{
    std::vector<std::unique_ptr<HostedWindow>> all;
    {
        std::lock_guard lock(WindowTable::Instance().Mutex());
        all = WindowTable::Instance().TakeAll();
        WindowTable::Instance().Changed().notify_all();
    }
    for (auto& record : all) {
        ForgetWindowFocus(record->hwnd);
        DestroySdlWindow(*record);
    }
}

namespace {

// Asks the display thread to bring the record's dirty parts to the screen, once until it has.
// Needs the table's mutex held.
void PostFlush(HostedWindow& record)
{
    if (record.flushPosted || record.dirty.empty())
        return;
    record.flushPosted = true;
    PostDisplayRequest([hwnd = record.hwnd] {
        if (HostedWindow* record = FindOnDisplay(hwnd))
            FlushWindow(*record, false);
    });
}

// The record of hwnd once the display thread has made its window, or found that it cannot: a
// frame presented while the video still starts waits for the window, so that what was
// presented is on its way to the screen. The record is looked up again after each wait, as
// the window may have gone meanwhile.
HostedWindow* FindWhenMade(std::unique_lock<std::mutex>& lock, HWND hwnd)
{
    for (;;) {
        HostedWindow* record = WindowTable::Instance().Find(hwnd);
        if (!record || record->made)
            return record;
        WindowTable::Instance().Changed().wait(lock);
    }
}

// The record of hwnd, made, once the display thread copies none of the buffers that the
// caller is about to write or free to the screen: the image, or with anyBuffer also the spare.
HostedWindow* FindWhenNotFlushing(std::unique_lock<std::mutex>& lock, HWND hwnd, bool anyBuffer)
{
    for (;;) {
        HostedWindow* record = FindWhenMade(lock, hwnd);
        if (!record || !record->flushing || (!anyBuffer && record->flushing != record->image.data()))
            return record;
        WindowTable::Instance().Changed().wait(lock);
    }
}

} // namespace

BOOL DisplayPresent(HWND hwnd, const void* bgra, int width, int height, int pitch, const RECT* rects, int count)
{
    if (!bgra || width <= 0 || height <= 0 || pitch < width * 4 || count < 0)
        return FALSE;
    const RECT whole{0, 0, width, height};
    if (!rects || count == 0) {
        rects = &whole;
        count = 1;
    }
    std::unique_lock lock(WindowTable::Instance().Mutex());
    HostedWindow* record = FindWhenNotFlushing(lock, hwnd, false);
    if (record && (record->imageWidth != width || record->imageHeight != height))
        record = FindWhenNotFlushing(lock, hwnd, true);
    if (!record)
        return FALSE;
    if (record->imageWidth != width || record->imageHeight != height) {
        record->spare = ZeroedVector<BYTE>();
        record->image = ZeroedVector<BYTE>(static_cast<size_t>(width) * height * 4);
        record->imageWidth = width;
        record->imageHeight = height;
        record->dirty.clear();
        rects = &whole;
        count = 1;
    }
    const auto* source = static_cast<const BYTE*>(bgra);
    const size_t imagePitch = static_cast<size_t>(width) * 4;
    for (int i = 0; i < count; ++i) {
        LONG left = std::clamp<LONG>(rects[i].left, 0, width);
        LONG right = std::clamp<LONG>(rects[i].right, left, width);
        LONG top = std::clamp<LONG>(rects[i].top, 0, height);
        LONG bottom = std::clamp<LONG>(rects[i].bottom, top, height);
        if (left == right || top == bottom)
            continue;
        for (LONG row = top; row < bottom; ++row)
            std::memcpy(&record->image[static_cast<size_t>(row) * imagePitch + static_cast<size_t>(left) * 4],
                        source + static_cast<size_t>(row) * pitch + static_cast<size_t>(left) * 4,
                        static_cast<size_t>(right - left) * 4);
        record->dirty.push_back({left, top, right - left, bottom - top});
    }
    PostFlush(*record);
    return TRUE;
}

BOOL DisplayHandOver(HWND hwnd, ZeroedVector<BYTE>& frame, int width, int height)
{
    if (width <= 0 || height <= 0 || frame.size() != static_cast<size_t>(width) * height * 4)
        return FALSE;
    std::unique_lock lock(WindowTable::Instance().Mutex());
    HostedWindow* record = FindWhenMade(lock, hwnd);
    if (!record)
        return FALSE;
    if (record->imageWidth != width || record->imageHeight != height) {
        // The frame replaces an image of another size, which nothing may be copying out then;
        // the caller gets a new buffer, as a copy into a new image would have cost the same
        // first touch of every page and the copy besides.
        record = FindWhenNotFlushing(lock, hwnd, true);
        if (!record)
            return FALSE;
        record->spare = ZeroedVector<BYTE>();
        record->image = ZeroedVector<BYTE>(frame.size());
        record->imageWidth = width;
        record->imageHeight = height;
    }
    // While the image is on its way to the screen, it waits in the spare's place and the
    // spare goes out instead (made on the first such hand-over).
    if (record->flushing && record->flushing == record->image.data()) {
        if (record->spare.size() != frame.size())
            record->spare = ZeroedVector<BYTE>(frame.size());
        record->image.swap(record->spare);
    }
    record->image.swap(frame);
    // The whole image is new: what waited for the screen is in it too.
    record->dirty.assign(1, SDL_Rect{0, 0, width, height});
    PostFlush(*record);
    return TRUE;
}

namespace {

// A window surface whose pixels are laid out as the back buffer's (B, G, R, then a byte the
// screen ignores or takes as it is): rows are copied, not converted pixel by pixel.
bool SameLayoutAsBackBuffer(const SDL_PixelFormat* format)
{
    return format->BytesPerPixel == 4 && format->Rmask == 0x00FF0000 && format->Gmask == 0x0000FF00 &&
           format->Bmask == 0x000000FF;
}

// The pixels a flush copies to the screen, as they were when it began.
struct FlushSource {
    const BYTE* pixels = nullptr;
    int width = 0;
    int height = 0;
};

// Copies a rectangle of the back buffer onto the window surface at the same place, cut to
// both; the two may differ in size while the window is being resized.
void CopyRows(const FlushSource& source, const SDL_Rect& rect, SDL_Surface* screen)
{
    const SDL_Rect bounds{0, 0, std::min(screen->w, source.width), std::min(screen->h, source.height)};
    SDL_Rect cut;
    if (!SDL_IntersectRect(&rect, &bounds, &cut))
        return;
    auto* pixels = static_cast<BYTE*>(screen->pixels);
    for (int row = cut.y; row < cut.y + cut.h; ++row)
        std::memcpy(pixels + static_cast<size_t>(row) * screen->pitch + static_cast<size_t>(cut.x) * 4,
                    source.pixels + (static_cast<size_t>(row) * source.width + cut.x) * 4,
                    static_cast<size_t>(cut.w) * 4);
}

// Copies the rectangles of the source (or, with whole, all of it on black) onto the window
// surface and brings them to the screen.
void PutOnScreen(SDL_Window* window, SDL_Surface* screen, const FlushSource& source, const std::vector<SDL_Rect>& rects,
                 bool whole)
{
    const bool copyRows = SameLayoutAsBackBuffer(screen->format) && !SDL_MUSTLOCK(screen);
    SDL_Surface* image = nullptr;
    if (!copyRows) {
        image = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<BYTE*>(source.pixels), source.width, source.height, 32,
                                                   source.width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!image)
            return;
        // The back buffer's alpha is not transparency: pixels are copied as they are.
        SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_NONE);
    }
    const auto put = [&](SDL_Rect rect) {
        if (copyRows) {
            CopyRows(source, rect, screen);
            return;
        }
        SDL_Rect target = rect;
        SDL_BlitSurface(image, &rect, screen, &target);
    };
    // While the window is being resized, the back buffer, the window surface and the window
    // itself may differ in size: only what lies on the surface goes to the screen (X refuses
    // an update beyond its shared image).
    const SDL_Rect surface{0, 0, screen->w, screen->h};
    std::vector<SDL_Rect> shown;
    if (whole) {
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
        put(SDL_Rect{0, 0, source.width, source.height});
        shown.push_back(surface);
    } else {
        for (SDL_Rect rect : rects) {
            put(rect);
            SDL_Rect onSurface;
            if (SDL_IntersectRect(&rect, &surface, &onSurface))
                shown.push_back(onSurface);
        }
    }
    if (!shown.empty())
        SDL_UpdateWindowSurfaceRects(window, shown.data(), static_cast<int>(shown.size()));
    if (image)
        SDL_FreeSurface(image);
}

} // namespace

void FlushWindow(HostedWindow& record, bool whole)
{
    CHECK_THREAD_ROLE(Display);
    std::unique_lock lock(WindowTable::Instance().Mutex());
    record.flushPosted = false;
    if (!record.window)
        return;
    SDL_Surface* screen = SDL_GetWindowSurface(record.window);
    std::vector<SDL_Rect> rects;
    rects.swap(record.dirty);
    if (!screen || record.image.empty())
        return;
    const FlushSource source{record.image.data(), record.imageWidth, record.imageHeight};
    record.flushing = source.pixels;
    lock.unlock();
    PutOnScreen(record.window, screen, source, rects, whole);
    lock.lock();
    record.flushing = nullptr;
    WindowTable::Instance().Changed().notify_all();
}

BOOL DisplayCaptureWindow(HWND hwnd, std::vector<BYTE>& bgra, int& width, int& height)
{
    BOOL ok = FALSE;
    CallOnDisplay([&] {
        HostedWindow* record = FindOnDisplay(hwnd);
        if (!record || !record->window)
            return;
        SDL_Surface* screen = SDL_GetWindowSurface(record->window);
        if (!screen)
            return;
        std::vector<BYTE> pixels(static_cast<size_t>(screen->w) * screen->h * 4);
        if (SDL_ConvertPixels(screen->w, screen->h, screen->format->format, screen->pixels, screen->pitch,
                              SDL_PIXELFORMAT_ARGB8888, pixels.data(), screen->w * 4) != 0)
            return;
        // The screen has no alpha of its own.
        for (size_t i = 3; i < pixels.size(); i += 4)
            pixels[i] = 255;
        bgra.swap(pixels);
        width = screen->w;
        height = screen->h;
        ok = TRUE;
    });
    return ok;
}

void HandleWindowEvent(const SDL_WindowEvent& event)
{
    HostedWindow* record = nullptr;
    {
        std::lock_guard lock(WindowTable::Instance().Mutex());
        record = WindowTable::Instance().FindBySdlId(event.windowID);
    }
    if (!record)
        return;
    bool sizeChanged = false;
    switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED:
        FlushWindow(*record, true);
        break;
    case SDL_WINDOWEVENT_MOVED:
        ReadWindowGeometry(*record, sizeChanged);
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        ReadWindowGeometry(*record, sizeChanged);
        if (sizeChanged) {
            PostSizeMessage(*record, (SDL_GetWindowFlags(record->window) & SDL_WINDOW_MAXIMIZED) ? SIZE_MAXIMIZED
                                                                                                 : SIZE_RESTORED);
            FlushWindow(*record, true);
        }
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        SetIconic(*record, true);
        PostSizeMessage(*record, SIZE_MINIMIZED);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        SetIconic(*record, false);
        ReadWindowGeometry(*record, sizeChanged);
        PostSizeMessage(*record, SIZE_RESTORED);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        NoteWindowActivated(record->hwnd);
        WindowGotFocus(*record);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        WindowLostFocus(*record);
        break;
    case SDL_WINDOWEVENT_LEAVE:
        PointerLeftWindow();
        break;
    case SDL_WINDOWEVENT_CLOSE:
        PostMessageA(record->hwnd, WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}

BOOL ShowWindow(HWND hwnd, int nCmdShow)
{
    BOOL wasVisible = FALSE;
    {
        std::lock_guard lock(WindowTable::Instance().Mutex());
        HostedWindow* record = WindowTable::Instance().Find(hwnd);
        if (!record)
            return FALSE;
        wasVisible = record->visible ? TRUE : FALSE;
        // Other threads see the new state at once, as after a Win32 ShowWindow.
        record->visible = nCmdShow != SW_HIDE;
        if (nCmdShow == SW_SHOWMINIMIZED || nCmdShow == SW_MINIMIZE)
            record->iconic = true;
        else if (nCmdShow == SW_RESTORE || nCmdShow == SW_SHOWNORMAL || nCmdShow == SW_SHOWMAXIMIZED)
            record->iconic = false;
    }
    RECT maximized{};
    const bool place = nCmdShow == SW_SHOWMAXIMIZED && AskMaximizedRect(hwnd, &maximized);
    PostDisplayRequest([hwnd, nCmdShow, place, maximized] {
        if (HostedWindow* record = FindOnDisplay(hwnd))
            ApplyShow(*record, nCmdShow, place ? &maximized : nullptr);
    });
    const BOOL visible = nCmdShow != SW_HIDE ? TRUE : FALSE;
    if (visible != wasVisible)
        SendMessageA(hwnd, WM_SHOWWINDOW, static_cast<WPARAM>(visible), 0);
    return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd)
{
    std::lock_guard lock(WindowTable::Instance().Mutex());
    HostedWindow* record = WindowTable::Instance().Find(hwnd);
    return record && record->visible ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd)
{
    std::lock_guard lock(WindowTable::Instance().Mutex());
    HostedWindow* record = WindowTable::Instance().Find(hwnd);
    return record && record->iconic ? TRUE : FALSE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect)
{
    std::lock_guard lock(WindowTable::Instance().Mutex());
    HostedWindow* record = WindowTable::Instance().Find(hwnd);
    if (!record || !rect)
        return FALSE;
    *rect = record->screenRect;
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect)
{
    std::lock_guard lock(WindowTable::Instance().Mutex());
    HostedWindow* record = WindowTable::Instance().Find(hwnd);
    if (!record || !rect)
        return FALSE;
    *rect = {0, 0, record->screenRect.right - record->screenRect.left,
             record->screenRect.bottom - record->screenRect.top};
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point)
{
    RECT rect;
    if (!point || !GetWindowRect(hwnd, &rect))
        return FALSE;
    point->x -= rect.left;
    point->y -= rect.top;
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point)
{
    RECT rect;
    if (!point || !GetWindowRect(hwnd, &rect))
        return FALSE;
    point->x += rect.left;
    point->y += rect.top;
    return TRUE;
}
