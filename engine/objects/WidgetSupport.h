#pragma once

#include "engine/core/ObjectEvent.h"
#include "engine/modules/object/TimedAction.h"

class GameObject;
class UIObject;
struct InputState;

// Small services every widget shares.

// The input module's state copy that a bound input event carries in param2, or null when
// the word is no such copy.
const InputState* EventInputState(GameObject& object, const ObjectEvent& event);

// The hand cursor on (hand) or off: through the object named "object_cursor" when it
// exists, else the system hand or arrow cursor.
void ShowWidgetHandCursor(UIObject& object, bool hand);

// Whether an event would go out: target id and event id both nonzero.
inline bool IsEventSet(const ObjectEvent& event) { return event.dwTargetId != 0 && event.dwEventId != 0; }

// The Song face the widgets draw their texts with.
constexpr const char* WIDGET_FONT_FACE = "宋体";

// Starts a timed action of `object` with the widget's own step function, as UIObject's
// starters do: the action id, or 0 when the object module has no record left. `data` (size
// bytes, at most TIMED_ACTION_DATA_SIZE) is copied; `endEvent` may be null.
uint64_t StartWidgetAction(UIObject& self, GameObject* object, DWORD period, TimedActionStep step, const void* data,
                           DWORD size, const ObjectEvent* endEvent);
