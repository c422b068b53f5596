// How a window shows on the desktop beside its pixels: its title and its icon.

#include "platform/display/DisplayThread.h"
#include "platform/display/DisplayWindows.h"
#include "platform/display/WindowHost.h"
#include "platform/win/Gbk.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <vector>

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
    if (!bgra || width <= 0 || height <= 0 || pitch < width * 4 || !FindOnDisplay(hwnd))
        return FALSE;
    // A copy of the rows: the caller's buffer may go as soon as this returns.
    std::vector<BYTE> pixels(static_cast<size_t>(width) * height * 4);
    for (int row = 0; row < height; ++row)
        std::memcpy(&pixels[static_cast<size_t>(row) * width * 4],
                    static_cast<const BYTE*>(bgra) + static_cast<size_t>(row) * pitch, static_cast<size_t>(width) * 4);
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
