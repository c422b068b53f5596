#pragma once

#include "engine/core/ObjectEvent.h"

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
