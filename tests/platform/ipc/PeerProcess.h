#pragma once
// The ipcpeer helper as a child process: commands go to its stdin, its event
// lines are read from its stdout, each wait bounded so a lost line fails the test.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace ipctest {

class PeerProcess
{
public:
    // runtimeDir becomes the child's XDG_RUNTIME_DIR, systemDir its VKBR_SYSTEM_DIR.
    PeerProcess(const std::string& runtimeDir, const std::string& systemDir)
    {
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
            return;
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            if (std::strncmp(*e, "XDG_RUNTIME_DIR=", 16) != 0 && std::strncmp(*e, "VKBR_SYSTEM_DIR=", 16) != 0)
                env.push_back(*e);
        }
        env.push_back("XDG_RUNTIME_DIR=" + runtimeDir);
        env.push_back("VKBR_SYSTEM_DIR=" + systemDir);
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        char program[] = QRW_IPCPEER;
        char* argv[] = {program, nullptr};
        if (posix_spawn(&m_pid, program, &actions, nullptr, argv, envp.data()) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        m_in = in[1];
        m_out = out[0];
    }
    ~PeerProcess()
    {
        if (m_pid > 0) {
            Command("quit");
            Reap();
        }
        close(m_in);
        close(m_out);
    }
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    pid_t Pid() const { return m_pid; }

    void Command(const std::string& line)
    {
        std::string text = line + "\n";
        [[maybe_unused]] ssize_t n = write(m_in, text.data(), text.size());
    }
    // The next line starting with prefix (lines before it are kept in Seen);
    // empty when none comes within the bound.
    std::string WaitLine(const std::string& prefix, int boundMs = 20000)
    {
        for (;;) {
            size_t end;
            while ((end = m_buffer.find('\n')) != std::string::npos) {
                std::string line = m_buffer.substr(0, end);
                m_buffer.erase(0, end + 1);
                if (line.compare(0, prefix.size(), prefix) == 0)
                    return line;
                m_seen.push_back(line);
            }
            pollfd pfd{m_out, POLLIN, 0};
            if (poll(&pfd, 1, boundMs) <= 0)
                return {};
            char buf[4096];
            ssize_t n = read(m_out, buf, sizeof buf);
            if (n <= 0)
                return {};
            m_buffer.append(buf, static_cast<size_t>(n));
        }
    }
    // A command and its answer line, without the prefix.
    std::string Ask(const std::string& line, const std::string& answer)
    {
        Command(line);
        std::string got = WaitLine(answer + " ");
        return got.empty() ? got : got.substr(answer.size() + 1);
    }
    const std::vector<std::string>& Seen() const { return m_seen; }

    void Kill()
    {
        kill(m_pid, SIGKILL);
        Reap();
    }

private:
    void Reap()
    {
        int status;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }

    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    std::string m_buffer;
    std::vector<std::string> m_seen;
};

} // namespace ipctest
