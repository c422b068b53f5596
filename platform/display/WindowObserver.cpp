#include "platform/display/DisplayServices.h"
#include "platform/display/DisplayWindows.h"
#include "platform/display/WindowHost.h"
#include "platform/win/WindowHooks.h"

namespace {

constexpr int DEFAULT_WIDTH = 640;
constexpr int DEFAULT_HEIGHT = 480;

// Called on the window's owning thread.
class DisplayWindowObserver : public WindowObserver {
public:
    void OnWindowCreated(HWND hWnd, const CREATESTRUCTA& create) override
    {
        auto style = static_cast<DWORD>(create.style);
        if ((style & WS_CHILD) || create.hwndParent == HWND_MESSAGE)
            return;
        int x = create.x;
        int y = create.y;
        int cx = create.cx == CW_USEDEFAULT ? DEFAULT_WIDTH : create.cx;
        int cy = create.cy == CW_USEDEFAULT ? DEFAULT_HEIGHT : create.cy;
        // A window made maximised takes the place its WM_GETMINMAXINFO gives.
        if (RECT maximized; (style & WS_MAXIMIZE) && AskMaximizedRect(hWnd, &maximized)) {
            x = maximized.left;
            y = maximized.top;
            cx = maximized.right - maximized.left;
            cy = maximized.bottom - maximized.top;
        }
        if (!DisplayCreateWindow(hWnd, create.lpszName, style, create.dwExStyle, x, y, cx, cy))
            return;
        // As CreateWindowEx does, the new window learns its client size before creation returns.
        SendMessageA(hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(cx, cy));
    }

    void OnWindowDestroyed(HWND hWnd) override { DisplayDestroyWindow(hWnd); }

    void OnWindowTextChanged(HWND hWnd, LPCSTR lpszText) override { DisplaySetWindowTitle(hWnd, lpszText); }
};

DisplayWindowObserver g_observer;
WindowObserver* g_previous = nullptr;

} // namespace

void InstallWindowObserver() { g_previous = SetWindowObserver(&g_observer); }

void RemoveWindowObserver()
{
    SetWindowObserver(g_previous);
    g_previous = nullptr;
}
