#pragma once
// This process's socket and the windows it offers: one thread accepts, one
// thread per connection reads its requests in order and hands them to the
// windows' own threads. Connections are capped in all and per peer process, so
// the threads are too; only the accepted message numbers are posted on.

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
    // posts and opens one per copy-data or query); more are closed at once.
    static constexpr int kMaxConnections = 32;
    static constexpr int kMaxConnectionsPerPeer = 8;
    // After a request's header, its payload must follow within this.
    static constexpr DWORD kPayloadTimeoutMs = 5000;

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

    IpcServer(std::string folder, std::string socketName, int listenFd, std::set<UINT> acceptedPosts);
    void AcceptLoop();
    // Counts the connection in, or false when a cap is reached.
    bool Admit(DWORD peer);
    void Leave(DWORD peer);
    void Serve(int fd, DWORD peer);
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
    std::map<DWORD, int> m_peerConnections;
    int m_nConnections = 0;
    std::condition_variable m_answerWritten;
};

} // namespace ipcimpl
