#pragma once

#include "platform/win/Types.h"

#include <SDL2/SDL.h>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

// The windows the display hosts (internal to platform/display/).
struct HostedWindow {
    HWND hwnd = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;

    // Display thread only. Null until the display thread has made the window.
    SDL_Window* window = nullptr;
    Uint32 windowId = 0;

    // Guarded by the table's mutex.
    RECT screenRect{};    // the client area in screen coordinates
    bool visible = false; // as ShowWindow last set it
    bool iconic = false;
    std::vector<uint32_t> image; // the retained B,G,R,A image, rows top to bottom
    int imageWidth = 0;
    int imageHeight = 0;
    std::vector<SDL_Rect> dirty; // parts of the image not yet on screen
    bool flushPosted = false;
    bool hasImePoint = false;
    POINT imePoint{}; // where the IME composition window goes, client coordinates
};

class WindowTable {
public:
    static WindowTable& Instance();

    WindowTable(const WindowTable&) = delete;
    WindowTable& operator=(const WindowTable&) = delete;

    // Every call below needs this mutex held. Records stay at their address until taken out;
    // only the display thread destroys them, so it may keep a record it found across an unlock.
    std::mutex& Mutex() { return m_mutex; }

    HostedWindow* Find(HWND hwnd); // null when not hosted
    HostedWindow* FindBySdlId(Uint32 windowId);
    HostedWindow& Add(HWND hwnd); // the caller has checked that hwnd is not hosted yet
    std::unique_ptr<HostedWindow> Take(HWND hwnd);
    std::vector<std::unique_ptr<HostedWindow>> TakeAll();

private:
    WindowTable() = default;

    std::mutex m_mutex;
    std::map<HWND, std::unique_ptr<HostedWindow>> m_windows;
};
