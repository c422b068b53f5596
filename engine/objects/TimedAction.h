#pragma once

#include "engine/core/ObjectEvent.h"

#include <cstdint>

class GameCore;
class GameObject;
struct ActionGroup;

// Bytes of step data a timed action carries: sixteen words, widened so that every
// starter's data (pointers and image references included) fits on a 64-bit build.
constexpr DWORD TIMED_ACTION_DATA_SIZE = 80;

// A timed action's step: (object, its step data, the core, ms since the first step);
// nonzero when the action has finished.
using TimedActionStep = DWORD (*)(GameObject* object, void* data, GameCore* core, DWORD elapsed);

// One running timed action, an item of the object module's action pool (zeroed when
// handed out).
struct TimedAction {
    uint64_t id;         // from the module's action sequence counter
    ActionGroup* pGroup; // the group it joined, or null
    GameObject* pObject; // what the step works on, or null
    DWORD dwObjectId;    // the object's id, so an object gone before the action is added is noticed
    DWORD dwWaiting;     // nonzero while its group step has not started
    DWORD dwStopped;
    DWORD dwStartTime; // 0 until the first step
    DWORD dwLastStep;
    DWORD dwPeriod;  // ms between steps
    bool bTimeBased; // the step reads the time since the start, not the count of its steps
    alignas(8) BYTE data[TIMED_ACTION_DATA_SIZE];
    TimedActionStep pfnStep;
    ObjectEvent endEvent; // completion event; event id 0 means none
    TimedAction* pNext;
};

// One step of a group of timed actions, an item of the group pool (zeroed when handed out).
struct ActionGroup {
    uint64_t id;
    ActionGroup* pParent;
    ActionGroup* pPrevStep;   // null for the first step of a sequence
    ActionGroup* pNextStep;   // null for the last
    ActionGroup* pFirstChild; // first nested group
    ActionGroup* pNextSibling;
    int32_t nActive; // members (actions, one per nested sequence) not yet finished
};
