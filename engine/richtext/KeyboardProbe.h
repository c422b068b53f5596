#pragma once

struct InputState;

// Whether the Control key is down (GetKeyState's high bit), as the rich text's Ctrl+C and
// Ctrl+V read it. While a key event is handled, the answer is the one its input state
// recorded at the key's message: the event comes at a frame, after later keys were taken.
// Tests replace the probe; null restores GetKeyState.
bool IsControlKeyDown();
void SetControlKeyProbe(bool (*probe)());

// Makes IsControlKeyDown answer from a key event's input state (null: none) while it lives.
class KeyEventScope {
public:
    explicit KeyEventScope(const InputState* state);
    ~KeyEventScope();
    KeyEventScope(const KeyEventScope&) = delete;
    KeyEventScope& operator=(const KeyEventScope&) = delete;

private:
    const InputState* m_pPrevious;
};
