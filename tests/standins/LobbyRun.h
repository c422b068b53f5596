#pragma once
// A stand-in lobby in a real process, for the tests: its own hall folder (a copy of the
// program beside the test's room.ini), its own XDG_RUNTIME_DIR and VKBR_SYSTEM_DIR, and its
// standard output (which its clients share) read line by line, every wait bounded.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win/Gbk.h"

extern char** environ;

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
        fs::copy_file(QRW_LOBBY, Hall() / "lobby");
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

class LobbyRun {
public:
    // env: extra "NAME=value" texts (the clients' scripts).
    LobbyRun(const LobbyFolders& folders, const std::vector<std::string>& args = {"--no-browser"},
             const std::vector<std::string>& env = {})
    {
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0)
            return;
        std::vector<std::string> environment = env;
        environment.push_back("XDG_RUNTIME_DIR=" + folders.Runtime().string());
        environment.push_back("VKBR_SYSTEM_DIR=" + folders.System().string());
        auto replaced = [&](const std::string& entry) {
            const std::string name = entry.substr(0, entry.find('=') + 1);
            if (name.rfind("HALLCLIENT_", 0) == 0)
                return true;
            for (const std::string& own : environment)
                if (own.rfind(name, 0) == 0)
                    return true;
            return false;
        };
        for (char** e = environ; *e; ++e)
            if (!replaced(*e))
                environment.push_back(*e);
        std::vector<std::string> argv{(folders.Hall() / "lobby").string()};
        argv.insert(argv.end(), args.begin(), args.end());
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        auto pointers = [](std::vector<std::string>& v) {
            std::vector<char*> p;
            for (std::string& s : v)
                p.push_back(s.data());
            p.push_back(nullptr);
            return p;
        };
        std::vector<char*> a = pointers(argv), e = pointers(environment);
        if (posix_spawn(&m_pid, a[0], &actions, nullptr, a.data(), e.data()) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        m_out = out[0];
    }
    ~LobbyRun()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            int status;
            waitpid(m_pid, &status, 0);
        }
        close(m_out);
    }
    LobbyRun(const LobbyRun&) = delete;
    LobbyRun& operator=(const LobbyRun&) = delete;

    // The first line not taken yet that holds every part, taken now; empty when none comes
    // within the bound. The lobby and its clients write to one stream, so lines of
    // different processes may come in any order between them.
    // The parts are GBK, the output UTF-8.
    std::string WaitAll(const std::vector<std::string>& gbkParts, int boundMs = 30000)
    {
        std::vector<std::string> parts;
        for (const std::string& part : gbkParts)
            parts.push_back(GbkToUtf8Lossy(part));
        for (size_t i = 0;; ++i) {
            while (i >= m_lines.size())
                if (!ReadMore(boundMs))
                    return {};
            bool all = !m_taken[i];
            for (const std::string& part : parts)
                all = all && m_lines[i].find(part) != std::string::npos;
            if (all) {
                m_taken[i] = true;
                return m_lines[i];
            }
        }
    }
    std::string Wait(const std::string& part, int boundMs = 30000) { return WaitAll({part}, boundMs); }
    // Several parts go to WaitAll: a braced pair would make a string of two pointers here.
    std::string Wait(std::initializer_list<const char*>, int = 0) = delete;

    // Reads to the end of the output (the lobby and every client gone) and returns the
    // lobby's exit code, -1 when that does not come within the bound.
    int WaitExit(int boundMs = 60000)
    {
        while (ReadMore(boundMs)) {
        }
        if (!m_eof)
            return -1;
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // Ends the lobby at once (its clients run on, writing to the same stream).
    void Kill()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGKILL);
        int status;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }

    const std::vector<std::string>& Lines() const { return m_lines; }
    // Whether any line read so far holds the text.
    bool Saw(const std::string& gbkPart) const
    {
        const std::string part = GbkToUtf8Lossy(gbkPart);
        for (const std::string& line : m_lines)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }
    std::string All() const
    {
        std::string all;
        for (const std::string& line : m_lines)
            all += line + "\n";
        return all;
    }

private:
    bool ReadMore(int boundMs)
    {
        if (m_eof)
            return false;
        pollfd pfd{m_out, POLLIN, 0};
        if (poll(&pfd, 1, boundMs) <= 0)
            return false;
        char buf[4096];
        const ssize_t n = read(m_out, buf, sizeof buf);
        if (n <= 0) {
            m_eof = true;
            return false;
        }
        m_buffer.append(buf, static_cast<size_t>(n));
        for (size_t end; (end = m_buffer.find('\n')) != std::string::npos;) {
            m_lines.push_back(m_buffer.substr(0, end));
            m_taken.push_back(false);
            m_buffer.erase(0, end + 1);
        }
        return true;
    }

    pid_t m_pid = -1;
    int m_out = -1;
    bool m_eof = false;
    std::string m_buffer;
    std::vector<std::string> m_lines;
    std::vector<bool> m_taken;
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
