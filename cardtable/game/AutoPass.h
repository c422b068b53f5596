#pragma once
// The automatic pass: when the own chair's turn comes on a table it cannot beat, the view
// passes by itself a second later unless the player acts first.

#include <cstdint>

class UIObject;

class CAutoPass {
public:
    // pView (not owned) receives the pass as its auto-pass event.
    explicit CAutoPass(UIObject* pView) : m_pView(pView) {}
    CAutoPass(const CAutoPass&) = delete;
    CAutoPass& operator=(const CAutoPass&) = delete;

    void Schedule();
    // The pass does not come (the player threw or passed himself).
    void Stop();
    // The waiting pass's action, 0 when none waits.
    uint64_t GetAction() const { return m_action; }

private:
    UIObject* m_pView;
    uint64_t m_action = 0;
};
