#pragma once
// A session of the end-to-end tests: the stand-in game server with its room, then the stand-in
// lobby that starts the seat's client program against it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/standins/GameServerRun.h"
#include "tests/standins/LobbyRun.h"

namespace e2etest {

using gstest::ServerFolder;
using gstest::ServerRun;
using lobbytest::LobbyFolders;
using lobbytest::LobbyRun;

// The room of a session: its option and configuration words, and whether the client only
// watches chair 0 (then a robot plays it).
struct RoomKind {
    const char* options = "0x4";
    const char* configs = "0";
    bool watcher = false;
    const char* protect = "";    // the player's protection password
    const char* sections = "";   // more sections of room.ini, at its end
    const char* match = nullptr; // a match room with these [Match] lines
    int robotSilver = 0;         // each robot's silver
    std::string roomLines = {};  // more lines of [Room]
};

// A second person at the table, user 12 in chair 1: the program the lobby starts for him and
// its X display (empty: the lobby's own).
struct SecondPlayer {
    std::string client;
    std::string display = {};
};

// User 11 plays chair 0 of table 3 (or watches it as user 31), user 12 chair 1 when there is a
// second player; robots fill the other chairs.
// A watcher of chair 0 beside its player, user 32.
inline std::string Room(const std::string& server, const RoomKind& kind, const std::string& client,
                        const std::optional<SecondPlayer>& second = std::nullopt,
                        const std::optional<SecondPlayer>& watcher = std::nullopt)
{
    std::string room = std::string("[Room]\nID=1001\nTitle=五人牌\nName=新手房\nOptions=") + kind.options +
                       "\nConfigs=" + kind.configs + "\nTable=3\n" + kind.roomLines + (kind.match ? "Match=1\n" : "") +
                       "[Server]\n" + server;
    if (kind.match)
        room += std::string("[Match]\n") + kind.match;
    const std::string program = "Program=" + client + "\n";
    if (kind.watcher)
        room += "[Seat0]\nUserID=20\nName=机器人\nRobot=1\n[Watcher0]\nUserID=31\nName=看客\nChair=0\n" + program;
    else
        room += "[Seat0]\nUserID=11\nName=甲\nSilver=5000\nProtect=" + std::string(kind.protect) + "\n" + program;
    if (second)
        room += "[Seat1]\nUserID=12\nName=乙\nSilver=5000\nProgram=" + second->client + "\n" +
                (second->display.empty() ? "" : "Display=" + second->display + "\n");
    for (int c = second ? 2 : 1; c < 5; ++c)
        room += "[Seat" + std::to_string(c) + "]\nUserID=" + std::to_string(20 + c) +
                "\nName=机器人\nRobot=1\nSilver=" + std::to_string(kind.robotSilver) + "\n";
    if (watcher && !kind.watcher)
        room += "[Watcher0]\nUserID=32\nName=旁观\nChair=0\nProgram=" + watcher->client + "\n" +
                (watcher->display.empty() ? "" : "Display=" + watcher->display + "\n");
    return room + kind.sections;
}

// How a session runs besides the server's version.
struct SessionOptions {
    bool bStay = false;                       // the client stays at the table
    std::vector<std::string> env = {};        // more "NAME=value" texts for the lobby and its client
    std::vector<std::string> controls = {};   // the server's test controls before the lobby starts
    std::string script = {};                  // the client's close steps, if any ($GAMECLIENT_SCRIPT)
    RoomKind kind = {};                       // the room's words and whether the client watches
    std::string client = QRW_GAMECLIENT;      // the program the lobby starts for the seat
    std::optional<SecondPlayer> second = {};  // a second person in chair 1
    std::optional<SecondPlayer> watcher = {}; // a watcher of chair 0 beside its player
    std::vector<std::string> serverArgs = {}; // more arguments of the server
    bool bFastServer = true;                  // the server's short waits (--fast)
};

// The server with its version, then the lobby that points its client at it.
class Session {
public:
    explicit Session(const std::string& version, const SessionOptions& options = {})
    {
        m_serverFolder.WriteRoom(Room(version, options.kind, options.client, options.second, options.watcher));
        server = std::make_unique<ServerRun>(m_serverFolder, options.serverArgs, options.bFastServer);
        for (const std::string& control : options.controls) {
            server->Control(control);
            m_bControlsTaken = m_bControlsTaken && !server->Wait("control ok: " + control).empty();
        }
        m_lobbyFolders.WriteRoom(Room(version + "Port=" + std::to_string(server->nPort) + "\n", options.kind,
                                      options.client, options.second, options.watcher));
        std::vector<std::string> env{"GAMECLIENT_KEYS=" + (m_serverFolder.root / "keys.dat").string(),
                                     options.bStay ? "GAMECLIENT_STAY=1" : "GAMECLIENT_LEAVE=1"};
        env.insert(env.end(), options.env.begin(), options.env.end());
        if (!options.script.empty())
            env.push_back("GAMECLIENT_SCRIPT=" + options.script);
        lobby = std::make_unique<LobbyRun>(m_lobbyFolders, std::vector<std::string>{"--no-browser"}, env);
    }
    std::string Everything() const { return "lobby:\n" + lobby->All() + "server:\n" + server->All(); }
    // The lobby's and its clients' runtime folder, where their windows are offered.
    std::filesystem::path RuntimeFolder() const { return m_lobbyFolders.Runtime(); }
    bool ControlsTaken() const { return m_bControlsTaken; }

private:
    ServerFolder m_serverFolder;
    LobbyFolders m_lobbyFolders;
    bool m_bControlsTaken = true;

public:
    std::unique_ptr<ServerRun> server;
    std::unique_ptr<LobbyRun> lobby;
};

} // namespace e2etest
