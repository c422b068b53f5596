#pragma once
// A stand-in game server in a real process for the tests: its own hall folder (room.ini and
// the safe-box store), a throwaway packet-key table that the test process installs too, test
// controls written to its standard input and its event lines read from its standard output,
// every wait bounded.

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "net/PacketKeys.h"
#include "platform/win/Gbk.h"
#include "tests/support/ChildRun.h"

namespace gstest {

namespace fs = std::filesystem;

class ServerFolder {
public:
    // A fresh folder in the temporary folder, or in the folder under.
    explicit ServerFolder(const fs::path& under = fs::temp_directory_path())
    {
        static int made = 0;
        root = under / ("gs-" + std::to_string(getpid()) + "-" + std::to_string(made++));
        fs::remove_all(root);
        fs::create_directories(root);
        for (size_t i = 0; i < PACKET_KEY_TABLE_SIZE; ++i)
            keys[i] = static_cast<uint8_t>(i * 7 + 3);
        std::ofstream(root / "keys.dat", std::ios::binary).write(reinterpret_cast<const char*>(keys), sizeof keys);
        fs::permissions(root / "keys.dat", fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
        SetPacketKeyTable(keys);
    }
    ~ServerFolder() { fs::remove_all(root); }
    // GBK, as the tests' literals are at run time.
    void WriteRoom(const std::string& gbk) const { std::ofstream(root / "room.ini") << gbk; }

    fs::path root;
    uint8_t keys[PACKET_KEY_TABLE_SIZE];
};

class ServerRun {
public:
    // bFast: the server's short waits (2-second decision clocks); launch: the words that start
    // it (InFolder, prlimit), none to start it as it is.
    explicit ServerRun(const ServerFolder& folder, const std::vector<std::string>& extra = {}, bool bFast = true,
                       const std::vector<std::string>& launch = {})
        : m_child(Launched(launch, Arguments(folder, extra, bFast)), {})
    {
        const std::string line = Wait("gameserver listening port=");
        const size_t at = line.find("port=");
        if (at != std::string::npos)
            nPort = static_cast<unsigned short>(std::stoi(line.substr(at + 5)));
    }

    // A test control line.
    void Control(const std::string& line) { m_child.Write(line); }
    // Ends the server at once, as a crash would.
    void Kill() { m_child.Kill(); }
    // Stops the server as its runner does (SIGTERM); its exit code, -1 when it did not end.
    int Stop()
    {
        kill(m_child.Pid(), SIGTERM);
        return m_child.WaitExit(15000);
    }
    // Its exit code once it ended by itself, -1 when it did not within the bound.
    int WaitExit(int boundMs = 15000) { return m_child.WaitExit(boundMs); }
    int Pid() const { return m_child.Pid(); }

    // The launch of a server in that folder: a shell moves there and becomes the server.
    static std::vector<std::string> InFolder(const std::string& folder)
    {
        return {"/bin/sh", "-c", "cd \"$0\" && exec \"$@\"", folder};
    }

    // The first line not taken yet that holds the text (GBK), taken now; empty when none
    // comes within the bound.
    std::string Wait(const std::string& gbkPart, int boundMs = 15000) { return WaitAll({gbkPart}, boundMs); }
    // The same for a line that holds every part.
    std::string WaitAll(const std::vector<std::string>& gbkParts, int boundMs = 15000)
    {
        std::vector<std::string> parts;
        for (const std::string& part : gbkParts)
            parts.push_back(GbkToUtf8Lossy(part));
        return m_child.WaitAll(parts, boundMs);
    }
    // Whether a line read so far holds the text.
    bool Saw(const std::string& part) const { return m_child.Saw(part); }
    std::string All() const { return m_child.All(); }

    unsigned short nPort = 0;

private:
    static std::vector<std::string> Arguments(const ServerFolder& folder, const std::vector<std::string>& extra,
                                              bool bFast)
    {
        std::vector<std::string> args{QRW_GAMESERVER,
                                      "--port",
                                      "0",
                                      "--hall",
                                      folder.root.string(),
                                      "--keys",
                                      (folder.root / "keys.dat").string()};
        if (bFast)
            args.push_back("--fast");
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }

    static std::vector<std::string> Launched(const std::vector<std::string>& launch, std::vector<std::string> args)
    {
        args.insert(args.begin(), launch.begin(), launch.end());
        return args;
    }

    qrwtest::ChildRun m_child;
};

} // namespace gstest
