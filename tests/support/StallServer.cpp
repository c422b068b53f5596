/*
 * Accepts loopback connections on a thread of its own and holds them open without completing a
 * reply. Two pipes link that thread to its owner: a byte in m_stop ends the poll loop, and a byte
 * in m_told wakes WaitAccepted, while the atomic m_accepted holds the count that decides. The
 * constructor starts the thread last, when port and descriptors are ready, and the destructor
 * joins it before closing them.
 */
#include "tests/support/StallServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <vector>

namespace {

constexpr int kTrickleMs = 100;
const char kHead[] = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<html><body>";

} // namespace

StallServer::StallServer(Mode mode) : m_mode(mode)
{
    // The told pipe is non-blocking at both ends: draining stops when it is empty, and a full one
    // does not hold up the server thread.
    if (pipe2(m_stop, O_CLOEXEC) != 0 || pipe2(m_told, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // sin_port stays 0, so the kernel picks a free port, which getsockname then writes back into
    // addr.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (m_listen < 0 || bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(m_listen, 64) != 0 || getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return;
    m_nPort = ntohs(addr.sin_port);
    m_thread = std::thread([this] { Run(); });
}

StallServer::~StallServer()
{
    if (m_stop[1] >= 0) {
        const ssize_t written = write(m_stop[1], "x", 1);
        (void)written; // a full pipe wakes the thread as well
    }
    if (m_thread.joinable())
        m_thread.join();
    for (int fd : {m_listen, m_stop[0], m_stop[1], m_told[0], m_told[1]})
        if (fd >= 0)
            close(fd);
}

std::string StallServer::Url(const std::string& strPath) const
{
    return "http://127.0.0.1:" + std::to_string(m_nPort) + strPath;
}

bool StallServer::WaitAccepted(int n, int ms) const
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Fixed once, so that connections arriving one by one do not extend the wait.
    const long deadline = now.tv_sec * 1000L + now.tv_nsec / 1000000L + ms;
    while (m_accepted.load() < n) {
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long left = deadline - (now.tv_sec * 1000L + now.tv_nsec / 1000000L);
        pollfd p{m_told[0], POLLIN, 0};
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) < 0)
            return m_accepted.load() >= n;
        char drained[64];
        // Emptied so that the next poll sleeps. The server raises the count before it writes the
        // byte, so a byte drained here is already counted when the loop looks again.
        while (read(m_told[0], drained, sizeof drained) > 0) {
        }
    }
    return true;
}

// Every client is held open; a trickling server sends each one a few bytes per tick.
void StallServer::Run()
{
    std::vector<int> clients;
    for (;;) {
        pollfd fds[2] = {{m_stop[0], POLLIN, 0}, {m_listen, POLLIN, 0}};
        // Silent waits without limit; Trickle wakes after 100 ms without an event, and ready == 0
        // marks that tick.
        const int ready = poll(fds, 2, m_mode == Mode::Trickle ? kTrickleMs : -1);
        if (ready < 0 || (fds[0].revents & POLLIN) != 0)
            break;
        if ((fds[1].revents & POLLIN) != 0) {
            const int client = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                clients.push_back(client);
                ++m_accepted;
                const ssize_t told = write(m_told[1], "a", 1);
                (void)told; // WaitAccepted reads the count itself
                if (m_mode == Mode::Trickle)
                    send(client, kHead, sizeof kHead - 1, MSG_NOSIGNAL);
            }
        }
        // MSG_DONTWAIT keeps a client that does not read from holding up the others, and
        // MSG_NOSIGNAL keeps one that has left from raising SIGPIPE.
        if (m_mode == Mode::Trickle && ready == 0)
            for (int client : clients)
                send(client, "<b>x</b>", 8, MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    for (int client : clients)
        close(client);
}
