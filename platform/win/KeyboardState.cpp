/*
 * Keeps a table of 256 key bytes for each thread and updates it from the messages that thread
 * retrieves. Key messages change one entry, mouse messages set the three button entries from their
 * wParam flags, and losing the focus releases everything. The table is thread_local, so it needs
 * no lock, and a thread sees only what its own messages did.
 */
#include "platform/win/KeyboardState.h"

#include <array>

namespace {

// The mouse buttons' virtual keys, and the wParam flags that give their state.
constexpr int VK_LBUTTON_KEY = 0x01;
constexpr int VK_RBUTTON_KEY = 0x02;
constexpr int VK_MBUTTON_KEY = 0x04;

thread_local std::array<BYTE, 256> t_keys{};

void SetDown(int vk, bool down)
{
    BYTE& key = t_keys[static_cast<BYTE>(vk)];
    key = KeyStateAfter(key, down);
}

} // namespace

BYTE KeyStateAfter(BYTE old, bool down)
{
    BYTE toggled = old & KEY_STATE_TOGGLED;
    // Only a change from up to down flips the toggle, so auto-repeat leaves it alone: from 0x00,
    // press gives 0x81, repeat 0x81, release 0x01, the next press 0x80.
    if (down && !(old & KEY_STATE_DOWN))
        toggled ^= KEY_STATE_TOGGLED;
    return static_cast<BYTE>(toggled | (down ? KEY_STATE_DOWN : 0));
}

BYTE ThreadKeyState(int nVirtKey)
{
    if (nVirtKey < 0 || nVirtKey > 255)
        return 0;
    return t_keys[static_cast<size_t>(nVirtKey)];
}

void NoteRetrievedMessage(const MSG& msg)
{
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
        // SetDown narrows the key to a byte, so a larger wParam would land on another key's entry.
        if (msg.wParam <= 255)
            SetDown(static_cast<int>(msg.wParam), msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN);
        return;
    case WM_KILLFOCUS:
        // Clears the down bits but keeps the toggles, which outlast a release.
        for (BYTE& key : t_keys)
            key &= KEY_STATE_TOGGLED;
        return;
    default:
        break;
    }
    if (msg.message >= WM_MOUSEMOVE && msg.message <= WM_MBUTTONDBLCLK) {
        // Each mouse message carries all three buttons, so a press or release this thread did not
        // see is made up for by the next one.
        SetDown(VK_LBUTTON_KEY, (msg.wParam & MK_LBUTTON) != 0);
        SetDown(VK_RBUTTON_KEY, (msg.wParam & MK_RBUTTON) != 0);
        SetDown(VK_MBUTTON_KEY, (msg.wParam & MK_MBUTTON) != 0);
    }
}
