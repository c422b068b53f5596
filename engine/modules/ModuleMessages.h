#pragma once

#include "platform/win/Types.h"

// The messages every engine module answers, in one place so that a module that posts to
// another names the id its receiver answers. Module ids and the core's messages are in
// engine/core/EngineIds.h.

// Resource module messages (p1 is a GBK text unless said otherwise).
constexpr DWORD RES_MSG_ADD_FILE = 1038;
constexpr DWORD RES_MSG_ADD_DIRECTORY = 1039;
constexpr DWORD RES_MSG_LOAD_PACK = 1040;
constexpr DWORD RES_MSG_LOAD_MEMORY_PACK = 1041; // p1: the image, p2: its size in bytes

// Paint module messages.
constexpr DWORD PAINT_MSG_RENDER_FRAME = 1033;  // p1: RenderFrame, released by the painter
constexpr DWORD PAINT_MSG_PAINT = 1034;         // p1: device context or null
constexpr DWORD PAINT_MSG_RELEASE_IMAGE = 1035; // p1: heap ImageRecord, freed and deleted

// Object module messages.
constexpr DWORD OBJECT_MSG_DELETE = 1015;       // p1: object; p2: 0, or the id it must still have
constexpr DWORD OBJECT_MSG_QUEUED_EVENT = 1016; // p1: event-pool copy (posted to itself)
constexpr DWORD OBJECT_MSG_SEND_EVENT = 1017;   // p1: ObjectEvent; result: OnEvent's
constexpr DWORD OBJECT_MSG_POST_EVENT = 1018;   // p1: ObjectEvent, copied
constexpr DWORD OBJECT_MSG_HEAP_EVENT = 1019;   // p1: heap ObjectEvent; p2: release function or null
constexpr DWORD OBJECT_MSG_INPUT_EVENT = 1020;  // p1: the input module's record, handed back with 1044
constexpr DWORD OBJECT_MSG_REFRESH = 1021;      // p1: object
constexpr DWORD OBJECT_MSG_NOTHING = 1022;
constexpr DWORD OBJECT_MSG_ADD_ACTION = 1023;  // p1: TimedAction
constexpr DWORD OBJECT_MSG_BEGIN_GROUP = 1024; // p1: ActionGroup
constexpr DWORD OBJECT_MSG_NEXT_GROUP = 1025;  // p1: ActionGroup
constexpr DWORD OBJECT_MSG_END_GROUP = 1026;
constexpr DWORD OBJECT_MSG_STOP_ACTION = 1027; // p1: action id (i32, widened with its sign)
constexpr DWORD OBJECT_MSG_STOP_GROUP = 1028;  // p1: ActionGroup
constexpr DWORD OBJECT_MSG_STOP_OBJECT = 1029; // p1: object id
constexpr DWORD OBJECT_MSG_REDRAW_ALL = 1030;

// Input module messages.
constexpr DWORD INPUT_MSG_RELEASE_RECORD = 1044; // from the object module: a delivered record handed back
constexpr DWORD INPUT_MSG_ENABLE = 1045;
constexpr DWORD INPUT_MSG_DISABLE = 1046;
