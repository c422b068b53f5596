#include "platform/display/DisplayThread.h"
#include "platform/display/DisplayWindows.h"
#include "platform/display/WindowHost.h"
#include "platform/display/WindowTable.h"
#include "platform/win/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>

bool AskMaximizedRect(HWND hwnd, RECT* rect)
{
    RECT area{};
    if (!rect || !SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0))
        return false;
    MINMAXINFO info{};
    info.ptMaxSize = {area.right - area.left, area.bottom - area.top};
    info.ptMaxPosition = {area.left, area.top};
    info.ptMinTrackSize = {1, 1};
    info.ptMaxTrackSize = info.ptMaxSize;
    SendMessageA(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    const LONG width = std::max<LONG>(info.ptMaxSize.x, 1);
    const LONG height = std::max<LONG>(info.ptMaxSize.y, 1);
    *rect = {info.ptMaxPosition.x, info.ptMaxPosition.y, info.ptMaxPosition.x + width, info.ptMaxPosition.y + height};
    return true;
}

BOOL SetWindowPos(HWND hwnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags)
{
    if (!FindOnDisplay(hwnd))
        return FALSE;
    const bool move = (uFlags & SWP_NOMOVE) == 0;
    const bool size = (uFlags & SWP_NOSIZE) == 0;
    const bool zorder =
        (uFlags & SWP_NOZORDER) == 0 && (hWndInsertAfter == HWND_TOPMOST || hWndInsertAfter == HWND_NOTOPMOST);
    const bool topmost = hWndInsertAfter == HWND_TOPMOST;
    const bool activate = (uFlags & SWP_NOACTIVATE) == 0;
    cx = std::max(cx, 1);
    cy = std::max(cy, 1);
    return PostDisplayRequest([=] {
        HostedWindow* record = FindOnDisplay(hwnd);
        if (!record || !record->window)
            return;
        if (size)
            SDL_SetWindowSize(record->window, cx, cy);
        if (move)
            SDL_SetWindowPosition(record->window, x, y);
        if (zorder)
            SDL_SetWindowAlwaysOnTop(record->window, topmost ? SDL_TRUE : SDL_FALSE);
        if (zorder && topmost && activate)
            SDL_RaiseWindow(record->window);
        if (move || size) {
            bool sizeChanged = false;
            ReadWindowGeometry(*record, sizeChanged);
            if (sizeChanged)
                PostSizeMessage(*record, SIZE_RESTORED);
        }
    })
               ? TRUE
               : FALSE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int nWidth, int nHeight, BOOL)
{
    return SetWindowPos(hwnd, nullptr, x, y, nWidth, nHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL SetForegroundWindow(HWND hwnd)
{
    if (!FindOnDisplay(hwnd))
        return FALSE;
    return PostDisplayRequest([hwnd] {
        if (HostedWindow* record = FindOnDisplay(hwnd); record && record->window)
            SDL_RaiseWindow(record->window);
    })
               ? TRUE
               : FALSE;
}

BOOL UpdateWindow(HWND hwnd)
{
    if (!FindOnDisplay(hwnd))
        return FALSE;
    SendMessageA(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}
