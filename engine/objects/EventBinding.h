#pragma once

#include "engine/core/ObjectEvent.h"

// One rule of an object's binding list: when the input event `dwEventId` happens on the
// object, the binding words (an ObjectEvent: target id, message id, param1, param2) are
// delivered. A param2 of 0 asks the input module for a copy of its InputState instead.
struct EventBinding {
    DWORD dwEventId;
    ObjectEvent words;
};
