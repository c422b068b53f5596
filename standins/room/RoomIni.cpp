/*
 * Loads room.ini into a RoomConfig and answers lookups on the result. LoadRoomConfig first makes
 * sure of the path and the file size, then reads the keys through one IniReader, checks ranges,
 * reads seats and watchers, and finally compares the users with each other. Every reader returns
 * false once a reason is written, so loading stops at the first wrong value and reports only that
 * one. The lookups rely on what loading has checked, such as user ids being unique.
 */
#include "standins/room/RoomIni.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <set>

#include "net/Support.h"
#include "platform/win/Gbk.h"
#include "platform/win/Profile.h"
#include "standins/room/CommandPath.h"
#include "standins/room/StoreFile.h"

namespace {

constexpr int kMaxMatchRounds = 20; // a bound, so a mistyped count does not hold the table for hours
// The profile functions read a larger file as empty: it is refused instead.
constexpr size_t kMaxRoomBytes = 1024 * 1024;

// Typed access to one profile file. The reason for a failure goes into the caller's string, held
// by reference, so that string must outlive the reader. The getters return false only after Fail
// has filled it, which lets callers chain them with || and simply return.
class IniReader {
public:
    IniReader(const std::string& path, std::string& error) : m_path(path), m_error(error) {}

    // Asks with a default of one \x01 byte, which comes back only when the key is missing. A key
    // that is present but empty gives length 0 and counts as present.
    bool Has(const char* section, const char* key) const
    {
        char value[8];
        return GetPrivateProfileStringA(section, key, "\x01", value, sizeof value, m_path.c_str()) != 1 ||
               value[0] != '\x01';
    }

    // maxBytes: the room in the record field, terminator included (0: no bound).
    bool Text(const char* section, const char* key, std::string& out, size_t maxBytes, const char* def = "")
    {
        // The buffer is far larger than the biggest bound passed in, 360, so a value cut to 1023
        // bytes still fails its bound.
        char value[1024];
        GetPrivateProfileStringA(section, key, def, value, sizeof value, m_path.c_str());
        out = value;
        // The bound includes the terminator: with 32, a text of 31 bytes passes and one of 32 is
        // refused.
        if (maxBytes && out.size() >= maxBytes)
            return Fail(section, key, "is longer than " + std::to_string(maxBytes - 1) + " bytes");
        return true;
    }

    // A key that is missing and one with nothing after the '=' both give the default. The result
    // of Text can be ignored, as it cannot fail without a bound.
    bool Int(const char* section, const char* key, int& out, int def = 0)
    {
        std::string text;
        Text(section, key, text, 0);
        if (text.empty()) {
            out = def;
            return true;
        }
        return Parse(section, key, text, out);
    }

    // Reads through Int, so bits above INT_MAX must be written in hex. 0x80000000 becomes a
    // negative int there and the cast restores the same 32 bits.
    bool Unsigned(const char* section, const char* key, unsigned& out)
    {
        int value = 0;
        if (!Int(section, key, value))
            return false;
        out = static_cast<unsigned>(value);
        return true;
    }

    // Any number other than 0 sets the flag; a text such as "yes" is an error, not false.
    bool Flag(const char* section, const char* key, bool& out)
    {
        int value = 0;
        if (!Int(section, key, value))
            return false;
        out = value != 0;
        return true;
    }

    // A decimal or 0x-hex 32-bit number (hex may use the sign bit); nothing after it.
    bool Parse(const char* section, const char* key, const std::string& text, int& out)
    {
        const char* begin = text.c_str();
        char* end = nullptr;
        // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
        // refuse a good number.
        errno = 0;
        const long long value = std::strtoll(begin, &end, 0);
        if (end == begin || *end != '\0' || errno == ERANGE || value < INT_MIN || value > UINT_MAX)
            return Fail(section, key, "is not a number: " + text);
        // Keeps the low 32 bits, so 0xFFFFFFFF is stored as -1.
        out = static_cast<int>(static_cast<unsigned>(value & 0xFFFFFFFFll));
        // Only hex may go beyond INT_MAX: 0xB2D05E00 is accepted, while the same value written as
        // 3000000000 is refused.
        if (value > INT_MAX && text.find('x') == std::string::npos && text.find('X') == std::string::npos)
            return Fail(section, key, "is out of range: " + text);
        return true;
    }

    // Returns false in every case, so that a caller can report and leave in one statement. The
    // reason reads like "[Seat2] UserID is negative".
    bool Fail(const char* section, const char* key, const std::string& what)
    {
        m_error = std::string("[") + section + "] " + key + " " + what;
        return false;
    }

private:
    std::string m_path;
    std::string& m_error;
};

// The two parts are joined without a separator, so hallFolder has to bring its own.
std::string ResolveProgram(const std::string& program, const std::string& hallFolder)
{
    const bool absolute = !program.empty() && (program[0] == '/' || program[0] == '\\');
    return absolute ? program : hallFolder + program;
}

// Reads one [SeatN] or [WatcherN] section. A user id of 0 passes here, since it marks an empty
// chair; LoadRoomConfig refuses it for watchers. The values of an empty chair are still checked.
bool ReadUser(IniReader& ini, const char* section, bool watcher, const std::string& hallFolder, RoomUser& user)
{
    std::string program;
    if (!ini.Int(section, "UserID", user.nUserID) || !ini.Text(section, "Name", user.strName, 32) ||
        !ini.Text(section, "Nick", user.strNick, 16) || !ini.Int(section, "Character", user.nCharacter) ||
        !ini.Text(section, "Program", program, 0, "..\\bin\\vkbr") || !ini.Text(section, "Display", user.strDisplay, 0))
        return false;
    user.strProgram = ResolveProgram(program, hallFolder);
    if (user.nUserID < 0)
        return ini.Fail(section, "UserID", "is negative");
    // A watcher's section ends here: standing, flags and the protection text keep their defaults.
    if (watcher)
        return ini.Int(section, "Chair", user.nChair);
    if (!ini.Int(section, "Level", user.nLevel) || !ini.Int(section, "Silver", user.nSilver) ||
        !ini.Int(section, "Score", user.nScore) || !ini.Int(section, "Wins", user.nWins) ||
        !ini.Int(section, "Losses", user.nLosses) || !ini.Int(section, "Draws", user.nDraws) ||
        !ini.Int(section, "Bouts", user.nBouts) || !ini.Int(section, "BreakOff", user.nBreakOff) ||
        !ini.Int(section, "OnlineSeconds", user.nOnlineSeconds) || !ini.Int(section, "NetSpeed", user.nNetSpeed) ||
        !ini.Int(section, "Status", user.nStatus) || !ini.Unsigned(section, "Flags", user.dwFlags) ||
        !ini.Flag(section, "Robot", user.bRobot) || !ini.Text(section, "Protect", user.strProtect, 32))
        return false;
    // A seat's standing goes into standings.dat, which holds no negative silver, level or count.
    const struct {
        // Score is left out of this table on purpose of the rule above: it may be negative.
        const char* key;
        int value;
    } standing[] = {{"Silver", user.nSilver}, {"Level", user.nLevel}, {"Wins", user.nWins},
                    {"Losses", user.nLosses}, {"Draws", user.nDraws}, {"Bouts", user.nBouts}};
    for (const auto& field : standing)
        if (field.value < 0)
            return ini.Fail(section, field.key, "is negative");
    return true;
}

// Reads Count lines, Room0 upwards. A missing line reads as empty and fails as not being five
// numbers, so Count may not exceed the lines present.
bool ReadRoomList(IniReader& ini, RoomConfig& room)
{
    int count = 0;
    if (!ini.Int("RoomList", "Mode", room.nRoomListMode) || !ini.Int("RoomList", "Count", count))
        return false;
    if (count < 0 || count > ROOM_LIST_MAX)
        return ini.Fail("RoomList", "Count", "is not 0 to " + std::to_string(ROOM_LIST_MAX));
    for (int i = 0; i < count; ++i) {
        const std::string key = "Room" + std::to_string(i);
        std::string text;
        ini.Text("RoomList", key.c_str(), text, 0);
        int values[5] = {};
        size_t start = 0;
        for (int v = 0; v < 5; ++v) {
            const size_t comma = text.find(',', start);
            const bool last = v == 4;
            // A comma must follow each of the first four numbers and none the fifth. Four numbers
            // fail at v = 3, where the comma is missing; six fail at v = 4, where one is left
            // over.
            if ((comma == std::string::npos) != last)
                return ini.Fail("RoomList", key.c_str(), "is not five numbers: " + text);
            const std::string part = text.substr(start, last ? std::string::npos : comma - start);
            if (!ini.Parse("RoomList", key.c_str(), part, values[v]))
                return false;
            // After the last number comma is npos and this wraps to 0, which does no harm as the
            // loop ends.
            start = comma + 1;
        }
        // Filled by position, so the order of the numbers in the file is the order of the fields
        // in RoomListItem.
        room.roomList.push_back({values[0], values[1], values[2], values[3], values[4]});
    }
    return true;
}

// One set serves seats and watchers, so nobody can watch while seated or watch twice. It needs
// every seat and watcher loaded, because a watcher's chair is looked up among the seats.
bool CheckUsers(IniReader& ini, const RoomConfig& room)
{
    std::set<int> ids;
    for (int c = 0; c < ROOM_SEATS; ++c) {
        const int id = room.seats[c].nUserID;
        // Empty chairs share the id 0 and are skipped, or the second one would count as a
        // duplicate.
        if (id && !ids.insert(id).second)
            return ini.Fail(("Seat" + std::to_string(c)).c_str(), "UserID", "is used twice");
    }
    for (size_t i = 0; i < room.watchers.size(); ++i) {
        const RoomUser& w = room.watchers[i];
        const std::string section = "Watcher" + std::to_string(i);
        if (!ids.insert(w.nUserID).second)
            return ini.Fail(section.c_str(), "UserID", "is used twice");
        // The range is tested first, as the last test uses the chair as an index.
        if (w.nChair < 0 || w.nChair >= ROOM_SEATS || !room.seats[w.nChair].nUserID)
            return ini.Fail(section.c_str(), "Chair", "is not a seated chair");
    }
    return true;
}

// True when the text has no '|'; otherwise the reason is written and the result is false.
bool NoBar(IniReader& ini, const char* section, const char* key, const std::string& text)
{
    return text.find('|') == std::string::npos || ini.Fail(section, key, "holds a '|'");
}

} // namespace

// Id 0 is turned away first, since it would match an empty chair. The pointer leads into this
// RoomConfig and is good only while that object and its watchers stay unchanged.
const RoomUser* RoomConfig::FindUser(int nUserID) const
{
    if (nUserID == 0)
        return nullptr;
    for (const RoomUser& seat : seats)
        if (seat.nUserID == nUserID)
            return &seat;
    for (const RoomUser& watcher : watchers)
        if (watcher.nUserID == nUserID)
            return &watcher;
    return nullptr;
}

// Levels count from 0: with "a|b|c", level 1 is "b" and level 3 is empty. The sign is tested
// before the cast, which would turn a negative level into a huge index.
std::string RoomConfig::LevelName(int nLevel) const
{
    const std::vector<std::string> names = SplitGbk(strLevels, "|");
    if (nLevel < 0 || static_cast<size_t>(nLevel) >= names.size())
        return {};
    return names[static_cast<size_t>(nLevel)];
}

// Loading does not refuse repeated room ids; the first entry with the id is the one returned.
const RoomListItem* RoomConfig::FindListedRoom(int nRoomID) const
{
    for (const RoomListItem& item : roomList)
        if (item.nRoomID == nRoomID)
            return &item;
    return nullptr;
}

bool LoadRoomConfig(const std::string& gbkPath, const std::string& hallFolder, RoomConfig& room, std::string& error)
{
    // Starts from the defaults, so nothing of an earlier load survives. After a failure the room
    // may be partly filled and is not to be used.
    room = RoomConfig();
    // The profile functions read a relative name under the program's folder, anything else
    // under the working folder: only an absolute path names one file for both.
    if (!IsAbsolutePath(gbkPath)) {
        error = "the room file " + gbkPath + " is not named from the root";
        return false;
    }
    std::string text;
    // The text read here is not parsed; the call is made for its size limit and its errors. The
    // values come through the profile functions.
    if (!ReadStoreFile(gbkPath, kMaxRoomBytes, text, error))
        return false;
    if (!PathExists(gbkPath.c_str(), 0)) {
        error = "no room file " + gbkPath;
        return false;
    }
    IniReader ini(gbkPath, error);
    const char* R = "Room";
    // The welcome name of a match room keeps its last 4 bytes for the notice period.
    if (!ini.Int(R, "GameID", room.nGameID, ROOM_DEFAULT_GAME_ID) || !ini.Text(R, "Title", room.strTitle, 128) ||
        !ini.Int(R, "ID", room.nRoomID) || !ini.Int(R, "Word", room.nRoomWord) ||
        !ini.Text(R, "Name", room.strRoomName, 64) || !ini.Flag(R, "Match", room.bMatch) ||
        !ini.Text(R, "Welcome", room.strWelcomeName, room.bMatch ? 76 : 80) ||
        !ini.Unsigned(R, "Options", room.dwOptions) || !ini.Unsigned(R, "Configs", room.dwConfigs) ||
        !ini.Int(R, "ConfigWord", room.nConfigWord) || !ini.Int(R, "ConfigWord3", room.nConfigWord3) ||
        !ini.Unsigned(R, "HallFlags", room.dwHallFlags) || !ini.Int(R, "BaseScore", room.nBaseScore, 1) ||
        !ini.Text(R, "Levels", room.strLevels, 360) || !ini.Text(R, "AdvertHost", room.strAdvertHost, 64) ||
        !ini.Text(R, "NoticeHost", room.strNoticeHost, 64) || !ini.Int(R, "NoticeSeconds", room.nNoticeSeconds) ||
        !ini.Int(R, "Table", room.nTableNO, 1) || !ini.Int(R, "HallWord4", room.nHallWord4) ||
        !ini.Text("Server", "Host", room.strServerHost, 32, "127.0.0.1") ||
        !ini.Int("Server", "Port", room.nServerPort) || !ini.Text("Match", "Name", room.strMatchName, 128) ||
        !ini.Text("Match", "AwardUrl", room.strAwardUrl, 256) || !ini.Text("Match", "Format", room.strFormatName, 32) ||
        !ini.Text("Match", "FormatDesc", room.strFormatDesc, 256) || !ini.Int("Match", "FeeKind", room.nFeeKind) ||
        !ini.Int("Match", "Fee", room.nFee) || !ReadRoomList(ini, room))
        return false;
    const char* M = "Match";
    if (!ini.Int(M, "Login", room.nMatchLogin) || !ini.Text(M, "CloseText", room.strMatchCloseText, 200) ||
        !ini.Flag(M, "SignedUp", room.bSignedUp) || !ini.Int(M, "Seconds", room.nMatchSeconds, 5) ||
        !ini.Int(M, "SignUps", room.nSignUps, 1) || !ini.Int(M, "NextBadgePoints", room.nNextBadgePoints, 100) ||
        !ini.Text(M, "SignUpFails", room.strSignUpFails, 64) || !ini.Text(M, "GiveUpFails", room.strGiveUpFails, 64) ||
        !ini.Flag(M, "Cancel", room.bMatchCancel) || !ini.Int(M, "Rounds", room.nMatchRounds, 1) ||
        !ini.Int(M, "Place", room.nMatchPlace, 1) || !ini.Int(M, "Award", room.nAwardID) ||
        !ini.Text(M, "AwardName", room.strAwardName, 137) || !ini.Text(M, "Over", room.strMatchOver, 200))
        return false;
    // Numbers have only been checked as numbers so far; their ranges follow here, before any seat
    // is read.
    if (room.nMatchSeconds < 0)
        return ini.Fail(M, "Seconds", "is negative");
    if (room.nMatchRounds < 0 || room.nMatchRounds > kMaxMatchRounds)
        return ini.Fail(M, "Rounds", "is not 0 to 20");
    if (!NoBar(ini, R, "Title", room.strTitle) || !NoBar(ini, "Server", "Host", room.strServerHost))
        return false;
    if (room.dwConfigs & 0x8)
        return ini.Fail(R, "Configs", "asks for random tables, which the stand-ins do not seat");
    if (room.nServerPort < 0 || room.nServerPort > 65535)
        return ini.Fail("Server", "Port", "is not 0 to 65535");
    if (room.nNoticeSeconds < 0)
        return ini.Fail(R, "NoticeSeconds", "is negative");
    if (room.nTableNO < 0 || room.nTableNO > ROOM_TABLE_NO_MAX)
        return ini.Fail(R, "Table", "is not 0 to " + std::to_string(ROOM_TABLE_NO_MAX));
    for (int c = 0; c < ROOM_SEATS; ++c) {
        const std::string section = "Seat" + std::to_string(c);
        if (!ReadUser(ini, section.c_str(), false, hallFolder, room.seats[c]))
            return false;
        // A seat's chair is its index; ReadUser reads the Chair key for watchers only.
        room.seats[c].nChair = c;
    }
    for (int i = 0;; ++i) {
        const std::string section = "Watcher" + std::to_string(i);
        RoomUser watcher;
        // The list ends at the first section without the key, not at a value of 0. "UserID=0" is
        // therefore an error below instead of silently hiding the watchers after it.
        if (!ini.Has(section.c_str(), "UserID"))
            break;
        // Reached only when the section exists, so exactly 64 watchers pass and a Watcher64 is
        // refused.
        if (i == ROOM_WATCHERS_MAX)
            return ini.Fail(section.c_str(), "UserID", "is one watcher too many");
        if (!ReadUser(ini, section.c_str(), true, hallFolder, watcher))
            return false;
        if (watcher.nUserID == 0)
            return ini.Fail(section.c_str(), "UserID", "is 0");
        room.watchers.push_back(watcher);
    }
    return CheckUsers(ini, room);
}
