/*
 * Links widgets to the engine's input: a bound event's param2 becomes an input state, a drawn
 * target's pointer events go to its control, and clicks and hover are checked against that state.
 * No state is kept here; each helper reaches the engine through the object it is given.
 */
#include "engine/objects/WidgetSupport.h"

#include "engine/modules/input/InputState.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/ObjectModule.h"
#include "engine/objects/UIObject.h"
#include "platform/display/Cursor.h"

const InputState* EventInputState(GameObject& object, const ObjectEvent& event)
{
    ObjectModule* module = object.GetModule();
    return module ? module->FindInputState(event.param2) : nullptr;
}

void BindButtonEvents(GameObject& target, DWORD controlId)
{
    for (DWORD id : {EVENT_MOUSE_ENTER, EVENT_MOUSE_LEAVE, EVENT_LBUTTON_DOWN, EVENT_LCLICK})
        target.BindEvent(id, controlId, id, 0, 0);
}

bool IsClickOnControl(GameObject& control, const ObjectEvent& event)
{
    const InputState* state = EventInputState(control, event);
    return state && control.HitTest(state->x, state->y) && control.IsInputEnabled();
}

bool IsHoverTarget(UIObject& control, GameObject& target)
{
    InputState state{};
    control.GetInputState(&state);
    // The zero test keeps a target whose id is 0 from matching a state that was left zeroed.
    return state.dwHoverId != 0 && state.dwHoverId == target.GetId();
}

void ShowWidgetHandCursor(UIObject& object, bool hand)
{
    if (GameObject* cursor = object.FindObjectByName(CURSOR_OBJECT_NAME)) {
        object.SendEvent(ObjectEvent{cursor->GetId(), hand ? EVENT_HAND_CURSOR_ON : EVENT_HAND_CURSOR_OFF, 0, 0});
        return;
    }
    object.SetCursorHandle(LoadCursorA(nullptr, hand ? IDC_HAND : IDC_ARROW));
}
