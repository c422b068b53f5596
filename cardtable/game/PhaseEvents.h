#pragma once
// Engine events of the game's phases that the view posts to itself or to its cards.

#include "platform/win/Types.h"

constexpr DWORD EVENT_RESTORE_TABLE = 80000155;
constexpr DWORD EVENT_CALL_TICK = 80000174;
constexpr DWORD EVENT_ASK_OPEN_PLAY = 80000177;
constexpr DWORD EVENT_HIDE_GIVE_WAY = 80000180;
constexpr DWORD EVENT_ARRANGE_HANDS = 80000182;
constexpr DWORD EVENT_BUY_THREE_SHOWN = 80000184;
constexpr DWORD EVENT_HOLD_TRIBUTE_SHOWN = 80000186;
constexpr DWORD EVENT_PULL_TRIBUTE_SHOWN = 80000187;
constexpr DWORD EVENT_YIELD_SHOWN = 80000188;
constexpr DWORD EVENT_HIDE_EXTRA_CARDS = 80000194;
constexpr DWORD EVENT_AUTO_YIELD = 80000195;
// The engine's step delay inside a timed-action group.
constexpr DWORD PHASE_STEP_MS = 30;
