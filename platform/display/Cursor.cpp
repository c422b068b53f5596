#include "platform/display/Cursor.h"

#include "platform/display/DisplayServices.h"
#include "platform/display/DisplayThread.h"
#include "platform/display/DisplayWindows.h"
#include "platform/display/Input.h"
#include "platform/display/WindowHost.h"

#include <SDL2/SDL.h>

#include <iterator>
#include <mutex>

namespace {

struct SystemCursor {
    WORD id;
    SDL_SystemCursor shape;
};

constexpr SystemCursor SYSTEM_CURSORS[] = {
    {32512, SDL_SYSTEM_CURSOR_ARROW},
    {32649, SDL_SYSTEM_CURSOR_HAND},
    {32514, SDL_SYSTEM_CURSOR_WAIT},
};

struct CursorState {
    std::mutex mutex;
    HCURSOR current = LoadCursorA(nullptr, IDC_ARROW);
    int showCount = 0;
    bool clipped = false;
    RECT clip{};
    SDL_Cursor* made[std::size(SYSTEM_CURSORS)] = {}; // display thread only
    SDL_Window* clippedWindow = nullptr;              // display thread only
};

CursorState& State()
{
    static CursorState state;
    return state;
}

// Display thread: shows the current shape, or none.
void ApplyCursor()
{
    HCURSOR current;
    int showCount;
    {
        std::lock_guard lock(State().mutex);
        current = State().current;
        showCount = State().showCount;
    }
    auto id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(current));
    for (size_t i = 0; i < std::size(SYSTEM_CURSORS); ++i) {
        if (!current || SYSTEM_CURSORS[i].id != id)
            continue;
        if (!State().made[i])
            State().made[i] = SDL_CreateSystemCursor(SYSTEM_CURSORS[i].shape);
        if (State().made[i])
            SDL_SetCursor(State().made[i]);
    }
    SDL_ShowCursor(current && showCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
}

// Display thread: confines the pointer inside the focused window, or frees it.
void ApplyClip()
{
    bool clipped;
    RECT clip;
    {
        std::lock_guard lock(State().mutex);
        clipped = State().clipped;
        clip = State().clip;
    }
    if (State().clippedWindow) {
        SDL_SetWindowMouseRect(State().clippedWindow, nullptr);
        State().clippedWindow = nullptr;
    }
    HostedWindow* record = clipped ? FindOnDisplay(GetFocus()) : nullptr;
    if (!record || !record->window)
        return;
    RECT window;
    if (!GetWindowRect(record->hwnd, &window))
        return;
    SDL_Rect inside{clip.left - window.left, clip.top - window.top, clip.right - clip.left, clip.bottom - clip.top};
    if (SDL_SetWindowMouseRect(record->window, &inside) == 0)
        State().clippedWindow = record->window;
}

RECT DesktopRect()
{
    RECT desktop{};
    CallOnDisplay([&] {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(0, &bounds) == 0)
            desktop = {bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
    });
    return desktop;
}

} // namespace

HCURSOR LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName)
{
    auto id = reinterpret_cast<ULONG_PTR>(lpCursorName);
    if (hInstance || id > 0xFFFF)
        return nullptr;
    for (const SystemCursor& cursor : SYSTEM_CURSORS) {
        if (cursor.id == id)
            return reinterpret_cast<HCURSOR>(id);
    }
    return nullptr;
}

HCURSOR SetCursor(HCURSOR hCursor)
{
    HCURSOR previous;
    {
        std::lock_guard lock(State().mutex);
        previous = State().current;
        State().current = hCursor;
    }
    if (previous != hCursor)
        PostDisplayRequest(ApplyCursor);
    return previous;
}

int ShowCursor(BOOL bShow)
{
    int count;
    {
        std::lock_guard lock(State().mutex);
        count = State().showCount += bShow ? 1 : -1;
    }
    PostDisplayRequest(ApplyCursor);
    return count;
}

BOOL ClipCursor(const RECT* lpRect)
{
    RECT desktop = lpRect ? DesktopRect() : RECT{};
    {
        std::lock_guard lock(State().mutex);
        // Confining to the whole desktop (a saved GetClipCursor) frees the pointer.
        State().clipped = lpRect && !(lpRect->left <= desktop.left && lpRect->top <= desktop.top &&
                                      lpRect->right >= desktop.right && lpRect->bottom >= desktop.bottom);
        if (State().clipped)
            State().clip = *lpRect;
    }
    return PostDisplayRequest(ApplyClip) ? TRUE : FALSE;
}

BOOL GetClipCursor(RECT* lpRect)
{
    if (!lpRect)
        return FALSE;
    {
        std::lock_guard lock(State().mutex);
        if (State().clipped) {
            *lpRect = State().clip;
            return TRUE;
        }
    }
    *lpRect = DesktopRect();
    return TRUE;
}

void ReleaseSystemCursors()
{
    for (SDL_Cursor*& cursor : State().made) {
        if (cursor)
            SDL_FreeCursor(cursor);
        cursor = nullptr;
    }
    State().clippedWindow = nullptr;
    std::lock_guard lock(State().mutex);
    State().clipped = false;
}
