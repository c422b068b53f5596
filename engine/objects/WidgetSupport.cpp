#include "engine/objects/WidgetSupport.h"

#include "engine/modules/object/ObjectModule.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/UIObject.h"
#include "platform/display/Cursor.h"

const InputState* EventInputState(GameObject& object, const ObjectEvent& event)
{
    ObjectModule* module = object.GetModule();
    return module ? module->FindInputState(event.param2) : nullptr;
}

void ShowWidgetHandCursor(UIObject& object, bool hand)
{
    if (GameObject* cursor = object.FindObjectByName(CURSOR_OBJECT_NAME)) {
        object.SendEvent(ObjectEvent{cursor->GetId(), hand ? EVENT_HAND_CURSOR_ON : EVENT_HAND_CURSOR_OFF, 0, 0});
        return;
    }
    object.SetCursorHandle(LoadCursorA(nullptr, hand ? IDC_HAND : IDC_ARROW));
}
