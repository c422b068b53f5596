#include "platform/display/DisplayServices.h"
#include "platform/display/DisplayWindows.h"

#include <mutex>

namespace {

// The desktop's usual title bar; the windows here draw their own.
constexpr int CAPTION_HEIGHT = 23;

// What the display thread last read of display 0. Other threads read it here instead of
// waiting behind the display thread's queue, where a window being made can hold them for
// many milliseconds.
struct DesktopMetrics {
    std::mutex mutex;
    bool sized = false;
    int width = 0;
    int height = 0;
    bool hasWorkArea = false;
    RECT workArea{};
};

DesktopMetrics& Metrics()
{
    static DesktopMetrics metrics;
    return metrics;
}

} // namespace

void RefreshDesktopMetrics()
{
    SDL_DisplayMode mode;
    const bool sized = SDL_GetDesktopDisplayMode(0, &mode) == 0;
    SDL_Rect bounds;
    const bool hasWorkArea = SDL_GetDisplayUsableBounds(0, &bounds) == 0 && bounds.w > 0 && bounds.h > 0;
    DesktopMetrics& metrics = Metrics();
    std::lock_guard lock(metrics.mutex);
    metrics.sized = sized;
    metrics.width = sized ? mode.w : 0;
    metrics.height = sized ? mode.h : 0;
    metrics.hasWorkArea = hasWorkArea;
    metrics.workArea = hasWorkArea ? RECT{bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h} : RECT{};
}

void ForgetDesktopMetrics()
{
    DesktopMetrics& metrics = Metrics();
    std::lock_guard lock(metrics.mutex);
    metrics.sized = false;
    metrics.hasWorkArea = false;
}

int GetSystemMetrics(int nIndex)
{
    if (nIndex == SM_CYCAPTION)
        return CAPTION_HEIGHT;
    if (nIndex != SM_CXSCREEN && nIndex != SM_CYSCREEN)
        return 0;
    DesktopMetrics& metrics = Metrics();
    std::lock_guard lock(metrics.mutex);
    if (!metrics.sized)
        return 0;
    return nIndex == SM_CXSCREEN ? metrics.width : metrics.height;
}

BOOL SystemParametersInfoA(UINT uiAction, UINT, PVOID pvParam, UINT)
{
    if (uiAction != SPI_GETWORKAREA || !pvParam)
        return FALSE;
    DesktopMetrics& metrics = Metrics();
    std::lock_guard lock(metrics.mutex);
    if (!metrics.hasWorkArea)
        return FALSE;
    *static_cast<RECT*>(pvParam) = metrics.workArea;
    return TRUE;
}
