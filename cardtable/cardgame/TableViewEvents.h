#pragma once
// The card layer's control events of the table view (the engine events its buttons, cards,
// boxes and timed actions send to "MainGame"; the frame's come from the framework's headers),
// and the table status bits the view reads.

#include "framework/scene/SceneEvents.h"
#include "platform/win/Types.h"

constexpr DWORD TABLE_EVENT_START = 80000004;
constexpr DWORD TABLE_EVENT_SEE_CARDS_REPLY = 80000007;
constexpr DWORD TABLE_EVENT_SOUND_SETTING = 80000085;
constexpr DWORD TABLE_EVENT_CHANGE_TABLE = 80000101;
constexpr DWORD TABLE_EVENT_DEAL_STEP = 80000107;
constexpr DWORD TABLE_EVENT_CLOCK_TICK = 80000108;
constexpr DWORD TABLE_EVENT_RESULT_DRAG = 80000109;
constexpr DWORD TABLE_EVENT_IDLE_RESET = 80000110;
constexpr DWORD TABLE_EVENT_PRESS_ANYWHERE = 80000111;
constexpr DWORD TABLE_EVENT_CARD_FIRST = 80000116;
constexpr DWORD TABLE_EVENT_RIGHT_ANYWHERE = 80000120;
constexpr DWORD TABLE_EVENT_CARD_LAST = 80000123;
constexpr DWORD TABLE_EVENT_BUTTON_FIRST = 80000126;
constexpr DWORD TABLE_EVENT_THROW = 80000126;
constexpr DWORD TABLE_EVENT_PASS = 80000127;
constexpr DWORD TABLE_EVENT_HINT = 80000128;
constexpr DWORD TABLE_EVENT_ASK_CARDS = 80000129;
constexpr DWORD TABLE_EVENT_CHECK_RESULT = 80000131;
constexpr DWORD TABLE_EVENT_CLOSE_RESULT = 80000132;
constexpr DWORD TABLE_EVENT_CONTINUE = 80000133;
constexpr DWORD TABLE_EVENT_SORT_SIZE = 80000137;
constexpr DWORD TABLE_EVENT_SORT_COUNT = 80000139;
constexpr DWORD TABLE_EVENT_TRUSTEE = 80000141;
constexpr DWORD TABLE_EVENT_BUTTON_LAST = 80000147;

// A mouse resting this long on a card after a drag selected it marks it.
constexpr DWORD TABLE_HOVER_MARK_MS = 300;
