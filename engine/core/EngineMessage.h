#pragma once

#include "platform/win/Types.h"

#include <cstdint>

// A message parameter: an integer or a pointer, as each message defines. A pointer stays
// owned by the sender unless the message says otherwise.
using EngineParam = uintptr_t;

inline EngineParam ParamOf(const void* pointer) { return reinterpret_cast<EngineParam>(pointer); }

template <typename T> T* ParamPtr(EngineParam param) { return reinterpret_cast<T*>(param); }

// One engine message: target module id, message id and two parameters.
struct EngineMessage {
    DWORD dwTarget;
    DWORD dwMessage;
    EngineParam p1;
    EngineParam p2;
};
