#include "platform/display/DisplayServices.h"
#include "platform/display/Input.h"
#include "platform/display/InputState.h"
#include "platform/display/KeyMap.h"
#include "platform/display/TextCodec.h"
#include "platform/win/Window.h"

#include <optional>

namespace {

constexpr WORD HIT_CLIENT = 1; // HTCLIENT
constexpr LPARAM KEY_PREVIOUSLY_DOWN = LPARAM{1} << 30;
constexpr LPARAM KEY_RELEASED = LPARAM{1} << 31;

struct MouseTarget {
    HWND hwnd = nullptr;
    POINT client{};
    POINT screen{};
    bool captured = false;
};

// Where a mouse event at (x, y) in an SDL window goes: the capture window if there is one,
// else the window under the pointer. Also records the pointer's screen position.
bool ResolveMouse(Uint32 windowId, int x, int y, MouseTarget& target)
{
    HWND capture = CaptureWindow();
    std::lock_guard lock(WindowTable::Instance().Mutex());
    HostedWindow* record = WindowTable::Instance().FindBySdlId(windowId);
    if (!record)
        return false;
    target.screen = {record->screenRect.left + x, record->screenRect.top + y};
    SetCursorScreenPos(target.screen);
    HostedWindow* receiver = capture ? WindowTable::Instance().Find(capture) : record;
    if (!receiver)
        return false;
    target.hwnd = receiver->hwnd;
    target.captured = capture != nullptr;
    target.client = {target.screen.x - receiver->screenRect.left, target.screen.y - receiver->screenRect.top};
    return true;
}

HWND KeyboardTarget(Uint32 windowId)
{
    std::lock_guard lock(WindowTable::Instance().Mutex());
    HostedWindow* record = WindowTable::Instance().FindBySdlId(windowId);
    return record ? record->hwnd : nullptr;
}

// Windows asks a window under the pointer for its cursor before each mouse message, except
// while the mouse is captured.
void PostSetCursor(const MouseTarget& target, UINT mouseMessage)
{
    if (!target.captured)
        PostMessageA(target.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(target.hwnd),
                     MAKELPARAM(HIT_CLIENT, mouseMessage));
}

// Moves that follow each other in one batch of events become one WM_MOUSEMOVE, as Windows keeps
// at most one in a queue: a fast mouse cannot flood a busy UI thread's queue, whose overflow
// would lose the button and key messages behind the moves. Display thread only.
std::optional<SDL_MouseMotionEvent> g_pendingMove;

void PostMove(const SDL_MouseMotionEvent& event)
{
    MouseTarget target;
    if (!ResolveMouse(event.windowID, event.x, event.y, target))
        return;
    PostSetCursor(target, WM_MOUSEMOVE);
    PostMessageA(target.hwnd, WM_MOUSEMOVE, MouseKeyFlags(), MAKELPARAM(target.client.x, target.client.y));
}

void MouseMoved(const SDL_MouseMotionEvent& event)
{
    if (g_pendingMove && g_pendingMove->windowID != event.windowID)
        FlushPendingMove();
    g_pendingMove = event;
}

void MouseButton(const SDL_MouseButtonEvent& event)
{
    struct ButtonMessages {
        Uint8 button;
        int vk;
        UINT down;
        UINT up;
    };
    static constexpr ButtonMessages BUTTONS[] = {
        {SDL_BUTTON_LEFT, VK_LBUTTON, WM_LBUTTONDOWN, WM_LBUTTONUP},
        {SDL_BUTTON_RIGHT, VK_RBUTTON, WM_RBUTTONDOWN, WM_RBUTTONUP},
        {SDL_BUTTON_MIDDLE, VK_MBUTTON, WM_MBUTTONDOWN, WM_MBUTTONUP},
    };
    for (const ButtonMessages& button : BUTTONS) {
        if (button.button != event.button)
            continue;
        bool down = event.state == SDL_PRESSED;
        MouseTarget target;
        if (!ResolveMouse(event.windowID, event.x, event.y, target))
            return;
        SetKeyDown(button.vk, down);
        if (down)
            PostSetCursor(target, button.down);
        PostMessageA(target.hwnd, down ? button.down : button.up, MouseKeyFlags(),
                     MAKELPARAM(target.client.x, target.client.y));
        return;
    }
}

// The wheel message carries the pointer in screen coordinates.
void MouseWheel(const SDL_MouseWheelEvent& event)
{
    int notches = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.y : event.y;
    if (notches == 0)
        return;
    MouseTarget target;
    if (!ResolveMouse(event.windowID, event.mouseX, event.mouseY, target))
        return;
    WORD delta = static_cast<WORD>(static_cast<SHORT>(notches * WHEEL_DELTA));
    PostMessageA(target.hwnd, WM_MOUSEWHEEL, MouseKeyFlags() | (static_cast<WPARAM>(delta) << 16),
                 MAKELPARAM(target.screen.x, target.screen.y));
}

// The characters that TranslateMessage makes of these keys.
int ControlCharOf(int vk)
{
    switch (vk) {
    case VK_BACK:
        return 0x08;
    case VK_TAB:
        return 0x09;
    case VK_RETURN:
        return 0x0D;
    case VK_ESCAPE:
        return 0x1B;
    default:
        return 0;
    }
}

void Key(const SDL_KeyboardEvent& event)
{
    int vk = VirtualKeyOf(event.keysym.scancode);
    HWND hwnd = KeyboardTarget(event.windowID);
    if (!vk || !hwnd)
        return;
    bool down = event.state == SDL_PRESSED;
    SetKeyDown(vk, down);
    if (int sided = SidedVirtualKeyOf(event.keysym.scancode))
        SetKeyDown(sided, down);
    bool alt = GetAsyncKeyState(VK_MENU) < 0;
    LPARAM flags = 1; // repeat count
    if (down && event.repeat)
        flags |= KEY_PREVIOUSLY_DOWN;
    if (!down)
        flags |= KEY_PREVIOUSLY_DOWN | KEY_RELEASED;
    UINT message = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
    PostMessageA(hwnd, message, static_cast<WPARAM>(vk), flags);
    int control = ControlCharOf(vk);
    if (down && control && !alt && GetAsyncKeyState(VK_CONTROL) >= 0)
        PostMessageA(hwnd, WM_CHAR, static_cast<WPARAM>(control), flags);
}

// Typed text arrives one GBK byte per WM_CHAR, lead byte first.
void Text(const SDL_TextInputEvent& event)
{
    HWND hwnd = KeyboardTarget(event.windowID);
    if (!hwnd)
        return;
    for (char byte : Utf8ToGbkReplacing(event.text))
        PostMessageA(hwnd, WM_CHAR, static_cast<BYTE>(byte), 1);
}

} // namespace

void FlushPendingMove()
{
    if (!g_pendingMove)
        return;
    SDL_MouseMotionEvent move = *g_pendingMove;
    g_pendingMove.reset();
    PostMove(move);
}

void HandleInputEvent(const SDL_Event& event)
{
    if (event.type != SDL_MOUSEMOTION)
        FlushPendingMove();
    switch (event.type) {
    case SDL_MOUSEMOTION:
        MouseMoved(event.motion);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        MouseButton(event.button);
        break;
    case SDL_MOUSEWHEEL:
        MouseWheel(event.wheel);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        Key(event.key);
        break;
    case SDL_TEXTINPUT:
        Text(event.text);
        break;
    default:
        break;
    }
}
