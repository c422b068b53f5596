#pragma once
// Player and seat records of the hall's blocks and the game server's messages.
// Little-endian 32-bit words and GBK texts that may fill their field without a terminator.

#include <cstddef>
#include <cstdint>

constexpr int PLAYER_NAME_SIZE = 32;
constexpr int PLAYER_NICK_SIZE = 16;
constexpr int LEVEL_NAME_SIZE = 16;
constexpr int PLAYER_CHAIR_MAX = 8; // chairs 0 to 7 in every record

// One user, as the client keeps it (320 bytes).
struct PlayerRecord {
    int32_t nUserID;  // 0: empty slot
    uint32_t dwFlags; // PLAYER_FLAG_*
    int32_t nStatus;  // PLAYER_STATUS_*
    int32_t nReserved12[2];
    char szUserName[PLAYER_NAME_SIZE];
    char szNickName[PLAYER_NICK_SIZE];
    int32_t nInfoWord68;
    int32_t nInfoWord72;
    int32_t nCharacterID;
    int32_t nSilver;
    int32_t nLevel;
    char szLevelName[LEVEL_NAME_SIZE];
    int32_t nScore;
    int32_t nExperience; // online minutes
    int32_t nBreakOff;
    int32_t nNetSpeed;
    int32_t nWins;
    int32_t nLosses;
    int32_t nDraws;
    int32_t nBouts;
    int32_t nOnlineSeconds;
    int32_t nTableNO;
    int32_t nChairNO;
    int32_t nLookOn;
    int32_t nReserved152[3];
    int32_t nField164;
    int32_t nReserved168[38];
};
static_assert(sizeof(PlayerRecord) == 320);
static_assert(offsetof(PlayerRecord, szUserName) == 20);
static_assert(offsetof(PlayerRecord, szNickName) == 52);
static_assert(offsetof(PlayerRecord, nInfoWord68) == 68);
static_assert(offsetof(PlayerRecord, nCharacterID) == 76);
static_assert(offsetof(PlayerRecord, nSilver) == 80);
static_assert(offsetof(PlayerRecord, szLevelName) == 88);
static_assert(offsetof(PlayerRecord, nScore) == 104);
static_assert(offsetof(PlayerRecord, nWins) == 120);
static_assert(offsetof(PlayerRecord, nOnlineSeconds) == 136);
static_assert(offsetof(PlayerRecord, nTableNO) == 140);
static_assert(offsetof(PlayerRecord, nChairNO) == 144);
static_assert(offsetof(PlayerRecord, nLookOn) == 148);
static_assert(offsetof(PlayerRecord, nField164) == 164);

constexpr uint32_t PLAYER_FLAG_MEMBER = 0x1; // longer chat lines
constexpr uint32_t PLAYER_FLAG_UNTHROTTLED = 0x1000;
constexpr int32_t PLAYER_STATUS_12 = 12; // left out of a start-up block in some rooms

// The game server's form of a player (136 bytes).
struct PlayerInfo {
    int32_t nUserID;
    uint32_t dwFlags;
    int32_t nStatus;
    int32_t nTableNO;
    int32_t nChairNO;
    int32_t nInfoWord20; // PlayerRecord::nInfoWord68
    int32_t nInfoWord24; // PlayerRecord::nInfoWord72
    int32_t nNetSpeed;
    int32_t nCharacterID;
    char szUserName[PLAYER_NAME_SIZE];
    char szNickName[PLAYER_NICK_SIZE];
    int32_t nSilver;
    int32_t nLevel;
    int32_t nScore;
    int32_t nBreakOff;
    int32_t nWins;
    int32_t nLosses;
    int32_t nDraws;
    int32_t nBouts;
    int32_t nOnlineSeconds;
    int32_t nReserved120[4];
};
static_assert(sizeof(PlayerInfo) == 136);
static_assert(offsetof(PlayerInfo, nCharacterID) == 32);
static_assert(offsetof(PlayerInfo, szUserName) == 36);
static_assert(offsetof(PlayerInfo, szNickName) == 68);
static_assert(offsetof(PlayerInfo, nSilver) == 84);
static_assert(offsetof(PlayerInfo, nOnlineSeconds) == 116);

// One seat of the table, above all in match rooms (288 bytes).
struct SeatRecord {
    int32_t nUserID;
    uint32_t dwFlags;
    int32_t nInfoWord68; // copied to the player record at the same names
    int32_t nInfoWord72;
    int32_t nCharacterID;
    char szUserName[PLAYER_NAME_SIZE];
    char szNickName[PLAYER_NICK_SIZE];
    int32_t nReserved68[5];
    int32_t bHasBadge;
    int32_t nReserved92;
    int32_t nBadge;
    int32_t nRankPoints;
    int32_t nReserved104[20];
    int32_t nRankKey;
    int32_t nPointsA; // score side
    int32_t nPointsB; // silver side
    int32_t nWins;
    int32_t nLosses;
    int32_t nDraws;
    int32_t nBouts;
    int32_t nBreakOff;
    int32_t nOnlineSeconds;
    int32_t nReserved220[11];
    int32_t nWord264; // from the match login reply
    int32_t nReserved268[5];
};
static_assert(sizeof(SeatRecord) == 288);
static_assert(offsetof(SeatRecord, szUserName) == 20);
static_assert(offsetof(SeatRecord, szNickName) == 52);
static_assert(offsetof(SeatRecord, bHasBadge) == 88);
static_assert(offsetof(SeatRecord, nBadge) == 96);
static_assert(offsetof(SeatRecord, nRankPoints) == 100);
static_assert(offsetof(SeatRecord, nRankKey) == 184);
static_assert(offsetof(SeatRecord, nPointsB) == 192);
static_assert(offsetof(SeatRecord, nWins) == 196);
static_assert(offsetof(SeatRecord, nBreakOff) == 212);
static_assert(offsetof(SeatRecord, nOnlineSeconds) == 216);
static_assert(offsetof(SeatRecord, nWord264) == 264);
