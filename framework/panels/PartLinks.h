#pragma once
// How the parts of a box follow the box they are added to (AddChild's links): the in-game
// message and request boxes and the safe-box dialogs.

#include "platform/win/Types.h"

constexpr DWORD BOX_PART_LINKS = 0x1BC0EB;
