// The stand-in game server. Usage:
//   gameserver [--port N (0: any)] [--hall FOLDER] [--keys FILE] [--fast] [--seed N] [--series N]
// It listens on 127.0.0.1 (port: the room's game id by default), reads room.ini and keeps
// the safe boxes in safebox.dat and the players' standing in standings.dat (which the lobby
// reads) in the hall folder (by default the folder of this program; a relative --hall or
// --keys is taken from the working folder), reading both back at its start,
// writes the rules' settings file VkBrSvr.ini there (--fast: short waits; --series N: the
// first N bouts are a series), deals from the seed N with --seed,
// takes the packet keys from the client's key file (by default ../bin/netkeys.dat from here),
// and takes test controls on standard input (standins/gameserver/TestControls.h). Every
// event goes to standard output, one line each.

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <iostream>
#include <string>

#include "net/MsgSocket.h"
#include "net/NetMsg.h"
#include "net/PacketKeys.h"
#include "platform/win/Clock.h"
#include "platform/win/Gbk.h"
#include "platform/win/Path.h"
#include "platform/win/Thread.h"
#include "platform/win/Timer.h"
#include "rules/ServerSettings.h"
#include "standins/gameserver/GameServerSettings.h"
#include "standins/gameserver/ServerConnections.h"
#include "standins/gameserver/TableServer.h"
#include "standins/gameserver/TestControls.h"
#include "standins/room/CommandPath.h"
#include "standins/room/EventLog.h"
#include "standins/room/RoomIni.h"
#include "standins/room/StartError.h"

namespace {

constexpr UINT WM_ACCEPTED = WM_APP + 1; // wParam: the socket; lParam: the peer's address
constexpr UINT WM_CONTROL = WM_APP + 2;  // lParam: a heap std::string
// A failed accept is tried again after a pause that doubles from the first to the longest: a
// lasting failure (no descriptor left) never spins the listener.
constexpr DWORD kAcceptPauseFirstMs = 10;
constexpr DWORD kAcceptPauseLongestMs = 1000;

struct Options {
    int nPort = -1; // 0: any free port
    std::string strHall;
    std::string strKeys;
    bool bFast = false;
    bool bSeeded = false;
    uint32_t nSeed = 0;
    int nSeries = 0;
};

int Usage(const std::string& why)
{
    return UsageError("gameserver",
                      "gameserver [--port N] [--hall FOLDER] [--keys FILE] [--fast] [--seed N] [--series N]", why);
}

int ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--fast") {
            options.bFast = true;
        } else if (arg == "--port" && hasValue) {
            char* end = nullptr;
            const long port = std::strtol(argv[++i], &end, 10);
            if (*end || port < 0 || port > 65535)
                return Usage("--port wants 0 to 65535");
            options.nPort = static_cast<int>(port);
        } else if ((arg == "--seed" || arg == "--series") && hasValue) {
            char* end = nullptr;
            const long long n = std::strtoll(argv[++i], &end, 10);
            if (*end || n < 0 || n > (arg == "--seed" ? 0xFFFFFFFFll : 1000))
                return Usage(arg + (arg == "--seed" ? " wants 0 to 4294967295" : " wants 0 to 1000"));
            if (arg == "--seed")
                options.bSeeded = true, options.nSeed = static_cast<uint32_t>(n);
            else
                options.nSeries = static_cast<int>(n);
        } else if ((arg == "--hall" || arg == "--keys") && hasValue) {
            std::string gbk, error;
            if (!Utf8ToGbk(argv[++i], gbk))
                return Usage(arg + " is not UTF-8");
            if (!MakeAbsolutePath(gbk, arg == "--hall" ? options.strHall : options.strKeys, error))
                return Usage(arg + ": " + error);
        } else {
            return Usage("unknown argument " + arg);
        }
    }
    if (!options.strHall.empty() && options.strHall.back() != '/' && options.strHall.back() != '\\')
        options.strHall += '/';
    return 0;
}

struct Listener {
    SOCKET s;
    DWORD dwMainThread;
};

DWORD WINAPI AcceptLoop(LPVOID pParam)
{
    const Listener listener = *static_cast<Listener*>(pParam);
    DWORD nPauseMs = 0;
    for (;;) {
        sockaddr_in from{};
        int nFrom = sizeof from;
        const SOCKET s = accept(listener.s, reinterpret_cast<sockaddr*>(&from), &nFrom);
        if (s == INVALID_SOCKET) {
            nPauseMs = nPauseMs ? std::min(nPauseMs * 2, kAcceptPauseLongestMs) : kAcceptPauseFirstMs;
            Say("accept failed code=%d pause=%u", WSAGetLastError(), nPauseMs);
            Sleep(nPauseMs);
            continue;
        }
        if (nPauseMs) {
            Say("accept works again");
            nPauseMs = 0;
        }
        if (!PostThreadMessage(listener.dwMainThread, WM_ACCEPTED, static_cast<WPARAM>(s),
                               static_cast<LPARAM>(from.sin_addr.s_addr)))
            closesocket(s);
    }
}

DWORD WINAPI ControlLoop(LPVOID pParam)
{
    const DWORD dwMainThread = *static_cast<DWORD*>(pParam);
    std::string line;
    while (std::getline(std::cin, line)) {
        auto* pLine = new std::string(line);
        if (!PostThreadMessage(dwMainThread, WM_CONTROL, 0, reinterpret_cast<LPARAM>(pLine)))
            delete pLine;
    }
    return 0;
}

SOCKET Listen(int nPort)
{
    const SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    if (s == INVALID_SOCKET)
        return s;
    const int one = 1;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&one), sizeof one);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(static_cast<USHORT>(nPort));
    at.sin_addr.s_addr = inet_addr("127.0.0.1");
    if (bind(s, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || listen(s, 64) != 0) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

int Fail(const std::string& why) { return StartFailed("gameserver", why); }

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (const int bad = ParseOptions(argc, argv, options))
        return bad;
    const std::string hall = options.strHall.empty() ? GetProgramFolder() : options.strHall;
    std::string error;
    RoomConfig room;
    if (!LoadRoomConfig(hall + "room.ini", hall, room, error))
        return Fail(error);
    GameServerSettings settings;
    settings.bFast = options.bFast;
    settings.bSeeded = options.bSeeded;
    settings.nSeed = options.nSeed;
    LoadGameServerSettings(hall + "room.ini", settings);
    // The client's key file: the program folder of vkbr beside the hall folder.
    const std::string keys =
        options.strKeys.empty() ? GetProgramFolder() + "../bin/" + PACKET_KEY_FILE : options.strKeys;
    if (!LoadPacketKeyTable(keys.c_str()) || !GetPacketKeyRow(2))
        return Fail("no packet-key table");
    CTableStores stores(hall);
    if (!stores.Load(error))
        return Fail(error);
    if (stores.SettledUser())
        Say("transfer settled uid=%d", stores.SettledUser());
    if (!WriteRulesSettings(hall, room.nRoomID, settings, options.nSeries))
        return Fail("cannot write " + GetGameSettingsPath());

    WSADATA wsa;
    WSAStartup(0x0202, &wsa);
    RegisterSocketWndClass();
    int nPort = options.nPort >= 0 ? options.nPort : (room.nServerPort ? room.nServerPort : room.nGameID);
    Listener listener{Listen(nPort), GetCurrentThreadId()};
    if (listener.s == INVALID_SOCKET)
        return Fail("cannot listen on 127.0.0.1:" + std::to_string(nPort));
    sockaddr_in bound{};
    int nBound = sizeof bound;
    getsockname(listener.s, reinterpret_cast<sockaddr*>(&bound), &nBound);
    nPort = ntohs(bound.sin_port);

    ConnectionLimits limits;
    limits.nGreetingMs = settings.GreetingSeconds() * 1000ull;
    limits.nIdleMs = settings.IdleSeconds() * 1000ull;
    if (options.bFast)
        limits.nUnfinishedBound = 1024 * 1024;
    CServerConnections connections(limits);
    CTableServer table(
        room, settings, stores, connections, [] { return GetTickCount64(); },
        [](const std::string& line) { Say("%s", line.c_str()); });
    connections.SetTable(&table);

    DWORD dwMainThread = GetCurrentThreadId();
    CloseHandle(CreateThread(nullptr, 0, AcceptLoop, &listener, 0, nullptr));
    CloseHandle(CreateThread(nullptr, 0, ControlLoop, &dwMainThread, 0, nullptr));
    Say("gameserver listening port=%d room=%d table=%d version=%d.%d", nPort, room.nRoomID, room.nTableNO,
        settings.nMajor, settings.nMinor);

    // The one timer wakes the loop at the next deadline of the connections and the table, and
    // not at all while nothing is due: an idle table sleeps until a message comes.
    UINT_PTR nTimer = 0;
    const auto schedule = [&] {
        const uint64_t nDue = std::min(connections.NextDeadline(), table.NextDeadline());
        if (nDue == UINT64_MAX) {
            if (nTimer)
                KillTimer(nullptr, nTimer);
            nTimer = 0;
            return;
        }
        const uint64_t nNow = GetTickCount64();
        const uint64_t nWait = nDue > nNow ? std::min<uint64_t>(nDue - nNow, UINT32_MAX) : 0;
        nTimer = SetTimer(nullptr, nTimer, static_cast<UINT>(nWait), nullptr);
    };
    schedule();
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0) > 0) {
        switch (msg.message) {
        case WM_NET_MESSAGE:
            connections.OnNotice(msg.wParam, msg.lParam);
            break;
        case WM_ACCEPTED: {
            in_addr from{};
            from.s_addr = static_cast<ULONG>(msg.lParam);
            connections.Accept(static_cast<SOCKET>(msg.wParam), inet_ntoa(from));
            break;
        }
        case WM_CONTROL: {
            std::unique_ptr<std::string> pLine(reinterpret_cast<std::string*>(msg.lParam));
            if (RunTestControl(*pLine, table, connections, error))
                Say("control ok: %s", pLine->c_str());
            else
                Say("control refused: %s", error.c_str());
            break;
        }
        case WM_TIMER:
            connections.OnTick(GetTickCount64());
            table.OnTick(GetTickCount64());
            break;
        default:
            break;
        }
        schedule();
    }
    return 0;
}
