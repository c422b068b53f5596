/*
 * Spawns python3 with its output on a pipe and reads the port from the line it prints, giving up
 * after 20 one-second polls without output. On failure m_nPort stays 0, but a started process
 * keeps its m_pid, so the destructor still ends and reaps it.
 */
#include "tests/support/WebServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace {

constexpr int kStartSeconds = 20;

} // namespace

// Port 0 lets the server pick a free port; it says which on its first line.
WebServer::WebServer(const std::string& strFolder)
{
    int fds[2];
    // The child's copy on descriptor 1 loses the close-on-exec flag and stays open; the two
    // original ends close in it.
    if (pipe2(fds, O_CLOEXEC) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // Without -u Python would buffer its output to a pipe, and the line with the port would not
    // arrive in time.
    std::vector<std::string> args = {"python3",     "-u",      "-m", "http.server", "--bind", "127.0.0.1",
                                     "--directory", strFolder, "0"};
    // Points into the strings of args, which must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, "python3", &actions, nullptr, argv.data(), environ) == 0)
        m_pid = pid;
    posix_spawn_file_actions_destroy(&actions);
    // With this write end still open here, read would not report the end of the pipe when the
    // child dies.
    close(fds[1]);

    std::string line;
    // <chrono> does not build with the GBK execution charset: seconds of poll instead.
    for (int waited = 0; m_pid > 0 && m_nPort == 0 && waited < kStartSeconds;) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 1000) <= 0) {
            ++waited;
            continue;
        }
        char buf[256];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0)
            break;
        line.append(buf, static_cast<size_t>(n));
        // A read may stop inside the number, " port 80" of " port 8080", so the newline must be
        // there too. The 6 skips " port " itself.
        const size_t at = line.find(" port ");
        if (at != std::string::npos && line.find('\n', at) != std::string::npos)
            m_nPort = std::atoi(line.c_str() + at + 6);
    }
    close(fds[0]);
}

WebServer::~WebServer()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        int status = 0;
        // Waits for the end, so that no zombie process stays behind.
        waitpid(m_pid, &status, 0);
    }
}

std::string WebServer::Url(const std::string& strPath) const
{
    std::string url = "http://127.0.0.1:";
    url += std::to_string(m_nPort);
    url += strPath;
    return url;
}
