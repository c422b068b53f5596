/*
 * Creates windows for display tests and feeds made-up SDL events into SDL's queue, so a test can
 * check which window messages come out. A test body runs inside RunWithDisplay, creates a window,
 * looks up its SDL id with SdlWindowId, pushes events carrying that id and gathers the results
 * with CollectMessages. WM_SIZE values take another path: the window procedure stores them in a
 * per-thread list that TakeSentSizes empties.
 */
#include "tests/platform/display/DisplayTestSupport.h"

#include "platform/display/DisplayThread.h"
#include "platform/display/WindowHost.h"
#include "tests/support/UiThread.h"

#include <algorithm>
#include <utility>

namespace {

// A window procedure runs on the thread that created the window, so a list per thread needs no
// lock, but it must be read on that same thread.
thread_local std::vector<LPARAM> t_sentSizes;

LRESULT CALLBACK TestWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_SIZE)
        t_sentSizes.push_back(lParam);
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

void Push(SDL_Event event) { SDL_PushEvent(&event); }

} // namespace

int RunWithDisplay(std::function<void()> body) { return qrwtest::RunOnUiThread(std::move(body)); }

HWND AskForTestWindow(int x, int y, int cx, int cy, DWORD style, DWORD exStyle)
{
    // A class name can be registered only once, so the static runs this on the first call and
    // later calls reuse its result.
    static const bool registered = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = TestWindowProc;
        wc.lpszClassName = "DisplayTestWindow";
        return RegisterClassA(&wc) != 0;
    }();
    if (!registered)
        return nullptr;
    return CreateWindowExA(exStyle, "DisplayTestWindow", "test", style, x, y, cx, cy, nullptr, nullptr, nullptr,
                           nullptr);
}

HWND CreateTestWindow(int x, int y, int cx, int cy, DWORD style, DWORD exStyle)
{
    HWND hwnd = AskForTestWindow(x, y, cx, cy, style, exStyle);
    SyncDisplay();
    return hwnd;
}

// The exchange leaves the list empty, so the next call returns only sizes recorded after this one.
std::vector<LPARAM> TakeSentSizes() { return std::exchange(t_sentSizes, {}); }

Uint32 SdlWindowId(HWND hwnd)
{
    // Stays 0 when the display has no record of hwnd; SDL gives no window the id 0.
    Uint32 id = 0;
    CallOnDisplay([&] {
        if (HostedWindow* record = FindOnDisplay(hwnd))
            id = record->windowId;
    });
    return id;
}

void SyncDisplay()
{
    CallOnDisplay([] {});
}

std::vector<MSG> CollectMessages(HWND hwnd, std::initializer_list<UINT> kinds, size_t count)
{
    std::vector<MSG> kept;
    DWORD start = GetTickCount();
    // The unsigned subtraction stays right when the tick count wraps. A count of 0 returns at once
    // and leaves the queue untouched.
    while (kept.size() < count && GetTickCount() - start < 5000) {
        MSG msg;
        // Messages of other kinds are removed and lost to later calls, while those behind the last
        // one wanted stay queued.
        while (kept.size() < count && PeekMessageA(&msg, hwnd, 0, 0, PM_REMOVE)) {
            if (std::find(kinds.begin(), kinds.end(), msg.message) != kinds.end())
                kept.push_back(msg);
        }
        if (kept.size() < count)
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    return kept;
}

void PushMotion(Uint32 windowId, int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = windowId;
    event.motion.x = x;
    event.motion.y = y;
    Push(event);
}

void PushButton(Uint32 windowId, Uint8 button, bool down, int x, int y)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = windowId;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    Push(event);
}

void PushWheel(Uint32 windowId, int notches, int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = windowId;
    event.wheel.y = notches;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    event.wheel.mouseX = x;
    event.wheel.mouseY = y;
    Push(event);
}

void PushKey(Uint32 windowId, SDL_Scancode scancode, bool down, bool repeat)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = windowId;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    Push(event);
}

void PushText(Uint32 windowId, const char* utf8)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = windowId;
    // Text too long for the event's fixed array is cut, and the result is still zero-terminated.
    SDL_strlcpy(event.text.text, utf8, sizeof(event.text.text));
    Push(event);
}

void PushWindowEvent(Uint32 windowId, Uint8 kind)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = windowId;
    event.window.event = kind;
    Push(event);
}
