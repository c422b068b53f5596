#pragma once
// A stand-in game server in a real process for the tests: its own hall folder (room.ini and
// the safe-box store), a throwaway packet-key table that the test process installs too, test
// controls written to its standard input and its event lines read from its standard output,
// every wait bounded.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "net/PacketKeys.h"
#include "platform/win/Gbk.h"

extern char** environ;

namespace gstest {

namespace fs = std::filesystem;

class ServerFolder {
public:
    ServerFolder()
    {
        static int made = 0;
        root = fs::temp_directory_path() / ("gs-" + std::to_string(getpid()) + "-" + std::to_string(made++));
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
    explicit ServerRun(const ServerFolder& folder)
    {
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
            return;
        std::vector<std::string> args{QRW_GAMESERVER, "--port", "0", "--hall", folder.root.string(), "--keys",
                                      (folder.root / "keys.dat").string(), "--fast"};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        m_in = in[1];
        m_out = out[0];
        const std::string line = Wait("gameserver listening port=");
        const size_t at = line.find("port=");
        if (at != std::string::npos)
            nPort = static_cast<unsigned short>(std::stoi(line.substr(at + 5)));
    }
    ~ServerRun()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            int status;
            waitpid(m_pid, &status, 0);
        }
        close(m_in);
        close(m_out);
    }
    ServerRun(const ServerRun&) = delete;
    ServerRun& operator=(const ServerRun&) = delete;

    // A test control line.
    void Control(const std::string& line)
    {
        const std::string text = line + "\n";
        (void)!write(m_in, text.data(), text.size());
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
    // Whether a line read so far holds the text.
    bool Saw(const std::string& part) const
    {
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

    unsigned short nPort = 0;

private:
    bool ReadMore(int boundMs)
    {
        pollfd pfd{m_out, POLLIN, 0};
        if (poll(&pfd, 1, boundMs) <= 0)
            return false;
        char buf[4096];
        const ssize_t n = read(m_out, buf, sizeof buf);
        if (n <= 0)
            return false;
        m_buffer.append(buf, static_cast<size_t>(n));
        for (size_t end; (end = m_buffer.find('\n')) != std::string::npos;) {
            m_lines.push_back(m_buffer.substr(0, end));
            m_taken.push_back(false);
            m_buffer.erase(0, end + 1);
        }
        return true;
    }

    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    std::string m_buffer;
    std::vector<std::string> m_lines;
    std::vector<bool> m_taken;
};

} // namespace gstest
