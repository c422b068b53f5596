#pragma once

#include "engine/core/GameCore.h"
#include "engine/modules/resource/ResourceModule.h"
#include "platform/win/Timer.h"
#include "platform/win/Window.h"

#include <memory>

class InputModule;
class WindowObject;

// The first frame timer id; each Init takes the next one, process-wide.
constexpr UINT_PTR LUMIVANE_FIRST_TIMER_ID = 19840323;
// Period of the engine frame timer in ms.
constexpr UINT LUMIVANE_FRAME_PERIOD = 5;
// After this many quiet frames in a row (nothing came to the window, nothing was drawn, no
// engine message waits and no timed action steps faster than the quiet period) the frames
// come every LUMIVANE_QUIET_FRAME_PERIOD ms, or sooner when a timed action's step falls due;
// the next message to the window or engine message posted brings the 5 ms frames back.
constexpr int LUMIVANE_QUIET_AFTER_FRAMES = 20;
constexpr UINT LUMIVANE_QUIET_FRAME_PERIOD = 40;

// The one window the engine draws in. It embeds the GameCore, creates and loads the five
// modules, runs the engine frame from a 5 ms timer of its thread's message loop (slower after
// a quiet stretch, as above) and turns the window's messages into calls on the painter, the
// object module, the input module and the root scene object. The painter's dirty rectangles
// reach the screen with WM_PAINT. The framework's frame window derives from it. UI thread
// only (the thread that calls Create owns the window).
class CLumivaneWnd {
public:
    CLumivaneWnd();
    // Destroys the window if it still exists (which unloads the modules), then the core.
    virtual ~CLumivaneWnd();
    CLumivaneWnd(const CLumivaneWnd&) = delete;
    CLumivaneWnd& operator=(const CLumivaneWnd&) = delete;

    //---- Engine window, in slot order ----

    // Creates the window (class style 0: no double-click messages of its own, no cursor,
    // no background). rect gives the position and size; TRUE on success.
    virtual BOOL Create(LPCSTR windowName, DWORD style, DWORD exStyle, const RECT& rect, HWND parent);
    // Loads the resource module (`resources`, or a new one when null), the object module,
    // the painter, the music module and the input module in that order; a module that
    // fails to load is absent. With painter and object module it sizes the view to the
    // client size from WM_SIZE, adds and lays out `root` (not owned: the object module
    // owns it once added) and draws everything. Then starts the frame timer and returns
    // SetTimer's result.
    virtual UINT_PTR Init(WindowObject* root, std::unique_ptr<ResourceModule> resources);
    // Resizes the painter and the view to the stored client size and lays the root out again.
    virtual void OnResize();
    // One engine frame; what it painted is shown at the next WM_PAINT.
    virtual void RunFrame();
    virtual int32_t GetWidth() { return m_nWidth; }
    virtual int32_t GetHeight() { return m_nHeight; }

    //---- Plain members ----

    GameCore* GetGameCore() { return &m_core; }
    // Null before Init and after WM_DESTROY.
    WindowObject* GetRootObject() const { return m_pRoot; }
    HWND GetSafeHwnd() const { return m_hWnd; }
    UINT_PTR GetFrameTimerId() const { return m_nFrameTimerId; }
    // The engine window of a handle, or null.
    static CLumivaneWnd* FromHandle(HWND hwnd);
    // The frame timer's callback: RunFrame of the handle's window.
    static void CALLBACK TimerProc(HWND hwnd, UINT message, UINT_PTR id, DWORD time);

protected:
    // The message map. Derived windows handle their messages first and pass the rest here.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The default processing of a message.
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);
    // After each picture that reached the screen.
    virtual void OnPresented() {}

private:
    static LRESULT CALLBACK StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The input module, or null; every input message does nothing without it.
    InputModule* FindInput();
    // The input messages (mouse, wheel, keys, characters, focus loss); false for others.
    bool RouteInput(InputModule& input, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();
    // Asks for one WM_PAINT when the painter has rectangles waiting for the screen.
    void InvalidateDirty();
    // A message came: the 5 ms frames, if they were slowed.
    void NoteActivity();
    // The 5 ms frames again, if they were slowed, and the quiet count from zero.
    void UseFastFrames();
    // After a frame: counts it towards the quiet period unless something happened.
    void CountQuietFrame();
    // The ms until the engine has work a slower frame would hold up, at most the quiet period.
    UINT MsUntilFrameWork();
    bool HasFrameWork() { return MsUntilFrameWork() == 0; }
    void SetFramePeriod(UINT period);

    WindowObject* m_pRoot = nullptr;
    UINT_PTR m_nFrameTimerId = 0;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    GameCore m_core;
    HWND m_hWnd = nullptr;
    bool m_bPaintPosted = false;
    bool m_bActivity = false; // a message came since the last frame
    int m_nQuietFrames = 0;
    bool m_bQuiet = false; // the frames come slower than every 5 ms
    UINT m_nFramePeriod = LUMIVANE_FRAME_PERIOD;
};
