#pragma once

#include "engine/core/EngineMessage.h"

// The input module's mouse and key state, copied into the input events that carry it
// (param2 of a bound input event whose binding left param2 at 0).
struct InputState {
    LONG x; // mouse position in view coordinates
    LONG y;
    LONG dx; // movement at the last mouse message
    LONG dy;
    DWORD dwFlags;    // 0x10 left held, 0x20 right held, 0x10000 hover sent, 0x80000 middle, 0x100000 key
    DWORD dwHoverId;  // hovered object id, 0 = none
    DWORD dwFocusId;  // focus object id, 0 = none
    DWORD dwKeyFlags; // flags word of the last key message
    DWORD dwKeyDown;  // key last pressed (cleared on its release)
    DWORD dwKeyUp;    // key last released (cleared on its press)
    DWORD dwRepeat;   // repeat count of the last key message
    DWORD dwChar;     // first byte, second byte (0 for a one-byte character)
    DWORD dwReserved;
};
static_assert(sizeof(InputState) == 52);

// dwFlags: the Control key was down at the last key message (GetKeyState as the message was
// taken). A key event is handled at a later frame, when the key may have gone up since.
constexpr DWORD INPUT_FLAG_CONTROL_HELD = 0x200000;

// Implemented by the input module (1005): vouches for the state copies it handed out, so
// that an event word is read as an InputState only when it really is one.
class InputStateSource {
public:
    virtual ~InputStateSource() = default;
    // The copy `word` points to when it is one of this module's live state copies, else null.
    virtual const InputState* FindStateCopy(EngineParam word) const = 0;
};
