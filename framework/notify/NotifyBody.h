#pragma once
// Reading a notification body whose length the sink has checked against its id's minimum,
// and handing it to the scene's objects as an engine event.

#include "engine/objects/GameObject.h"
#include "framework/protocol/BodyRead.h"
#include "platform/win/Types.h"

class CGameApp;

// Event {0, id, data, length} straight to the object's handler; nothing without the object.
inline void SendBodyEvent(GameObject* pObject, DWORD dwEventId, EngineParam data, EngineParam length)
{
    if (pObject)
        pObject->OnEvent(ObjectEvent{0, dwEventId, data, length});
}
// The body as that event to the game view first, so that the card table reacts before the
// side column writes its line, then to the side column.
void ToViewThenSubSystem(CGameApp* pApp, DWORD dwEventId, const BYTE* pBody, int nLen);
