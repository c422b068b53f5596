#pragma once
// Ids of the game server's notifications to the framework that have no record header of their
// own. The others stand beside their records: SeatNotices.h (seats, chat, leave answers, scores),
// TableNotices.h (211028) and MatchRecords.h (the match).

#include <cstdint>

//---- Players and the table ----
constexpr uint32_t NOTIFY_SERVER_MESSAGE = 210530; // a text shown in a message box
constexpr uint32_t NOTIFY_PLAYER_LEFT_GAME = 211000;
constexpr uint32_t NOTIFY_GAME_START = 211040; // a game's start; the card layer reads a GameStartRecord
constexpr uint32_t NOTIFY_FORWARD_TO_HALL = 211025;
constexpr uint32_t NOTIFY_PLAYER_STATUS = 211200; // the card layer reads a PlayerStatusNotice
constexpr uint32_t NOTIFY_ADVERT_PAGE = 211400;
constexpr uint32_t NOTIFY_CHARACTER_CHANGED = 211430;
constexpr uint32_t NOTIFY_WATCH_PERMISSION = 211440;
constexpr uint32_t NOTIFY_ROUND_RESULT = 211510;
constexpr uint32_t NOTIFY_SCORE_CHANGED = 211601;
constexpr uint32_t NOTIFY_TABLE_CHANGED = 211700; // a TableSeatsHead, then PlayerInfos
constexpr uint32_t NOTIFY_IDLE_ROUNDS = 211800;
constexpr uint32_t NOTIFY_AMULET_SKILL = 211900;
constexpr uint32_t NOTIFY_PLAYER_NAMES = 211910; // PLAYER_NAMES_ENTRY_SIZE bytes per chair
constexpr uint32_t NOTIFY_VIEW_NOTICE = 211920;
constexpr uint32_t NOTIFY_RECHARGE = 211930;
constexpr uint32_t NOTIFY_RECHARGE_EX = 211931;
constexpr uint32_t NOTIFY_SERVER_NOTICE = 60031;

//---- The end of a table ----
constexpr uint32_t NOTIFY_TABLE_END_NO_SILVER = 211110;
constexpr uint32_t NOTIFY_TABLE_END_NO_SEAT = 211120;
constexpr uint32_t NOTIFY_TABLE_END_NO_SCORE = 211130;
constexpr uint32_t NOTIFY_TABLE_END_SCORE_LIMIT = 211132;
constexpr uint32_t NOTIFY_TABLE_END_USER_BOUTS = 211134;
constexpr uint32_t NOTIFY_TABLE_END_TABLE_BOUTS = 211136;
constexpr uint32_t NOTIFY_TABLE_END_CLOSED_HOURS = 211137;
constexpr uint32_t NOTIFY_TABLE_END_TEXT = 211138;

//---- Match, lottery and tasks ----
constexpr uint32_t NOTIFY_MATCH_211202 = 211202;
constexpr uint32_t NOTIFY_LOTTERY_STATE = 214100;
constexpr uint32_t NOTIFY_LOTTERY_COUNT = 214101;
constexpr uint32_t NOTIFY_LOTTERY_RESULT = 214102;
constexpr uint32_t NOTIFY_LOTTERY_BROADCAST = 214103;
constexpr uint32_t NOTIFY_TASK_AWARD_FAILED = 214110;
