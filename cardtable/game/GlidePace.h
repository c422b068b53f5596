#pragma once
// The pace of the phases whose cards glide from hand to hand (buying three, the tributes):
// the pause before each move, and how long the moves stay shown before the server is told.

#include "platform/win/Types.h"

constexpr DWORD GLIDE_MOVE_GAP_MS = 200;
constexpr DWORD GLIDE_SHOWN_MS = 2000;
