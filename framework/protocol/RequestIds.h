#pragma once
// Ids of the game-server requests that the framework sends; their reply codes are in
// ReplyCodes.h.

#include <cstdint>

#include "framework/protocol/ReplyCodes.h"

constexpr uint32_t REQ_QUERY_SAFEBOX = 200040;
constexpr uint32_t REQ_TAKE_FROM_SAFEBOX = 200041;
constexpr uint32_t REQ_SAVE_TO_SAFEBOX = 200042;
constexpr uint32_t REQ_QUERY_PROTECTION = 200043;
constexpr uint32_t REQ_ENTER_GAME = 200110;
constexpr uint32_t REQ_CHECK_VERSION = 201001;
constexpr uint32_t REQ_RESPONSE_TIMES = 201020;
constexpr uint32_t REQ_QUIT_TABLE = 201120;
constexpr uint32_t REQ_LEAVE_GAME = 201125;
constexpr uint32_t REQ_QUERY_PLAYING = 201130;
constexpr uint32_t REQ_TABLE_INFO = 201140;
constexpr uint32_t REQ_START_GAME = 201160;
constexpr uint32_t REQ_ELIMINATION_START = 201161;
constexpr uint32_t REQ_NOTIFY_FAILURE = 201162;
constexpr uint32_t REQ_START_WITH_SILVER_CHECK = 201165;
constexpr uint32_t REQ_VALUE_201180 = 201180;
constexpr uint32_t REQ_CALL_PLAYER = 201200;
constexpr uint32_t REQ_CHAT_201210 = 201210;
constexpr uint32_t REQ_CHAT = 201211;
constexpr uint32_t REQ_LEAVE_WITH_REASON = 201212;
constexpr uint32_t REQ_ANSWER_LEAVE = 201213;
constexpr uint32_t REQ_MATCH_LOGIN = 201220;
constexpr uint32_t REQ_MATCH_BEGIN = 201221;
constexpr uint32_t REQ_USER_DETAIL = 201230;
constexpr uint32_t REQ_MATCH_SIGN_UP = 201231;
constexpr uint32_t REQ_MATCH_GIVE_UP = 201232;
constexpr uint32_t REQ_CHANGE_TABLE = 201300;
constexpr uint32_t REQ_AUTO_START = 201302;
constexpr uint32_t REQ_SILVER_REWARD = 201303;
constexpr uint32_t REQ_ALLOWANCE_CLAIM = 214000;
constexpr uint32_t REQ_ALLOWANCE_CLAIM_EX = 214001;
constexpr uint32_t REQ_ALLOWANCE_QUERY = 214010;
constexpr uint32_t REQ_NAMED_214102 = 214102;
constexpr uint32_t REQ_NAMED_214104 = 214104;
constexpr uint32_t REQ_TASK_AWARD = 214110;
constexpr uint32_t REQ_WATCH_PERMISSION = 229560;
