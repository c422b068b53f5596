#pragma once
// Reply codes of the stand-in game server that the framework reads as generic or
// request-specific codes (its texts are the client's).

#include <cstdint>

constexpr uint32_t CODE_BAD_REQUEST = 1010;  // a body too short or a value out of range
constexpr uint32_t CODE_WRONG_ANSWER = 1011; // the protection answer
constexpr uint32_t CODE_UNSUPPORTED = 10000;
constexpr uint32_t CODE_NOT_AUTHENTICATED = 210008; // no session, or not the session's user or chair
constexpr uint32_t CODE_NO_PROTECTION = 60000;      // 200043: the user has no protection password
constexpr uint32_t CODE_NOT_ENOUGH = 60005;
constexpr uint32_t CODE_TAKE_LOCKED = 60029;
constexpr uint32_t CODE_NO_SILVER_ROOM = 60042;
constexpr uint32_t CODE_DAILY_LIMIT = 60086;
constexpr uint32_t CODE_SERVER_BUSY = 60087;
constexpr uint32_t CODE_KEEP_SILVER = 60092;
constexpr uint32_t CODE_MONTHLY_LIMIT = 60095;
constexpr uint32_t CODE_READY_NO_TRANSFER = 229600;
constexpr uint32_t CODE_PLAYING_NO_TRANSFER = 229601;
constexpr uint32_t CODE_BELOW_ROOM_MIN = 229603;
constexpr uint32_t CODE_ABOVE_ROOM_MAX = 229604;
