#pragma once
// The ipcpeer helper as a child process: commands go to its stdin, its event
// lines are read from its stdout, each wait bounded so a lost line fails the test.

#include <string>
#include <vector>

#include "tests/support/ChildRun.h"

namespace ipctest {

inline qrwtest::ChildRun::Options PeerOptions(const std::string& runtimeDir, const std::string& systemDir)
{
    qrwtest::ChildRun::Options options;
    options.environment = {"XDG_RUNTIME_DIR=" + runtimeDir, "VKBR_SYSTEM_DIR=" + systemDir};
    return options;
}

class PeerProcess {
public:
    // runtimeDir becomes the child's XDG_RUNTIME_DIR, systemDir its VKBR_SYSTEM_DIR.
    PeerProcess(const std::string& runtimeDir, const std::string& systemDir)
        : m_child({QRW_IPCPEER}, PeerOptions(runtimeDir, systemDir))
    {
    }
    ~PeerProcess()
    {
        if (m_child.Pid() > 0) {
            Command("quit");
            m_child.Reap();
        }
    }
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    int Pid() const { return m_child.Pid(); }

    void Command(const std::string& line) { m_child.Write(line); }
    // The next line starting with prefix; empty when none comes within the bound.
    std::string WaitLine(const std::string& prefix, int boundMs = 20000)
    {
        return m_child.NextStartingWith(prefix, boundMs);
    }
    // A command and its answer line, without the prefix.
    std::string Ask(const std::string& line, const std::string& answer)
    {
        Command(line);
        std::string got = WaitLine(answer + " ");
        return got.empty() ? got : got.substr(answer.size() + 1);
    }

    void Kill() { m_child.Kill(); }

private:
    qrwtest::ChildRun m_child;
};

} // namespace ipctest
