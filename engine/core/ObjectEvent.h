#pragma once

#include "platform/win/Types.h"

// The engine event record: target object id, event id and two parameters. Sent to an
// object's OnEvent, queued for the next frame, raised from input through bindings and used
// as the completion event of timed actions and sounds.
struct ObjectEvent {
    DWORD dwTarget;
    DWORD dwEvent;
    DWORD dwParam1;
    DWORD dwParam2;
};
static_assert(sizeof(ObjectEvent) == 16);

// ObjectModule message carrying a heap ObjectEvent (made with new) in p1 and a release
// function or null in p2; the module delivers the event at its next update and then deletes
// the record (or hands it to the release function).
constexpr DWORD OBJ_MSG_HEAP_EVENT = 1019;
