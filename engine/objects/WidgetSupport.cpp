#include "engine/objects/WidgetSupport.h"

#include "engine/core/GameCore.h"
#include "engine/modules/object/ObjectModule.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/UIObject.h"
#include "platform/display/Cursor.h"

#include <algorithm>
#include <cstring>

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

uint64_t StartWidgetAction(UIObject& self, GameObject* object, DWORD period, TimedActionStep step, const void* data,
                           DWORD size, const ObjectEvent* endEvent)
{
    ObjectModule* objects = self.GetObjectModule();
    TimedAction* action = objects ? objects->NewTimedAction() : nullptr;
    if (!action)
        return 0;
    action->pObject = object;
    action->dwObjectId = object ? object->GetId() : 0;
    if (endEvent)
        action->endEvent = *endEvent;
    action->pfnStep = step;
    action->dwPeriod = period;
    if (data && size > 0)
        std::memcpy(action->data, data, std::min(size, TIMED_ACTION_DATA_SIZE));
    self.GetCore()->PostMessage(MODULE_ID_OBJECT, OBJECT_MSG_ADD_ACTION, ParamOf(action), 0);
    return action->id;
}
