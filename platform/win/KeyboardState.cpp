#include "platform/win/KeyboardState.h"

#include <array>

namespace {

constexpr BYTE KEY_DOWN = 0x80;
constexpr BYTE KEY_TOGGLED = 0x01;
// The mouse buttons' virtual keys, and the wParam flags that give their state.
constexpr int VK_LBUTTON_KEY = 0x01;
constexpr int VK_RBUTTON_KEY = 0x02;
constexpr int VK_MBUTTON_KEY = 0x04;

thread_local std::array<BYTE, 256> t_keys{};

void SetDown(int vk, bool down)
{
    BYTE& key = t_keys[static_cast<BYTE>(vk)];
    BYTE toggled = key & KEY_TOGGLED;
    if (down && !(key & KEY_DOWN))
        toggled ^= KEY_TOGGLED;
    key = static_cast<BYTE>(toggled | (down ? KEY_DOWN : 0));
}

} // namespace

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
        if (msg.wParam <= 255)
            SetDown(static_cast<int>(msg.wParam), msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN);
        return;
    case WM_KILLFOCUS:
        for (BYTE& key : t_keys)
            key &= KEY_TOGGLED;
        return;
    default:
        break;
    }
    if (msg.message >= WM_MOUSEMOVE && msg.message <= WM_MBUTTONDBLCLK) {
        SetDown(VK_LBUTTON_KEY, (msg.wParam & MK_LBUTTON) != 0);
        SetDown(VK_RBUTTON_KEY, (msg.wParam & MK_RBUTTON) != 0);
        SetDown(VK_MBUTTON_KEY, (msg.wParam & MK_MBUTTON) != 0);
    }
}
