#pragma once
// Engine events that the game's boxes and panels raise on the main game view.

#include "platform/win/Types.h"

constexpr DWORD EVENT_RESULT_BOX_DRAG = 80000109;
constexpr DWORD EVENT_RESULT_BOX_CLOSE = 80000132;
constexpr DWORD EVENT_CONTINUE_AFTER_RESULT = 80000133;
constexpr DWORD EVENT_RULES_PREVIOUS = 80000165;
constexpr DWORD EVENT_RULES_NEXT = 80000166;
constexpr DWORD EVENT_RULES_CLOSE = 80000167;
constexpr DWORD EVENT_RULES_DRAG = 80000168;
constexpr DWORD EVENT_PLAYER_RESULT_DRAG = 80000170;
constexpr DWORD EVENT_PLAYER_RESULT_HIDE = 80000171;
