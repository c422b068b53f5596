#pragma once
// The engine events of the side column (SubSystem): what the sink, the frame scene and the bars
// send it, one name each. The game view hears the events marked "to both" under the same ids.

#include "platform/win/Types.h"

// To both, the seats change (data: the player record, extra: its length).
constexpr DWORD EVENT_SIDE_PLAYER_ENTER = 80000014;
constexpr DWORD EVENT_SIDE_LOOKON_ENTER = 80000015;
constexpr DWORD EVENT_SIDE_PLAYER_LEAVE = 80000016;
constexpr DWORD EVENT_SIDE_LOOKON_LEAVE = 80000017;
constexpr DWORD EVENT_SIDE_RANDOM_TABLE = 80000018;
constexpr DWORD EVENT_SIDE_USERS_CHANGED = 80000019;
constexpr DWORD EVENT_SIDE_TABLE_CHANGED = 80000020;
constexpr DWORD EVENT_SIDE_SILVER = 80000021;
constexpr DWORD EVENT_SIDE_MATCH_LIST = 80000022;
constexpr DWORD EVENT_SIDE_MATCH_CLOCK_START = 80000025;
constexpr DWORD EVENT_SIDE_MATCH_CLOCK_STOP = 80000026;
constexpr DWORD EVENT_SIDE_SIGN_UP_COUNT = 80000028; // to both; data: the number itself
constexpr DWORD EVENT_SIDE_MATCH_ENTERED = 80000030; // to both: signed up, waiting
constexpr DWORD EVENT_SIDE_CHAT_RECEIVED = 80000058;
constexpr DWORD EVENT_SIDE_TABLE_MESSAGE = 80000059;
constexpr DWORD EVENT_SIDE_ADVERT_PAGE = 80000060;
constexpr DWORD EVENT_SIDE_AMULET = 80000061;
constexpr DWORD EVENT_SIDE_BROADCAST = 80000062;
constexpr DWORD EVENT_SIDE_LOTTERY_STATE = 80000066;
constexpr DWORD EVENT_SIDE_LOTTERY_COUNT = 80000067;
constexpr DWORD EVENT_SIDE_LOTTERY_RESULT = 80000068;
constexpr DWORD EVENT_SIDE_LOTTERY_BROADCAST = 80000069;
constexpr DWORD EVENT_SIDE_SERVER_NOTICE = 80000070;
constexpr DWORD EVENT_SIDE_TASK_AWARD = 80000071;
constexpr DWORD EVENT_SIDE_NOTICE = 80000072; // the notice file's text, valid during the call
// From the face picker: a click (into the line being typed, or sent) and a right press (into
// the line being typed).
constexpr DWORD EVENT_SIDE_FACE_PICKED = 80000073;
constexpr DWORD EVENT_SIDE_FACE_TO_INPUT = 80000074;
constexpr DWORD EVENT_SIDE_SEND_BUTTON = 80000075;
constexpr DWORD EVENT_SIDE_LINE_SUBMITTED = 80000076;
constexpr DWORD EVENT_SIDE_QUICK_CHAT = 80000077;
constexpr DWORD EVENT_SIDE_PHRASE_PICKED = 80000078;
// To the input bar ("InputBar"), the answer of the safe-box offer: param1 the amount.
constexpr DWORD EVENT_BAR_SILVER_TARGET = 80000082;
constexpr DWORD EVENT_SIDE_CLEAR_VIEW = 80000083;
constexpr DWORD EVENT_SIDE_RECHARGE = 80000104;
