#pragma once
// The column and row records of the user list: the bar defines the columns, the block draws
// one row per player or watcher in them.

#include <cstdint>

#include "framework/protocol/PlayerRecords.h"

// What a column shows.
enum UserListColumnKind : int32_t {
    USER_COLUMN_NAME = 0,
    USER_COLUMN_SCORE = 1,
    USER_COLUMN_SILVER = 2,
    USER_COLUMN_LEVEL = 3,
    USER_COLUMN_WEALTH = 4,
    USER_COLUMN_WATCHED = 5,
    USER_COLUMN_NONE = 6,
    USER_COLUMN_NICK = 7,
    USER_COLUMN_SEX = 8,
};

struct UserListColumn {
    int32_t nKind;
    int32_t nWidth;
    const char* lpszTitle; // not copied: the definer's text
};

struct UserRow {
    PlayerRecord record; // all zero for a blank row
    int32_t nBackFrame;  // 1 or 2, alternating
    int32_t bHover;
};
