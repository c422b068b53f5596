#pragma once
// room.ini: the room that the stand-in lobby and the stand-in game server share, in the hall
// folder. A GBK text read with the profile functions; integers are decimal or 0x-hex.
//
// [Room]
//   GameID=22378        hall game id (command-line field 0; the port when Server/Port is 0)
//   Title=              game title (field 10)
//   ID=                 room id (field 2, RoomInfo byte 0)
//   Word=               room word of the notice file name (RoomInfo 12)
//   Name=, Welcome=     room name and welcome name (RoomInfo 20 and 212)
//   Options=            room option bits (RoomInfo 16, field 12); 0x4 plays for silver
//   Configs=            room configuration bits (RoomInfo 292, field 13); 0x8 (random
//                       tables) is refused: the stand-ins seat one fixed table
//   ConfigWord=, ConfigWord3=   RoomInfo 296 and 304
//   HallFlags=          RoomInfo 308, field 14
//   Match=0             1: a match room (the match start-up block)
//   BaseScore=1         base score of a round (the game server's)
//   Levels=             level names, '|'-separated: the hall string list (level i = field i)
//   AdvertHost=, NoticeHost=   host[:port] of the advert and notice web servers; the
//                       advert host is the browser's whitelist
//   NoticeSeconds=0     period of the notice download in a match room
//   Table=1             table number (field 6), 0 to ROOM_TABLE_NO_MAX
//   HallWord4=0         field 4, which the client only echoes
// [Server]   Host=127.0.0.1, Port=0 (0: the game id); the game server's own keys of [Server]
//            and [SafeBox]: standins/gameserver/GameServerSettings.h
// [Match]    Name=, AwardUrl=, FeeKind= (1 silver, 2 tongbao), Fee=; the game server's match:
//   Login=0             the match login's answer: 0 by the sign-up, else that code always
//                       (210521, 210531, 210533, 210534, 210536 to 210540; 210530 closes)
//   CloseText=          the text of 210530
//   SignedUp=0          1: the players are signed up from the start
//   Seconds=5           seconds from the first signed-up login to the begin
//   SignUps=1, NextBadgePoints=100   the sign-up count and the next badge's points
//   SignUpFails=, GiveUpFails=       non-empty: 201231 / 201232 fail with this text
//   Cancel=0            1: the server cancels the match (211201) instead of beginning it
//   Rounds=1            rounds played at the assigned table (each one elimination round); a
//                       table without five seats plays none and goes on with the timeline
//   Place=1, Award=0, AwardName=     the player's result (a name of 136 bytes fills its field);
//                       once rounds were played, the place is the one their points give
//   Over=               the closing text of 211410 ("message|address")
// [RoomList] Mode= (0 by score, 1 by silver), Count=, Room0= ... one line per room:
//            id,min silver,max score,low score,high score (the client's move rules)
// [Seat0] to [Seat4], the five chairs; a missing or 0 UserID leaves the chair empty:
//   UserID=, Name=, Nick=, Character=, Level=, Silver=, Score=, Wins=, Losses=, Draws=,
//   Bouts=, BreakOff=, OnlineSeconds=, NetSpeed=, Status=, Flags=,
//   Robot=0             1: the game server plays the chair, the lobby starts no client
//   Protect=            the safe box's protection password (empty: none)
//   Program=            the client to start (default ..\bin\vkbr; relative to the hall folder)
//   Display=            its X display (default: the lobby's own DISPLAY)
// [Watcher0], [Watcher1], ... up to the first without a UserID (at most 64):
//   UserID=, Name=, Nick=, Character=, Chair= (the watched chair, a seated one), Program=,
//   Display=
//
// Texts are kept as GBK bytes; each must fit its record field with its terminator.

#include <string>
#include <vector>

constexpr int ROOM_SEATS = 5;
constexpr int ROOM_WATCHERS_MAX = 64;
constexpr int ROOM_LIST_MAX = 32;
// The largest table number: no more than the client takes from the hall (checked by the lobby).
constexpr int ROOM_TABLE_NO_MAX = 0xFFFF;
constexpr int ROOM_DEFAULT_GAME_ID = 22378;

struct RoomUser {
    int nUserID = 0; // 0: an empty chair
    std::string strName;
    std::string strNick;
    int nCharacter = 0;
    int nLevel = 0;
    int nSilver = 0;
    int nScore = 0;
    int nWins = 0;
    int nLosses = 0;
    int nDraws = 0;
    int nBouts = 0;
    int nBreakOff = 0;
    int nOnlineSeconds = 0;
    int nNetSpeed = 0;
    int nStatus = 0;
    unsigned dwFlags = 0;
    bool bRobot = false;
    std::string strProtect; // a secret: never logged
    int nChair = 0;         // the seat's chair, or the chair a watcher watches
    std::string strProgram; // GBK path, made absolute against the hall folder
    std::string strDisplay;
};

struct RoomListItem {
    int nRoomID = 0;
    int nMinSilver = 0;
    int nMaxScore = 0;
    int nLowScore = 0;
    int nHighScore = 0;
};

struct RoomConfig {
    int nGameID = ROOM_DEFAULT_GAME_ID;
    std::string strTitle;
    int nRoomID = 0;
    int nRoomWord = 0;
    std::string strRoomName;
    std::string strWelcomeName;
    unsigned dwOptions = 0;
    unsigned dwConfigs = 0;
    int nConfigWord = 0;
    int nConfigWord3 = 0;
    unsigned dwHallFlags = 0;
    bool bMatch = false;
    int nBaseScore = 1;
    std::string strLevels;
    std::string strAdvertHost;
    std::string strNoticeHost;
    int nNoticeSeconds = 0;
    int nTableNO = 1;
    int nHallWord4 = 0;

    std::string strServerHost = "127.0.0.1";
    int nServerPort = 0;

    std::string strMatchName;
    std::string strAwardUrl;
    std::string strFormatName;
    std::string strFormatDesc;
    int nFeeKind = 0;
    int nFee = 0;
    int nMatchLogin = 0;
    std::string strMatchCloseText;
    bool bSignedUp = false;
    int nMatchSeconds = 5;
    int nSignUps = 1;
    int nNextBadgePoints = 100;
    std::string strSignUpFails;
    std::string strGiveUpFails;
    bool bMatchCancel = false;
    int nMatchRounds = 1;
    int nMatchPlace = 1;
    int nAwardID = 0;
    std::string strAwardName;
    std::string strMatchOver;

    int nRoomListMode = 0;
    std::vector<RoomListItem> roomList;

    RoomUser seats[ROOM_SEATS];
    std::vector<RoomUser> watchers;

    // The seat or watcher of that user id, null when absent.
    const RoomUser* FindUser(int nUserID) const;
    const RoomListItem* FindListedRoom(int nRoomID) const;
    // The name of a level from the "|"-separated Levels, empty for a level it does not name.
    std::string LevelName(int nLevel) const;
};

// Reads gbkPath (hallFolder, GBK with its trailing separator, anchors relative programs).
// false with a one-line reason in error when the file is missing or a value is wrong.
bool LoadRoomConfig(const std::string& gbkPath, const std::string& hallFolder, RoomConfig& room, std::string& error);
