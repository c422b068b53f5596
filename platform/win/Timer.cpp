/*
 * Lets a window's timer be set or killed only on the thread that owns the window, then hands the
 * call to CurrentThread().
 */
#include "platform/win/Timer.h"

#include "platform/win/internal/ThreadState.h"
#include "platform/win/internal/WindowRegistry.h"

using namespace winimpl;

namespace {

// Timers live in the queue of the window's thread, which must be the caller.
bool IsOwnWindowOrNull(HWND hWnd)
{
    // Null means a timer of the calling thread itself, so there is no owner to compare.
    if (hWnd == nullptr)
        return true;
    std::shared_ptr<WindowRecord> rec = FindWindowRecord(hWnd);
    // A dead handle and another thread's window fail alike.
    if (!rec || rec->owner.get() != &CurrentThread()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    return true;
}

} // namespace

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc)
{
    if (!IsOwnWindowOrNull(hWnd))
        return 0;
    return CurrentThread().SetTimer(hWnd, nIDEvent, uElapse, lpTimerFunc);
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent)
{
    if (!IsOwnWindowOrNull(hWnd))
        return FALSE;
    return CurrentThread().KillTimer(hWnd, uIDEvent) ? TRUE : FALSE;
}
