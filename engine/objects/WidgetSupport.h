#pragma once

#include "engine/core/ObjectEvent.h"
#include "engine/objects/EngineEvents.h"

class GameObject;
class UIObject;
struct InputState;

// Small services every widget shares.

// The input module's state copy that a bound input event carries in param2, or null when
// the word is no such copy.
const InputState* EventInputState(GameObject& object, const ObjectEvent& event);

// Binds the pointer events a button answers (enter, leave, press, click) on its drawn
// target to the control, each under its own event id.
void BindButtonEvents(GameObject& target, DWORD controlId);

// Whether a bound click lands on the control (its hit test at the click's point) while the
// control takes input.
bool IsClickOnControl(GameObject& control, const ObjectEvent& event);

// The pointer events that BindButtonEvents binds, handed to the button's own operations (a
// click only when it lands on the control); FALSE for any other event.
template <class ButtonT> bool RouteButtonPointer(ButtonT& button, const ObjectEvent& event)
{
    switch (event.dwEventId) {
    case EVENT_MOUSE_ENTER:
        button.OnMouseEnter();
        return true;
    case EVENT_MOUSE_LEAVE:
        button.OnMouseLeave();
        return true;
    case EVENT_LBUTTON_DOWN:
        button.OnMouseDown();
        return true;
    case EVENT_LCLICK:
        if (IsClickOnControl(button, event))
            button.OnClick();
        return true;
    default:
        return false;
    }
}

// Whether the input module's hovered object, as the control reads it, is `target`.
bool IsHoverTarget(UIObject& control, GameObject& target);

// The hand cursor on (hand) or off: through the object named "object_cursor" when it
// exists, else the system hand or arrow cursor.
void ShowWidgetHandCursor(UIObject& object, bool hand);

// Whether an event would go out: target id and event id both nonzero.
inline bool IsEventSet(const ObjectEvent& event) { return event.dwTargetId != 0 && event.dwEventId != 0; }

// The Song face the widgets draw their texts with.
constexpr const char* WIDGET_FONT_FACE = "宋体";
