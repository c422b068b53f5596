#pragma once
// The window messages and WM_COPYDATA records between the client and the hall (the lobby),
// and the hall's key files. Little-endian 32-bit words and GBK texts; every byte no field
// covers is 0.

#include <cstddef>
#include <cstdint>

// The hall's window class; the web commands are posted to the window of this class.
constexpr char HALL_FRAME_CLASS[] = "ZeveZivaFrame";

// Posted to the hall window.
constexpr uint32_t HALL_MSG_FRAME_READY = 0x9105;       // wParam frame window, lParam hall table number
constexpr uint32_t HALL_MSG_MATCH_FRAME_READY = 0x9118; // wParam frame window, lParam own user id
constexpr uint32_t HALL_MSG_SIGN_REQUEST = 0x910C;      // wParam wait dialog, lParam request cookie
constexpr uint32_t HALL_MSG_FORWARD = 0x9107;           // wParam frame window, lParam notice word 0
constexpr uint32_t HALL_MSG_PLAYER_DETAIL = 0x9108;     // wParam frame window, lParam user id
// Posted to the window of HALL_FRAME_CLASS, wParam own user id.
constexpr uint32_t HALL_MSG_CHANGE_CLOTHING = 0x8000 + 1775;
constexpr uint32_t HALL_MSG_BECOME_MEMBER = 0x8000 + 1776;

// WM_COPYDATA codes (dwData). To the hall: 2, 5 (plain), 11, 15; from the hall: 1, 4, 6, 7,
// 13 to the frame window and 14 to the wait dialog. All but 2 and 5 are enciphered with the
// hall key (AES-128 ECB, zero-padded to a multiple of 16).
constexpr uint32_t HALL_CODE_STARTUP = 1;
constexpr uint32_t HALL_CODE_STATUS = 2;
constexpr uint32_t HALL_CODE_WATCHER_ENTER = 4;
constexpr uint32_t HALL_CODE_STATUS_LOST = 5;
constexpr uint32_t HALL_CODE_PLAYER_QUIT = 6;
constexpr uint32_t HALL_CODE_PLAYER_DETAIL = 7;
constexpr uint32_t HALL_CODE_TEXT = 11;
constexpr uint32_t HALL_CODE_IGNORED = 13;
constexpr uint32_t HALL_CODE_SIGN = 14;
constexpr uint32_t HALL_CODE_ROOM_MOVE = 15;

// The hall's record key and the browser whitelist's key: 16-byte files, mode 0600, made by
// the lobby from random bytes when missing. Paths under the hall folder.
constexpr size_t HALL_KEY_SIZE = 16;
constexpr char HALL_KEY_FILE[] = "hallkey.dat";
constexpr char HALL_WHITELIST_FILE[] = "Share\\advert\\domain.dat";
constexpr char HALL_WHITELIST_KEY_FILE[] = "Share\\advert\\domainkey.dat";
constexpr size_t HALL_WHITELIST_RECORD_SIZE = 64; // a host name, zero-filled, enciphered

// Codes 2 and 5: the client's status when it leaves or fails to connect (188 bytes, plain).
struct HallStatusRecord {
    uint32_t dwWindow;         // 0 when connecting failed, the frame window when leaving
    int32_t nUserID;
    int32_t nTableNO;
    int32_t nChairNO;
    uint32_t dwVersionCheck1;
    int32_t bLookOn;
    int32_t bLostInGame;
    int32_t nGameID;
    uint32_t dwVersionCheck2;
    int32_t nRoomID;
    uint8_t reserved[148];
};
static_assert(sizeof(HallStatusRecord) == 188);
static_assert(offsetof(HallStatusRecord, nGameID) == 28);
static_assert(offsetof(HallStatusRecord, nRoomID) == 36);

// Code 11: a page the hall is asked to open (544 bytes).
constexpr int HALL_TEXT_SIZE = 256;
struct HallTextRecord {
    uint32_t dwWindow;
    int32_t nUserID;
    int32_t nGameID;
    int32_t nRoomID;
    int32_t nRequestCode;
    char szText[HALL_TEXT_SIZE];
    uint8_t reserved[268];
};
static_assert(sizeof(HallTextRecord) == 544);
static_assert(offsetof(HallTextRecord, szText) == 20);

// Code 15: the player asks to move to another room (160 bytes).
struct HallRoomMoveRecord {
    int32_t nRoomListMode;
    int32_t nUserID;
    int32_t nGameID;
    int32_t nRoomID;
    int32_t nTableNO;
    int32_t nChairNO;
    int32_t nTargetRoomID;
    uint8_t reserved[132];
};
static_assert(sizeof(HallRoomMoveRecord) == 160);
static_assert(offsetof(HallRoomMoveRecord, nTargetRoomID) == 24);

// Code 14 to the wait dialog: the answer to a sign request (272 bytes).
constexpr int HALL_SIGN_SIZE = 256;
struct HallSignAnswer {
    int32_t nUserID;
    uint32_t dwReserved4;
    char szSign[HALL_SIGN_SIZE];
    uint32_t dwReserved264;
    uint32_t dwCookie;          // the lParam of the request
};
static_assert(sizeof(HallSignAnswer) == 272);
static_assert(offsetof(HallSignAnswer, szSign) == 8);
static_assert(offsetof(HallSignAnswer, dwCookie) == 268);

// Code 6: a player of the table left (16 bytes).
struct HallPlayerQuitRecord {
    uint32_t dwHallWindow;
    int32_t nUserID;            // passed on to the leave request
    int32_t nTableNO;
    int32_t nChairNO;
};
static_assert(sizeof(HallPlayerQuitRecord) == 16);

// In a match room the last 4 bytes of RoomInfo's welcome name carry the notice period in
// seconds (the start-up block's word 72).
constexpr size_t ROOM_INFO_NOTICE_SECONDS_OFFSET = 288;
