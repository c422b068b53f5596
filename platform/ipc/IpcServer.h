#pragma once
// This process's socket and the windows it offers: one thread accepts, one
// thread per connection reads its requests in order and hands them to the
// windows' own threads. Connections are capped in all and per peer process, so
// the threads are too: a connection over a cap takes the place of the one idle
// longest (of its process when that process is at its cap), or is closed when
// none is idle. Only the accepted message numbers are posted on.

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "platform/win/Window.h"

namespace ipcimpl {

class IpcServer {
public:
    // Binds and starts serving; null when the socket cannot be made.
    static IpcServer* Start(const std::string& folder, std::set<UINT> acceptedPosts);

    // Connections served at once, in all and from one peer process (a peer keeps one for its
    // posts and opens one per copy-data or query).
    static constexpr int kMaxConnections = 32;
    static constexpr int kMaxConnectionsPerPeer = 8;
    // A request, header and payload, must come whole within this of its first byte. Between
    // requests a connection may stay idle as long as its peer likes: a sender keeps one open
    // for its posts.
    static constexpr DWORD kRequestTimeoutMs = 5000;

    HWND Expose(HWND local);
    // The local window behind an offered handle of this process, or NULL.
    HWND LocalOf(uint32_t handle);
    void Withdraw(HWND local);
    DWORD SenderOf(const COPYDATASTRUCT* data);
    // At exit: every name of this process goes.
    void RemoveNames();
    // At exit: waits, at most ms, until every copy-data message handed to a window has had its
    // answer written, so that a process ending right after a handler does not lose the answer.
    void FlushAnswers(DWORD ms);
    void AcceptPosts(std::set<UINT> messages);

private:
    struct Offer {
        HWND local;
        std::string windowName;
        std::string className;
    };

    // A served connection; idleSince orders the idle ones, 0 while a request is read or served.
    struct Connection {
        int fd;
        DWORD peer;
        uint64_t idleSince;
    };

    IpcServer(std::string folder, std::string socketName, int listenFd, std::set<UINT> acceptedPosts);
    void AcceptLoop();
    // Counts the connection in, idle, and gives its id; 0 when a cap is reached and no
    // connection that would make room is idle.
    uint64_t Admit(int fd, DWORD peer);
    // Closes the connection idle longest, of peer only when it is not 0, to make room; the
    // lock is held.
    bool CloseLongestIdle(DWORD peer);
    void SetIdle(uint64_t id, bool idle);
    // Counts the connection out (once: a connection closed to make room already is).
    void Leave(uint64_t id);
    void Serve(int fd, uint64_t id, DWORD peer);
    // Reads one request, from its first byte on, and serves it; false when the connection ends.
    bool ServeRequest(int fd, DWORD peer);
    bool IsAcceptedPost(UINT message);
    void AnswerWritten();

    const std::string m_folder;
    const std::string m_socketName;
    const int m_listenFd;
    std::mutex m_mutex;
    std::map<uint32_t, Offer> m_offers;
    std::map<HWND, uint32_t> m_handles;
    std::map<const COPYDATASTRUCT*, DWORD> m_senders;
    uint32_t m_counter = 0;
    int m_nAnswersOwed = 0;
    std::set<UINT> m_acceptedPosts;
    std::map<uint64_t, Connection> m_connections; // by id, counted ones only
    uint64_t m_nextConnection = 0;
    uint64_t m_idleClock = 0;
    std::condition_variable m_answerWritten;
};

} // namespace ipcimpl
