/*
 * Holds the process-wide key, pointer, capture and focus state behind the Win32 input calls.
 * Display events write it through functions such as SetKeyDown and WindowGotFocus, and the Win32
 * calls read it back. Keys are separate atomics, read without the mutex. Calls that need SDL to
 * act, such as SetFocus and SetCapture, post a request to the display thread and return without
 * waiting for it.
 */
#include "platform/display/InputState.h"

#include "platform/display/DisplayThread.h"
#include "platform/display/ImeWindow.h"
#include "platform/display/Input.h"
#include "platform/display/WindowHost.h"
#include "platform/win/KeyboardState.h"
#include "platform/win/Window.h"

#include <array>
#include <atomic>

namespace {

struct InputStateData {
    std::array<std::atomic<BYTE>, 256> keys{};
    std::mutex mutex; // guards the rest
    POINT cursor{};
    HWND capture = nullptr;
    HWND focus = nullptr;
};

InputStateData& Data()
{
    static InputStateData data;
    return data;
}

bool IsDown(int vk) { return (Data().keys[static_cast<BYTE>(vk)].load() & KEY_STATE_DOWN) != 0; }

} // namespace

// The new state is worked out from the old one, since the byte holds the toggle as well as the
// down bit.
void SetKeyDown(int vk, bool down)
{
    std::atomic<BYTE>& key = Data().keys[static_cast<BYTE>(vk)];
    key.store(KeyStateAfter(key.load(), down));
}

void ClearKeys()
{
    for (auto& key : Data().keys)
        key.store(key.load() & KEY_STATE_TOGGLED);
}

// Reads the keys as they are now, so callers update a button first: a left press with Shift held
// gives MK_LBUTTON | MK_SHIFT, its release MK_SHIFT alone.
WPARAM MouseKeyFlags()
{
    WPARAM flags = 0;
    if (IsDown(VK_LBUTTON))
        flags |= MK_LBUTTON;
    if (IsDown(VK_RBUTTON))
        flags |= MK_RBUTTON;
    if (IsDown(VK_MBUTTON))
        flags |= MK_MBUTTON;
    if (IsDown(VK_SHIFT))
        flags |= MK_SHIFT;
    if (IsDown(VK_CONTROL))
        flags |= MK_CONTROL;
    return flags;
}

SHORT GetKeyState(int nVirtKey)
{
    // Key messages name only Shift, Ctrl and Alt: their sides are known to the keyboard alone.
    const bool sided = nVirtKey >= VK_LSHIFT && nVirtKey <= VK_RMENU;
    BYTE key = sided ? Data().keys[static_cast<BYTE>(nVirtKey)].load() : ThreadKeyState(nVirtKey);
    return static_cast<SHORT>(((key & KEY_STATE_DOWN) ? 0x8000 : 0) | (key & KEY_STATE_TOGGLED));
}

SHORT GetAsyncKeyState(int nVirtKey)
{
    // IsDown narrows its argument to a byte, so without this check 257 would answer for key 1.
    if (nVirtKey < 0 || nVirtKey > 255)
        return 0;
    return IsDown(nVirtKey) ? static_cast<SHORT>(0x8000) : 0;
}

void SetCursorScreenPos(POINT point)
{
    std::lock_guard lock(Data().mutex);
    Data().cursor = point;
}

void PointerLeftWindow()
{
    int x = 0;
    int y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    SetCursorScreenPos({x, y});
}

BOOL GetCursorPos(POINT* point)
{
    if (!point)
        return FALSE;
    std::lock_guard lock(Data().mutex);
    *point = Data().cursor;
    return TRUE;
}

HWND CaptureWindow()
{
    std::lock_guard lock(Data().mutex);
    return Data().capture;
}

HWND SetCapture(HWND hwnd)
{
    HWND previous = nullptr;
    {
        std::lock_guard lock(Data().mutex);
        previous = Data().capture;
        // Takes effect for the next mouse event resolved, before SDL has handled the request
        // below.
        Data().capture = hwnd;
    }
    // The desktop keeps sending the pointer's moves while it is outside the window.
    PostDisplayRequest([] { SDL_CaptureMouse(SDL_TRUE); });
    return previous;
}

BOOL ReleaseCapture()
{
    {
        std::lock_guard lock(Data().mutex);
        Data().capture = nullptr;
    }
    PostDisplayRequest([] { SDL_CaptureMouse(SDL_FALSE); });
    return TRUE;
}

HWND GetCapture() { return CaptureWindow(); }

void WindowGotFocus(HostedWindow& record)
{
    {
        std::lock_guard lock(Data().mutex);
        Data().focus = record.hwnd;
    }
    // Called after the mutex is released, as it takes the window table's own; it brings back a
    // point set while the window lacked the focus.
    ApplyImePoint(record);
    PostMessageA(record.hwnd, WM_SETFOCUS, 0, 0);
}

void WindowLostFocus(HostedWindow& record)
{
    {
        std::lock_guard lock(Data().mutex);
        // If another window has already been recorded as focused, its entry stays.
        if (Data().focus == record.hwnd)
            Data().focus = nullptr;
    }
    // Key releases now go to another program: nothing stays held for us.
    ClearKeys();
    PostMessageA(record.hwnd, WM_KILLFOCUS, 0, 0);
}

// Drops a window from both roles without posting messages. A capture left on a window no longer in
// the table would make ResolveMouse discard every mouse event.
void ForgetWindowFocus(HWND hwnd)
{
    std::lock_guard lock(Data().mutex);
    if (Data().focus == hwnd)
        Data().focus = nullptr;
    if (Data().capture == hwnd)
        Data().capture = nullptr;
}

HWND GetFocus()
{
    std::lock_guard lock(Data().mutex);
    return Data().focus;
}

HWND GetForegroundWindow() { return GetFocus(); }

HWND SetFocus(HWND hwnd)
{
    HWND previous = GetFocus();
    if (hwnd && hwnd != previous) {
        // Only asks for the window to be raised: GetFocus keeps its old answer until
        // WindowGotFocus records the change. The window is looked up again because it may be gone
        // by then.
        PostDisplayRequest([hwnd] {
            HostedWindow* record = FindOnDisplay(hwnd);
            if (record && record->window)
                SDL_RaiseWindow(record->window);
        });
    }
    return previous;
}

BOOL FlashWindow(HWND hwnd, BOOL bInvert)
{
    BOOL hadFocus = GetFocus() == hwnd ? TRUE : FALSE;
    PostDisplayRequest([hwnd, bInvert] {
        HostedWindow* record = FindOnDisplay(hwnd);
        if (record && record->window)
            SDL_FlashWindow(record->window, bInvert ? SDL_FLASH_BRIEFLY : SDL_FLASH_CANCEL);
    });
    return hadFocus;
}
