/*
 * Answers whether Control is down from the first source present: the probe, then the key event
 * being handled, then the live keyboard.
 */
#include "engine/richtext/KeyboardProbe.h"

#include "engine/modules/input/InputState.h"
#include "platform/display/Input.h"
#include "platform/display/VirtualKeys.h"

namespace {
bool (*g_probe)() = nullptr;
const InputState* g_keyEvent = nullptr; // the key event being handled (UI thread)
} // namespace

bool IsControlKeyDown()
{
    if (g_probe)
        return g_probe();
    if (g_keyEvent)
        return (g_keyEvent->dwFlags & INPUT_FLAG_CONTROL_HELD) != 0;
    return (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

void SetControlKeyProbe(bool (*probe)()) { g_probe = probe; }

KeyEventScope::KeyEventScope(const InputState* state) : m_pPrevious(g_keyEvent) { g_keyEvent = state; }

// Restoring the previous state, not null, lets scopes nest as long as they end in reverse order.
KeyEventScope::~KeyEventScope() { g_keyEvent = m_pPrevious; }
