#pragma once

#include "platform/win/Types.h"

// Bindable input events of the input module; an object sees them only through bindings.
constexpr DWORD EVENT_INPUT_FIRST = 19840325;
constexpr DWORD EVENT_MOUSE_ENTER = 19840325;
constexpr DWORD EVENT_MOUSE_LEAVE = 19840326;
constexpr DWORD EVENT_MOUSE_MOVE = 19840327;
constexpr DWORD EVENT_LBUTTON_DOWN = 19840328;
constexpr DWORD EVENT_LBUTTON_UP = 19840329;
constexpr DWORD EVENT_LCLICK = 19840330;
constexpr DWORD EVENT_LDRAG = 19840331;
constexpr DWORD EVENT_RBUTTON_DOWN = 19840332;
constexpr DWORD EVENT_RBUTTON_UP = 19840333;
constexpr DWORD EVENT_RCLICK = 19840334;
constexpr DWORD EVENT_RDRAG = 19840335;
constexpr DWORD EVENT_BUTTON_RELEASED = 19840336;
constexpr DWORD EVENT_LDOUBLE_CLICK = 19840337;
constexpr DWORD EVENT_HOVER = 19840338;
constexpr DWORD EVENT_HOVER_END = 19840339;
constexpr DWORD EVENT_MBUTTON = 19840340;
constexpr DWORD EVENT_WHEEL_AWAY = 19840342;
constexpr DWORD EVENT_WHEEL_TOWARDS = 19840343;
constexpr DWORD EVENT_KEY_DOWN = 19840345;
constexpr DWORD EVENT_KEY_UP = 19840346;
constexpr DWORD EVENT_CHAR = 19840347;
constexpr DWORD EVENT_FIRST_PRESS = 19840348;
constexpr DWORD EVENT_WINDOW_FOCUS_LOST = 19840349;
constexpr DWORD EVENT_WINDOW_ENTER = 19840350;
constexpr DWORD EVENT_WINDOW_LEAVE = 19840351;
constexpr DWORD EVENT_FOCUS_GAINED = 19840352;
constexpr DWORD EVENT_FOCUS_LOST = 19840353;
constexpr DWORD EVENT_INPUT_LAST = 19840353;

inline bool IsBindableInputEvent(DWORD id) { return id >= EVENT_INPUT_FIRST && id <= EVENT_INPUT_LAST; }

// Events of the object model and the engine's widgets.
constexpr DWORD EVENT_CONTROL_ENABLED = 19840355;
constexpr DWORD EVENT_CONTROL_DISABLED = 19840356;
constexpr DWORD EVENT_HAND_CURSOR_ON = 19840357; // to the object named "object_cursor"
constexpr DWORD EVENT_HAND_CURSOR_OFF = 19840358;
constexpr DWORD EVENT_SET_CURSOR = 19840360;
constexpr DWORD EVENT_SCROLL_FIRST = 19840362;
constexpr DWORD EVENT_SCROLL_LAST = 19840367;
constexpr DWORD EVENT_DRAG_MOVE = 19840372; // SetDraggable's message for left drags
constexpr DWORD EVENT_PROGRESS = 19840374;
constexpr DWORD EVENT_SHOW = 19840375; // the base OnEvent shows and refreshes
constexpr DWORD EVENT_HIDE = 19840376; // the base OnEvent hides and refreshes
// param1 of these two is a heap block (new BYTE[]) or 0; the base OnEvent frees it.
constexpr DWORD EVENT_NOTIFY = 19840388;
constexpr DWORD EVENT_NOTIFY_OTHER = 19840389;
constexpr DWORD EVENT_PANEL_OK = 19840392;
constexpr DWORD EVENT_PANEL_CANCEL = 19840393;
constexpr DWORD EVENT_PANEL_TICK = 19840394;

// The name of the object that takes over the hand cursor when it exists.
constexpr const char* CURSOR_OBJECT_NAME = "object_cursor";
