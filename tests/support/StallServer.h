#pragma once
// A loopback HTTP server that never finishes an answer: it either accepts and says
// nothing, or sends a page's head and then a few bytes at a time, for ever. Ended on
// destruction.

#include <atomic>
#include <string>
#include <thread>

class StallServer {
public:
    enum class Mode { Silent, Trickle };
    explicit StallServer(Mode mode);
    ~StallServer();
    StallServer(const StallServer&) = delete;
    StallServer& operator=(const StallServer&) = delete;

    // 0 when the server did not come up.
    int Port() const { return m_nPort; }
    // "http://127.0.0.1:PORT" followed by the path.
    std::string Url(const std::string& strPath) const;
    // Connections accepted so far.
    int Accepted() const { return m_accepted.load(); }
    // Waits (on the real clock, without running messages) until n connections are accepted;
    // false when ms pass first.
    bool WaitAccepted(int n, int ms) const;

private:
    void Run();

    Mode m_mode;
    int m_listen = -1;
    int m_stop[2] = {-1, -1};
    int m_told[2] = {-1, -1}; // a byte per accepted connection
    int m_nPort = 0;
    std::atomic<int> m_accepted{0};
    std::thread m_thread;
};
