#pragma once

#include "engine/objects/UIObject.h"
#include "engine/objects/WindowObject.h"
#include "engine/window/LumivaneWnd.h"
#include "platform/win/Windows.h"
#include "tests/engine/util/TestFolder.h"

#include <functional>
#include <memory>
#include <vector>

class GdiPaintModule;
class InputModule;
class ObjectModule;

// Runs body as the UI thread of a display loop on the calling (main) thread, with the tick
// clock stepped from 1000 ms (so timers, GetTickCount and the engine clock move only when
// the harness advances them). Returns the loop's result: 0 when body ran.
int RunEngineUi(std::function<void()> body);

// The stepped clock of the running RunEngineUi.
SteppedClock& EngineUiClock();
// The running RunEngineUi's own program folder (the engine's logs go there).
const TestFolder& EngineUiFolder();

// An engine object that records the events delivered to it and does nothing else (the
// base would move it along with a left drag).
class ProbeObject : public UIObject {
public:
    struct Seen {
        DWORD eventId;
        DWORD character; // the InputState's character word carried by the event (0: none)
        LONG x;          // the InputState's mouse position
        LONG y;
        DWORD flags; // the InputState's flags word
    };

    DWORD OnEvent(const ObjectEvent& event) override;
    std::vector<Seen> seen;
};

// A root scene that counts its Layout calls and keeps the WM_COPYDATA records it saw.
class CountingRoot : public WindowObject {
public:
    void Layout() override { ++layouts; }
    void OnCopyData(const COPYDATASTRUCT* data) override { copied.push_back(data ? data->dwData : 0); }

    int layouts = 0;
    std::vector<ULONG_PTR> copied;
};

// One engine window of the UI thread, created on screen (headless under the dummy video
// driver) at the given client rectangle and initialised with a CountingRoot.
class EngineWindowHarness {
public:
    explicit EngineWindowHarness(RECT client = RECT{0, 0, 200, 150});
    ~EngineWindowHarness();
    EngineWindowHarness(const EngineWindowHarness&) = delete;
    EngineWindowHarness& operator=(const EngineWindowHarness&) = delete;

    // A registered, shown, input-enabled probe centred at (x, y), bound to every bindable
    // input event (each delivered to itself with the event's own id).
    ProbeObject* AddProbe(LONG x, LONG y, LONG width, LONG height);

    // Posts a window message to the engine window and handles everything queued.
    void Post(UINT message, WPARAM wParam, LPARAM lParam);
    // Handles every queued message (timers that are due included).
    void Pump();
    // Moves the clock on in 1 ms steps, handling the messages at each step, so the 5 ms frame
    // timer runs as it would in real time.
    void Advance(DWORD ms);

    CLumivaneWnd& Window() { return m_window; }
    HWND Hwnd() const { return m_window.GetSafeHwnd(); }
    CountingRoot* Root() { return m_pRoot; }
    InputModule* Input();
    ObjectModule* Objects();
    GdiPaintModule* Painter();

private:
    CLumivaneWnd m_window;
    CountingRoot* m_pRoot = nullptr; // owned by the object module
};
