#pragma once
// The call ticker: a one-second repeat that runs beside the turn clock while a chair decides.
// Every clock tick clears its count, so the count reaches its limit only when the clock's
// repeat has stalled; the view then starts the clock again.

#include <cstdint>

class UIObject;

class CCallTicker {
public:
    // pView (not owned) receives the ticks as its call-tick event.
    explicit CCallTicker(UIObject* pView) : m_pView(pView) {}
    CCallTicker(const CCallTicker&) = delete;
    CCallTicker& operator=(const CCallTicker&) = delete;

    // Starts the repeat again from now.
    void Start();
    void Stop();
    // The clock ticked: its count starts again.
    void ClockTicked() { m_nMissedTicks = 0; }
    // One tick of the ticker; true when the clock missed enough ticks to be started again.
    bool Tick();

private:
    UIObject* m_pView;
    uint64_t m_action = 0;
    // Ticks since the clock's last tick.
    int32_t m_nMissedTicks = 0;
};
