#pragma once

#include "platform/win/Types.h"

// Module ids: the value each module's GetId returns, and message targets.
constexpr DWORD ENGINE_TARGET_CORE = 0;
constexpr DWORD MODULE_ID_RESOURCE = 1001;
constexpr DWORD MODULE_ID_OBJECT = 1002;
constexpr DWORD MODULE_ID_PAINT = 1003;
constexpr DWORD MODULE_ID_MUSIC = 1004;
constexpr DWORD MODULE_ID_INPUT = 1005;
// Engine code reports faults to this id; no module has it, so the sender's fallback runs.
constexpr DWORD MODULE_ID_FAULT_LISTENER = 1010;

// Reports to the fault listener.
constexpr DWORD FAULT_MODULE_CRASHED = 1002;   // p1: pointer to the module's id (core)
constexpr DWORD FAULT_DUPLICATE_MODULE = 1003; // p1: pointer to the id
constexpr DWORD FAULT_LOAD_FAILED = 1004;      // p1: pointer to the id
constexpr DWORD FAULT_RING_OVERFLOW = 1005;    // p1: the module id itself
constexpr DWORD FAULT_TEXT = 1002;             // p1: a text naming the fault (object module's groups)

// Messages to the core (target 0); p1 points to a module id, or to a module for 1010.
constexpr DWORD CORE_MSG_ENABLE_MODULE = 1008;
constexpr DWORD CORE_MSG_DISABLE_MODULE = 1009;
constexpr DWORD CORE_MSG_LOAD_MODULE = 1010;
constexpr DWORD CORE_MSG_UNLOAD_MODULE = 1011;

// Result codes.
constexpr int LUMIVANE_RETURN_OK = 10000; // also "handled" from OnMessage
constexpr int LUMIVANE_RETURN_MODULE_INITIAL_FAILD = -99997;
constexpr int LUMIVANE_RETURN_MODULE_NOT_FOUND = -99998;
constexpr int LUMIVANE_RETURN_MODULE_CRASH = -99999;
