#pragma once
// This process's socket and the windows it offers: one thread accepts, one
// thread per connection reads its requests in order and hands them to the
// windows' own threads.

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

#include "platform/win/Window.h"

namespace ipcimpl {

class IpcServer {
public:
    // Binds and starts serving; null when the socket cannot be made.
    static IpcServer* Start(const std::string& folder);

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

private:
    struct Offer {
        HWND local;
        std::string windowName;
        std::string className;
    };

    IpcServer(std::string folder, std::string socketName, int listenFd);
    void AcceptLoop();
    void Serve(int fd);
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
    std::condition_variable m_answerWritten;
};

} // namespace ipcimpl
