#pragma once
// The ready clock after a game: a picture with the seconds left until every player must be
// ready, counted down once a second; at zero the view is told to ask the server to time the
// table out. Made on its first draw and kept by the view.

#include "platform/win/Types.h"

class CanvasObject;
class NumberText;
class UIObject;

class CReadyClock {
public:
    // pView (not owned) makes the objects and receives the clock's ticks.
    explicit CReadyClock(UIObject* pView) : m_pView(pView) {}
    CReadyClock(const CReadyClock&) = delete;
    CReadyClock& operator=(const CReadyClock&) = delete;

    // Thirty seconds from now on, the first tick after the delay.
    void Start(DWORD dwDelay);
    // One tick: the seconds drawn centred in view and the next tick asked for; at zero the
    // clock goes and the time-out event follows.
    void Tick(const RECT& view);
    void Hide();

    int GetSeconds() const { return m_nSeconds; }
    // Null until first drawn; owned by the object module.
    CanvasObject* GetCanvas() const { return m_pCanvas; }

private:
    void Draw(const RECT& view);

    UIObject* m_pView;
    CanvasObject* m_pCanvas = nullptr;
    NumberText* m_pDigits = nullptr;
    int32_t m_nSeconds = 0;
};
