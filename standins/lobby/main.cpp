// The stand-in lobby. Usage:
//   lobby [--no-browser] [--proxy TYPE,HOST,PORT [--proxy-user USER] [--proxy-password-file FILE]]
// TYPE is socks4, socks4a, socks5 or http. The password is read from a file (its first line)
// so that it never shows on a command line. Everything else comes from room.ini in the
// hall folder, the folder of this program, and the players' standing from the game server's
// standings.dat there.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "framework/protocol/HallRecords.h"
#include "platform/ipc/Ipc.h"
#include "platform/win/Gbk.h"
#include "platform/win/Path.h"
#include "standins/lobby/HallFiles.h"
#include "standins/lobby/Lobby.h"
#include "standins/room/EventLog.h"
#include "standins/room/RoomIni.h"
#include "standins/room/StartError.h"

namespace {

// A proxy nType of 0 stands for no proxy; ParseProxy sets 1 to 4.
struct Options {
    bool bOpenPages = true;
    ProxySetting proxy;
};

// The result travels through ParseOptions to main as the exit code, and only a non-zero value
// makes main stop.
int Usage(const std::string& why)
{
    return UsageError("lobby",
                      "lobby [--no-browser] [--proxy TYPE,HOST,PORT [--proxy-user USER] "
                      "[--proxy-password-file FILE]]",
                      why);
}

// Splits at the first two commas. "socks5,localhost,1080" has them at 6 and 16, which gives type
// 3, the 9 bytes of "localhost" and port 1080. The proxy may be partly filled when the result is
// false.
bool ParseProxy(const std::string& text, ProxySetting& proxy)
{
    const size_t a = text.find(',');
    // Without a first comma b takes over npos as well, so the one test below covers both missing
    // commas.
    const size_t b = a == std::string::npos ? a : text.find(',', a + 1);
    if (b == std::string::npos)
        return false;
    const std::string type = text.substr(0, a);
    // The position in this table decides the number: socks4 is 1, http is 4. Reordering it would
    // change the stored type.
    const char* types[] = {"socks4", "socks4a", "socks5", "http"};
    for (int i = 0; i < 4; ++i)
        if (type == types[i])
            proxy.nType = i + 1;
    proxy.strHost = text.substr(a + 1, b - a - 1);
    char* end = nullptr;
    // The conversion stops at the first byte that is no digit, so "1080x" or a further comma
    // leaves *end non-zero and is refused. An empty port reads as 0 and fails the lower bound.
    const long port = std::strtol(text.c_str() + b + 1, &end, 10);
    proxy.nPort = static_cast<int>(port);
    return proxy.nType && !proxy.strHost.empty() && proxy.strHost.size() < 32 && *end == '\0' && port > 0 &&
           port < 65536;
}

// An empty file fails, but an empty first line is accepted as an empty password. The limit of 31
// bytes applies to the UTF-8 text, before its conversion.
bool ReadPassword(const std::string& file, std::string& password)
{
    std::ifstream in(file);
    if (!in || !std::getline(in, password))
        return false;
    return password.size() < 32;
}

// Returns 0 to go on, else the exit code. Options may come in any order.
int ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that wants a value but stands last matches none of the branches below and ends
        // up reported as an unknown argument.
        const bool hasValue = i + 1 < argc;
        if (arg == "--no-browser") {
            options.bOpenPages = false;
        } else if (arg == "--proxy" && hasValue) {
            if (!ParseProxy(argv[++i], options.proxy))
                return Usage("--proxy wants TYPE,HOST,PORT with TYPE socks4, socks4a, socks5 or http");
        } else if (arg == "--proxy-user" && hasValue) {
            // Values of the command line are UTF-8; the settings files hold GBK.
            if (!Utf8ToGbk(argv[++i], options.proxy.strUser) || options.proxy.strUser.size() >= 32)
                return Usage("--proxy-user is not a text of at most 31 bytes");
        } else if (arg == "--proxy-password-file" && hasValue) {
            std::string utf8;
            if (!ReadPassword(argv[++i], utf8) || !Utf8ToGbk(utf8, options.proxy.strPassword))
                return Usage("--proxy-password-file: no password of at most 31 bytes in its first line");
        } else {
            return Usage("unknown argument " + arg);
        }
    }
    // Tested only after the loop, because --proxy may follow the user or the password on the
    // command line.
    if (!options.proxy.nType && (!options.proxy.strUser.empty() || !options.proxy.strPassword.empty()))
        return Usage("a proxy user or password without --proxy");
    return 0;
}

int Fail(const std::string& why) { return StartFailed("lobby", why); }

} // namespace

// The steps run in a fixed order: room.ini first, since the whitelist and the lobby need its
// values, then folders, settings and keys, and the lobby last. The first failure ends the program
// with its reason.
int main(int argc, char** argv)
{
    Options options;
    if (const int bad = ParseOptions(argc, argv, options))
        return bad;
    char exePath[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, exePath, sizeof exePath);
    const std::string hall = GetProgramFolder();
    if (hall.empty())
        return Fail("no program folder");

    std::string error;
    RoomConfig room;
    // The folder is joined to file names as it is, so it has to end with a separator.
    if (!LoadRoomConfig(hall + "room.ini", hall, room, error))
        return Fail(error);
    if (!MakeHallFolders(hall, error) || !WriteLauncherSettings(exePath, error) ||
        !WriteProxySettings(hall, options.proxy, error))
        return Fail(error);
    HallKey hallKey;
    HallKey whitelistKey;
    bool created = false;
    if (!LoadOrCreateKey(hall + HALL_KEY_FILE, hallKey, created, error))
        return Fail(error);
    Say("key %s %s", HALL_KEY_FILE, created ? "created" : "kept");
    if (!LoadOrCreateKey(hall + HALL_WHITELIST_KEY_FILE, whitelistKey, created, error))
        return Fail(error);
    Say("key %s %s", HALL_WHITELIST_KEY_FILE, created ? "created" : "kept");
    // Needs the whitelist key loaded just above; the lobby itself is handed only the hall key.
    if (!WriteWhitelist(hall, room.strAdvertHost, whitelistKey, error))
        return Fail(error);
    Say("whitelist host=%s", room.strAdvertHost.c_str());

    if (!IpcStartup())
        return Fail("cannot use the folder of the window names " + IpcFolder());
    // The room is moved into the lobby and must not be read here afterwards.
    CLobby lobby(std::move(room), hall, hallKey, options.bOpenPages);
    if (!lobby.Start(error))
        return Fail(error);
    return lobby.Run();
}
