#pragma once

#include "engine/core/EngineMessage.h"

// The engine event: delivered by ObjectModule to the target object's OnEvent, sent at once,
// queued for the next frame, produced from input through bindings, or fired when a timed
// action or a sound ends. The parameters are integers or, for some event ids, pointers
// (a heap block, an InputState copy), so they are pointer-sized.
struct ObjectEvent {
    DWORD dwTargetId; // the target object's id
    DWORD dwEventId;
    EngineParam param1;
    EngineParam param2;
};
