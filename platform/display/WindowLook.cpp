// How a window shows on the desktop beside its pixels: its title and its icon.

#include "platform/display/DisplayThread.h"
#include "platform/display/DisplayWindows.h"
#include "platform/display/WindowHost.h"
#include "platform/win/Gbk.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The largest icon kept; a larger one makes the X server refuse the property.
constexpr int kMaxIconSide = 256;

} // namespace

void DisplaySetWindowTitle(HWND hwnd, LPCSTR title)
{
    if (!FindOnDisplay(hwnd))
        return;
    std::string utf8Title = GbkToUtf8Lossy(title ? title : "");
    PostDisplayRequest([hwnd, utf8Title] {
        if (HostedWindow* record = FindOnDisplay(hwnd); record && record->window)
            SDL_SetWindowTitle(record->window, utf8Title.c_str());
    });
}

BOOL DisplaySetWindowIcon(HWND hwnd, const void* bgra, int width, int height, int pitch)
{
    if (!bgra || width <= 0 || height <= 0 || width > INT_MAX / 4 || pitch < width * 4 || !FindOnDisplay(hwnd))
        return FALSE;
    // A copy of the rows, the larger side brought down to the largest icon (nearest pixel): the
    // caller's buffer may go as soon as this returns, and a desktop shows no larger icon.
    const int source = std::max(width, height);
    const int side = std::min(source, kMaxIconSide);
    const int iconWidth = std::max(1, static_cast<int>(static_cast<int64_t>(width) * side / source));
    const int iconHeight = std::max(1, static_cast<int>(static_cast<int64_t>(height) * side / source));
    std::vector<BYTE> pixels(static_cast<size_t>(iconWidth) * iconHeight * 4);
    for (int row = 0; row < iconHeight; ++row) {
        const BYTE* from = static_cast<const BYTE*>(bgra) +
                           static_cast<size_t>(static_cast<int64_t>(row) * height / iconHeight) * pitch;
        BYTE* to = &pixels[static_cast<size_t>(row) * iconWidth * 4];
        for (int col = 0; col < iconWidth; ++col)
            std::memcpy(to + static_cast<size_t>(col) * 4,
                        from + static_cast<size_t>(static_cast<int64_t>(col) * width / iconWidth) * 4, 4);
    }
    width = iconWidth;
    height = iconHeight;
    return PostDisplayRequest([hwnd, pixels = std::move(pixels), width, height]() mutable {
        HostedWindow* record = FindOnDisplay(hwnd);
        if (!record || !record->window)
            return;
        SDL_Surface* icon =
            SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!icon)
            return;
        SDL_SetWindowIcon(record->window, icon);
        SDL_FreeSurface(icon);
    })
               ? TRUE
               : FALSE;
}
