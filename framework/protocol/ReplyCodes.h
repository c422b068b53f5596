#pragma once
// Reply codes of the game server that the framework reads: the generic ones, the account and
// safe-box ones and the silver transfer's. The client and the stand-in game server use the same
// names. The match requests' codes stay with their records (MatchRecords.h).

#include <cstdint>

//---- Generic ----
constexpr uint32_t REPLY_OK = 10;
constexpr uint32_t REPLY_TIMEOUT = 1030;      // made locally: no reply within the time-out
constexpr uint32_t REPLY_DISCONNECTED = 1031; // made locally: the connection is gone
constexpr uint32_t REPLY_SERVER_TEXT = 60031; // the body is the server's own error text
constexpr uint32_t CODE_OBJECT_MISSING = 1000;
constexpr uint32_t CODE_OBJECT_EXISTS = 1001;
constexpr uint32_t CODE_BAD_REQUEST = 1010;  // a body too short or a value out of range
constexpr uint32_t CODE_WRONG_ANSWER = 1011; // the protection answer
constexpr uint32_t CODE_WRONG_PASSWORD = 1020;
constexpr uint32_t CODE_UNSUPPORTED = 10000;
constexpr uint32_t CODE_REQUEST_FAILED = 10100;     // also the card layer's own result of a request not sent
constexpr uint32_t CODE_NOT_AUTHENTICATED = 210008; // no session, or not the session's user or chair
constexpr uint32_t CODE_WATCH_NOT_READY = 210010;
constexpr uint32_t CODE_NO_WATCH_SEAT = 210020;
constexpr uint32_t CODE_ENTER_FAILED_60 = 210060;
constexpr uint32_t CODE_ENTER_FAILED_70 = 210070;
constexpr uint32_t CODE_ENTER_FAILED_78 = 210078;
constexpr uint32_t CODE_ENTER_FAILED_535 = 210535;

//---- Entering and the table requests ----
constexpr uint32_t REPLY_ENTER_IDLE = 210200;    // the game data buffer
constexpr uint32_t REPLY_ENTER_REJOIN = 210210;  // other players and the table info
constexpr uint32_t REPLY_ENTER_PLAYING = 210220; // the table info of a running game
constexpr uint32_t REPLY_MATCH_ENTERED = 210500; // REQ_MATCH_LOGIN accepted
constexpr uint32_t REPLY_GAME_RUNNING = 210030;  // 201130: a game runs at the table
constexpr uint32_t REPLY_LEAVE_IN_GAME = 210086; // 201125 refused
constexpr uint32_t REPLY_LEAVE_WAIT = 210085;    // 201125 refused: word 0 the seconds to wait
constexpr uint32_t REPLY_RESULT_PENDING = 210087;
constexpr uint32_t REPLY_SILVER_TOO_LOW = 210541;
constexpr uint32_t REPLY_SILVER_TOO_HIGH = 210542;
constexpr uint32_t REPLY_CHANGE_TOO_OFTEN = 210550;

//---- Account and safe box ----
constexpr uint32_t CODE_NO_PROTECTION = 60000; // 200043: the user has no protection password
constexpr uint32_t CODE_NOT_ENOUGH = 60005;
constexpr uint32_t CODE_FEATURE_OFF = 60017;
constexpr uint32_t CODE_MAINTENANCE = 60019;
constexpr uint32_t CODE_PASSWORD_WEAK = 60021;
constexpr uint32_t CODE_SIGN_IN_AGAIN = 60023;
constexpr uint32_t CODE_SIGN_IN_AGAIN_27 = 60027;
constexpr uint32_t CODE_TAKE_LOCKED = 60029;
constexpr uint32_t CODE_NO_PERMISSION = 60035;
constexpr uint32_t CODE_PASSWORD_LENGTH = 60038;
constexpr uint32_t CODE_HALL_FIRST = 60039;
constexpr uint32_t CODE_ROOM_CLOSED = 60040;
constexpr uint32_t CODE_NO_SILVER_ROOM = 60042;
constexpr uint32_t CODE_NAME_LENGTH = 60043;
constexpr uint32_t CODE_ROOM_CLOSED_FOR_NOW = 60050;
constexpr uint32_t CODE_ID_NUMBER_INVALID = 60060;
constexpr uint32_t CODE_REAL_NAME_INVALID = 60061;
constexpr uint32_t CODE_GIFT_BOUTS = 60070;   // word 0: the bouts still to play before a transfer out
constexpr uint32_t CODE_GIFT_MINUTES = 60071; // word 0: the minutes still to play
constexpr uint32_t CODE_ROOM_NOT_OPEN = 60078;
constexpr uint32_t CODE_DAILY_LIMIT = 60086;
constexpr uint32_t CODE_SERVER_BUSY = 60087;
constexpr uint32_t CODE_KEEP_SILVER = 60092;
constexpr uint32_t CODE_MONTHLY_LIMIT = 60095;
constexpr uint32_t CODE_ACCOUNT_DISABLED = 60101;

//---- Silver transfer ----
constexpr uint32_t CODE_READY_NO_TRANSFER = 229600;
constexpr uint32_t CODE_PLAYING_NO_TRANSFER = 229601;
constexpr uint32_t CODE_BELOW_ROOM_MIN = 229603;
constexpr uint32_t CODE_ABOVE_ROOM_MAX = 229604;
