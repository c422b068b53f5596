#pragma once
// The hall channel: the window messages and WM_COPYDATA records between the client and the
// hall (the lobby program). Shared by the client and the stand-in lobby. Words are
// little-endian 32-bit, texts zero-terminated GBK; every byte no field covers is 0.

#include <cstddef>
#include <cstdint>
#include <string_view>

// Posted to the hall window.
constexpr uint32_t HALL_MSG_FRAME_READY = 0x9105;       // wParam main window, lParam hall table number
constexpr uint32_t HALL_MSG_MATCH_FRAME_READY = 0x9118; // wParam main window, lParam own user id
constexpr uint32_t HALL_MSG_SIGN_REQUEST = 0x910C;      // wParam the window of the answer, lParam the cookie
constexpr uint32_t HALL_MSG_FORWARD = 0x9107;           // wParam main window, lParam a notice word
constexpr uint32_t HALL_MSG_PLAYER_DETAIL = 0x9108;     // wParam main window, lParam user id
// Posted to the window of class HALL_FRAME_CLASS, wParam own user id.
constexpr uint32_t HALL_MSG_CHANGE_CLOTHING = 0x8000 + 1775;
constexpr uint32_t HALL_MSG_BECOME_MEMBER = 0x8000 + 1776;
constexpr char HALL_FRAME_CLASS[] = "ZeveZivaFrame";
// The hall's table numbers: -1 (none yet) up to this, far more than a room has; a command line
// or a room file beyond it is refused, as is a chair beyond the records' (PLAYER_CHAIR_MAX).
constexpr int32_t HALL_TABLE_NO_MAX = 0xFFFF;

// Every message the hall takes posted from another process; the frame takes none.
constexpr uint32_t HALL_POSTED_MESSAGES[] = {
    HALL_MSG_FRAME_READY,   HALL_MSG_MATCH_FRAME_READY, HALL_MSG_SIGN_REQUEST, HALL_MSG_FORWARD,
    HALL_MSG_PLAYER_DETAIL, HALL_MSG_CHANGE_CLOTHING,   HALL_MSG_BECOME_MEMBER};

// WM_COPYDATA codes (dwData).
constexpr uint32_t HALL_CODE_STARTUP = 1;      // hall -> frame, enciphered
constexpr uint32_t HALL_CODE_STATUS = 2;       // client -> hall, plain
constexpr uint32_t HALL_CODE_WATCHER = 4;      // hall -> frame, enciphered
constexpr uint32_t HALL_CODE_STATUS_LOST = 5;  // client -> hall, plain
constexpr uint32_t HALL_CODE_PLAYER_QUIT = 6;  // hall -> frame, enciphered
constexpr uint32_t HALL_CODE_DETAIL = 7;       // hall -> frame, enciphered
constexpr uint32_t HALL_CODE_TEXT = 11;        // client -> hall, enciphered
constexpr uint32_t HALL_CODE_IGNORED = 13;     // hall -> frame, enciphered
constexpr uint32_t HALL_CODE_SIGN_ANSWER = 14; // hall -> wait dialog, enciphered
constexpr uint32_t HALL_CODE_ROOM_MOVE = 15;   // client -> hall, enciphered

// The record key: a 16-byte key file in the hall folder (AES-128, ECB, zero-padded blocks).
constexpr char HALL_KEY_FILE[] = "hallkey.dat";
constexpr size_t HALL_KEY_SIZE = 16;
constexpr uint32_t HALL_SEND_TIMEOUT_MS = 5000;
constexpr uint32_t HALL_SIGN_WAIT_MS = 6000;

struct HallStatusRecord {
    uint32_t dwWindow; // given by the caller
    int32_t nUserID;
    int32_t nHallTableNO;
    int32_t nChairNO;
    uint32_t dwVersionCheck1;
    int32_t bLookOn;
    int32_t bLostInGame;
    int32_t nHallGameID;
    uint32_t dwVersionCheck2;
    int32_t nRoomID;
    uint8_t reserved40[148];
};
static_assert(sizeof(HallStatusRecord) == 188);
static_assert(offsetof(HallStatusRecord, nHallGameID) == 28 && offsetof(HallStatusRecord, nRoomID) == 36);

constexpr int HALL_TEXT_SIZE = 256;
// The request code of a HallTextRecord whose text is a web page for the hall to open.
constexpr int32_t HALL_OPEN_PAGE = 1;

struct HallTextRecord {
    uint32_t dwMainWindow;
    int32_t nUserID;
    int32_t nHallGameID;
    int32_t nHallRoomID;
    int32_t nRequestCode;
    char szText[HALL_TEXT_SIZE];
    uint8_t reserved276[268];
};
static_assert(sizeof(HallTextRecord) == 544);
static_assert(offsetof(HallTextRecord, szText) == 20);

struct HallRoomMoveRecord {
    int32_t nRoomListMode;
    int32_t nUserID;
    int32_t nHallGameID;
    int32_t nHallRoomID;
    int32_t nHallTableNO;
    int32_t nChairNO;
    int32_t nTargetRoomID;
    uint8_t reserved28[132];
};
static_assert(sizeof(HallRoomMoveRecord) == 160);
static_assert(offsetof(HallRoomMoveRecord, nTargetRoomID) == 24);

// The hall's answer to a sign request: the cookie of the request travels back at byte 268.
struct HallSignAnswer {
    int32_t nUserID;
    uint32_t reserved4;
    char szSign[HALL_TEXT_SIZE];
    uint32_t reserved264;
    uint32_t dwCookie;
};
static_assert(sizeof(HallSignAnswer) == 272);
static_assert(offsetof(HallSignAnswer, szSign) == 8 && offsetof(HallSignAnswer, dwCookie) == 268);

// Code 6: a player of the table left without a word (16 bytes).
struct HallPlayerQuitRecord {
    uint32_t dwHallWindow;
    int32_t nUserID; // passed on to the leave request
    int32_t nTableNO;
    int32_t nChairNO;
};
static_assert(sizeof(HallPlayerQuitRecord) == 16);

// The browser's whitelist under the hall folder and its 16-byte key file beside it, made by
// the lobby: 64-byte records, each a host name zero-filled and enciphered (AES-128, ECB).
constexpr char HALL_WHITELIST_FILE[] = "Share\\advert\\domain.dat";
constexpr char HALL_WHITELIST_KEY_FILE[] = "Share\\advert\\domainkey.dat";
// The key file's name alone: the whitelist reader looks for it beside the list it reads.
constexpr std::string_view WHITELIST_KEY_FILE =
    std::string_view(HALL_WHITELIST_KEY_FILE).substr(std::string_view(HALL_WHITELIST_KEY_FILE).rfind('\\') + 1);
constexpr size_t HALL_WHITELIST_RECORD_SIZE = 64;
