#pragma once
// Reading a notification body whose length the sink has checked against its id's minimum,
// and handing it to the scene's objects as an engine event.

#include "engine/objects/GameObject.h"
#include "framework/protocol/BodyRead.h"
#include "platform/win/Types.h"

// Event {0, id, data, length} straight to the object's handler; nothing without the object.
inline void SendBodyEvent(GameObject* pObject, DWORD dwEventId, EngineParam data, EngineParam length)
{
    if (pObject)
        pObject->OnEvent(ObjectEvent{0, dwEventId, data, length});
}
