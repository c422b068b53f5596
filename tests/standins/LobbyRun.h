#pragma once
// A stand-in lobby in a real process, for the tests: its own hall folder (the program linked
// beside the test's room.ini), its own XDG_RUNTIME_DIR and VKBR_SYSTEM_DIR, and its
// standard output (which its clients share) read line by line, every wait bounded.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/win/Gbk.h"
#include "tests/support/ChildRun.h"
#include "tests/support/LinkOrCopy.h"

namespace lobbytest {

namespace fs = std::filesystem;

// The folders of one test, removed at its end.
class LobbyFolders {
public:
    LobbyFolders()
    {
        // Short: the window names are socket paths, which are bounded. Each test runs in a
        // process of its own; a table test makes its folders one after the other.
        static int made = 0;
        root = fs::temp_directory_path() / ("lobby-" + std::to_string(getpid()) + "-" + std::to_string(made++));
        fs::remove_all(root);
        for (const fs::path& dir : {Hall(), Runtime(), System()})
            fs::create_directories(dir);
        fs::permissions(Runtime(), fs::perms::owner_all, fs::perm_options::replace);
        qrwtest::LinkOrCopy(QRW_LOBBY, Hall() / "lobby");
    }
    ~LobbyFolders() { fs::remove_all(root); }

    fs::path Hall() const { return root / "hall"; }
    fs::path Runtime() const { return root / "run"; }
    fs::path System() const { return root / "sys"; }

    // The room file, GBK (as the tests' literals are at run time).
    void WriteRoom(const std::string& gbk) const { std::ofstream(Hall() / "room.ini") << gbk; }

    fs::path root;
};

inline std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline unsigned ModeOf(const fs::path& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

inline qrwtest::ChildRun::Options LobbyOptions(const LobbyFolders& folders, const std::vector<std::string>& env)
{
    qrwtest::ChildRun::Options options;
    options.environment = env;
    options.environment.push_back("XDG_RUNTIME_DIR=" + folders.Runtime().string());
    options.environment.push_back("VKBR_SYSTEM_DIR=" + folders.System().string());
    options.dropPrefixes = {"HALLCLIENT_"};
    options.bInput = false;
    return options;
}

inline std::vector<std::string> LobbyArgs(const LobbyFolders& folders, const std::vector<std::string>& args)
{
    std::vector<std::string> argv{(folders.Hall() / "lobby").string()};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

class LobbyRun {
public:
    // env: extra "NAME=value" texts (the clients' scripts).
    LobbyRun(const LobbyFolders& folders, const std::vector<std::string>& args = {"--no-browser"},
             const std::vector<std::string>& env = {})
        : m_child(LobbyArgs(folders, args), LobbyOptions(folders, env))
    {
    }

    // The first line not taken yet that holds every part, taken now; empty when none comes
    // within the bound. The lobby and its clients write to one stream, so lines of
    // different processes may come in any order between them.
    // The parts are GBK, the output UTF-8.
    std::string WaitAll(const std::vector<std::string>& gbkParts, int boundMs = 30000)
    {
        std::vector<std::string> parts;
        for (const std::string& part : gbkParts)
            parts.push_back(GbkToUtf8Lossy(part));
        return m_child.WaitAll(parts, boundMs);
    }
    std::string Wait(const std::string& part, int boundMs = 30000) { return WaitAll({part}, boundMs); }
    // Several parts go to WaitAll: a braced pair would make a string of two pointers here.
    std::string Wait(std::initializer_list<const char*>, int = 0) = delete;

    // Reads to the end of the output (the lobby and every client gone) and returns the
    // lobby's exit code, -1 when that does not come within the bound.
    int WaitExit(int boundMs = 60000) { return m_child.WaitExit(boundMs); }

    // Ends the lobby at once (its clients run on, writing to the same stream).
    void Kill() { m_child.Kill(); }

    // Whether any line read so far holds the text.
    bool Saw(const std::string& gbkPart) const { return m_child.Saw(GbkToUtf8Lossy(gbkPart)); }
    std::string All() const { return m_child.All(); }

private:
    qrwtest::ChildRun m_child;
};

// The value after "key=" in a line, up to the next blank.
inline std::string Field(const std::string& line, const std::string& key)
{
    const size_t at = line.find(" " + key + "=");
    if (at == std::string::npos)
        return {};
    const size_t start = at + key.size() + 2;
    return line.substr(start, line.find(' ', start) - start);
}

} // namespace lobbytest
