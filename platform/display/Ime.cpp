/*
 * Remembers for each hosted window where its composition text belongs and passes that point to
 * SDL. The point lives in the window's record under the window table's mutex, while SDL is told on
 * the display thread. A point set without the focus waits in the record until WindowGotFocus
 * applies it.
 */
#include "platform/display/Ime.h"

#include "platform/display/DisplayThread.h"
#include "platform/display/ImeWindow.h"
#include "platform/display/Input.h"
#include "platform/display/WindowHost.h"

HIMC ImmGetContext(HWND hWnd)
{
    std::lock_guard lock(WindowTable::Instance().Mutex());
    // The context is the window's own handle: nothing to allocate or free.
    return WindowTable::Instance().Find(hWnd) ? reinterpret_cast<HIMC>(hWnd) : nullptr;
}

BOOL ImmReleaseContext(HWND hWnd, HIMC hIMC) { return hIMC && reinterpret_cast<HWND>(hIMC) == hWnd ? TRUE : FALSE; }

BOOL ImmSetCompositionWindow(HIMC hIMC, const COMPOSITIONFORM* lpCompForm)
{
    if (!hIMC || !lpCompForm)
        return FALSE;
    HWND hwnd = reinterpret_cast<HWND>(hIMC);
    POINT point = lpCompForm->ptCurrentPos;
    // CFS_RECT is tested first and so wins over CFS_POINT: an rcArea starting at (10, 20) stores
    // (10, 20) whatever ptCurrentPos holds.
    if (lpCompForm->dwStyle & CFS_RECT)
        point = {lpCompForm->rcArea.left, lpCompForm->rcArea.top};
    else if (!(lpCompForm->dwStyle & (CFS_POINT | CFS_FORCE_POSITION)))
        return TRUE; // CFS_DEFAULT: the input method places it
    {
        std::lock_guard lock(WindowTable::Instance().Mutex());
        HostedWindow* record = WindowTable::Instance().Find(hwnd);
        if (!record)
            return FALSE;
        record->hasImePoint = true;
        record->imePoint = point;
    }
    // Captures the handle, not the record, because the window may be destroyed or lose the focus
    // before the request runs; both are checked again then.
    PostDisplayRequest([hwnd] {
        HostedWindow* record = FindOnDisplay(hwnd);
        if (record && GetFocus() == hwnd)
            ApplyImePoint(*record);
    });
    return TRUE;
}

BOOL ImmGetCompositionWindow(HIMC hIMC, COMPOSITIONFORM* lpCompForm)
{
    if (!hIMC || !lpCompForm)
        return FALSE;
    std::lock_guard lock(WindowTable::Instance().Mutex());
    HostedWindow* record = WindowTable::Instance().Find(reinterpret_cast<HWND>(hIMC));
    if (!record)
        return FALSE;
    *lpCompForm = {record->hasImePoint ? CFS_POINT : CFS_DEFAULT, record->imePoint, {}};
    return TRUE;
}

void ApplyImePoint(HostedWindow& record)
{
    SDL_Rect rect{};
    {
        std::lock_guard lock(WindowTable::Instance().Mutex());
        if (!record.hasImePoint)
            return;
        // Copied under the lock so that SDL is called without holding it; the point becomes a 1 x
        // 1 rectangle.
        rect = {record.imePoint.x, record.imePoint.y, 1, 1};
    }
    SDL_SetTextInputRect(&rect);
}
