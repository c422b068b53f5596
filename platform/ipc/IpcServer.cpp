/*
 * Serves this process's offered windows to other processes over a listening Unix domain socket. An
 * accept thread admits connections and gives each admitted one its own thread, which reads
 * requests one after another and passes them to the local windows. Exposing a window claims links
 * in the folder and records the handle in two maps that must stay in step. One mutex guards the
 * maps, counters and connection table; it is not held while a message goes to a window, because a
 * handler may call back into SenderOf.
 */
#include "platform/ipc/IpcServer.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "platform/ipc/IpcNames.h"
#include "platform/ipc/IpcSocket.h"
#include "platform/ipc/IpcWire.h"
#include "platform/win/DebugOutput.h"
#include "platform/win/RemoteWindows.h"
#include "platform/win/ThreadRole.h"

namespace ipcimpl {
namespace {

int BindSocket(const std::string& path)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The path must leave room for its terminating null in the fixed-size address field; a longer
    // one is refused, not cut.
    if (path.size() >= sizeof addr.sun_path)
        return -1;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 64) != 0) {
        close(fd);
        unlink(path.c_str());
        return -1;
    }
    return fd;
}

// A peer that keeps knocking fills no log: the first refusals are told, the rest counted out.
void LogRefusal(const char* line)
{
    static std::atomic<unsigned> nRefusals{0};
    constexpr unsigned kLogged = 20;
    // The atomic increment gives each caller its own number: 1 to 19 are logged as they are, 20
    // adds the closing notice, and later ones are silent.
    const unsigned n = ++nRefusals;
    if (n < kLogged)
        OutputDebugStringA(line);
    else if (n == kLogged)
        OutputDebugStringA((std::string(line) + "; further refusals are not logged").c_str());
}

} // namespace

IpcServer* IpcServer::Start(const std::string& folder, std::set<UINT> acceptedPosts)
{
    char name[48];
    std::snprintf(name, sizeof name, "p%d-%08x", static_cast<int>(getpid()), std::random_device{}());
    // Bound under a hidden name and renamed once listening: a sweep by another
    // process never takes the socket between bind and listen for a dead one.
    const std::string hidden = folder + "/." + name;
    int fd = BindSocket(hidden);
    if (fd < 0)
        return nullptr;
    if (rename(hidden.c_str(), (folder + "/" + name).c_str()) != 0) {
        close(fd);
        unlink(hidden.c_str());
        return nullptr;
    }
    // Lives as long as the process: its threads may still run during exit.
    auto* server = new IpcServer(folder, name, fd, std::move(acceptedPosts));
    // Started only after the rename, when the socket has its final name. Connections made before
    // the thread runs wait in the listen queue.
    std::thread([server] { server->AcceptLoop(); }).detach();
    return server;
}

IpcServer::IpcServer(std::string folder, std::string socketName, int listenFd, std::set<UINT> acceptedPosts)
    : m_folder(std::move(folder)), m_socketName(std::move(socketName)), m_listenFd(listenFd),
      m_acceptedPosts(std::move(acceptedPosts))
{
}

void IpcServer::AcceptPosts(std::set<UINT> messages)
{
    std::lock_guard lock(m_mutex);
    // Replaces the whole set, so the caller must pass every number accepted so far, not just the
    // new ones.
    m_acceptedPosts = std::move(messages);
}

bool IpcServer::IsAcceptedPost(UINT message)
{
    std::lock_guard lock(m_mutex);
    return m_acceptedPosts.count(message) != 0;
}

HWND IpcServer::Expose(HWND local)
{
    char cls[256];
    // Another process's handle is refused here, since only its owner can offer that window.
    if (local == nullptr || IsRemoteHandle(local) || !IsWindow(local) || GetClassNameA(local, cls, sizeof cls) == 0)
        return nullptr;
    std::lock_guard lock(m_mutex);
    if (auto it = m_handles.find(local); it != m_handles.end())
        return reinterpret_cast<HWND>(static_cast<uintptr_t>(it->second));
    // Made from the process id and a counter; a handle a live window of another
    // process holds is passed over.
    const uint32_t base = kFirstRemoteHandle | ((static_cast<uint32_t>(getpid()) & 0x7FFFu) << 16);
    for (uint32_t tries = 0; tries < 0x10000u; ++tries) {
        // The counter runs on across calls, so a withdrawn handle is not given out again until its
        // low 16 bits wrap. The loop bound lets each of the 65536 values be tried once.
        const uint32_t handle = base | (++m_counter & 0xFFFFu);
        if (m_offers.count(handle) != 0 || !ClaimName(m_folder, WindowName(handle), m_socketName))
            continue;
        char hex[16];
        std::snprintf(hex, sizeof hex, "%08x", handle);
        std::string className = ClassPrefix(cls) + hex;
        // The class listing is optional: without it the window is still reachable by its handle.
        // The empty name tells Withdraw and RemoveNames that there is no such link to unlink.
        if (!ClaimName(m_folder, className, m_socketName))
            className.clear();
        m_offers[handle] = Offer{local, WindowName(handle), className};
        m_handles[local] = handle;
        return reinterpret_cast<HWND>(static_cast<uintptr_t>(handle));
    }
    return nullptr;
}

// The lock is released on return, so the window may end before the caller uses it.
HWND IpcServer::LocalOf(uint32_t handle)
{
    std::lock_guard lock(m_mutex);
    auto it = m_offers.find(handle);
    return it == m_offers.end() ? nullptr : it->second.local;
}

void IpcServer::Withdraw(HWND local)
{
    std::lock_guard lock(m_mutex);
    auto it = m_handles.find(local);
    if (it == m_handles.end())
        return;
    // The entry is sure to exist, because Expose fills both maps under one lock. The reference
    // dies with the erase below, so the links are unlinked first.
    Offer& offer = m_offers[it->second];
    unlink((m_folder + "/" + offer.windowName).c_str());
    if (!offer.className.empty())
        unlink((m_folder + "/" + offer.className).c_str());
    m_offers.erase(it->second);
    m_handles.erase(it);
}

DWORD IpcServer::SenderOf(const COPYDATASTRUCT* data)
{
    std::lock_guard lock(m_mutex);
    // The key is the record's address, so the lookup works only with the very pointer the handler
    // was given, and only while it is being handled; a copy of the record is not found.
    auto it = m_senders.find(data);
    return it == m_senders.end() ? 0 : it->second;
}

void IpcServer::RemoveNames()
{
    std::lock_guard lock(m_mutex);
    for (auto& [handle, offer] : m_offers) {
        unlink((m_folder + "/" + offer.windowName).c_str());
        if (!offer.className.empty())
            unlink((m_folder + "/" + offer.className).c_str());
    }
    unlink((m_folder + "/" + m_socketName).c_str());
}

void IpcServer::AcceptLoop()
{
    const ThreadRoleScope role(ThreadRole::WindowServer);
    for (;;) {
        int fd = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED || errno == EMFILE || errno == ENFILE)
                continue;
            return;
        }
        const DWORD peer = PeerProcessId(fd);
        const uint64_t id = peer == 0 ? 0 : Admit(fd, peer);
        if (id == 0) { // another user's process, or over a cap with no room to make
            close(fd);
            continue;
        }
        std::thread([this, fd, id, peer] {
            const ThreadRoleScope role(ThreadRole::WindowServer);
            Serve(fd, id, peer);
            Leave(id); // before the close, so that no one shuts down the number once reused
            close(fd);
        }).detach();
    }
}

uint64_t IpcServer::Admit(int fd, DWORD peer)
{
    std::lock_guard lock(m_mutex);
    const auto fromPeer = std::count_if(m_connections.begin(), m_connections.end(),
                                        [peer](const auto& entry) { return entry.second.peer == peer; });
    // A peer at its own cap can only displace one of its own connections. With 8 open, its ninth
    // takes the place of its longest idle one; with 32 open in all and 3 from this peer, the
    // longest idle of any process goes.
    const bool peerFull = fromPeer >= kMaxConnectionsPerPeer;
    if ((peerFull || m_connections.size() >= kMaxConnections) && !CloseLongestIdle(peerFull ? peer : 0)) {
        char line[96];
        std::snprintf(line, sizeof line, "ipc: connection of process %u refused (%zu open, %td from it)",
                      static_cast<unsigned>(peer), m_connections.size(), fromPeer);
        LogRefusal(line);
        return 0;
    }
    const uint64_t id = ++m_nextConnection;
    // Starts out idle with a fresh tick, so a connection that never sends a request can be closed
    // to make room.
    m_connections[id] = Connection{fd, peer, ++m_idleClock};
    return id;
}

bool IpcServer::CloseLongestIdle(DWORD peer)
{
    auto longest = m_connections.end();
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
        const Connection& c = it->second;
        // Zero marks a connection busy with a request, which is never chosen. Among ticks 5, 0 and
        // 3, the one with 3 goes.
        if (c.idleSince != 0 && (peer == 0 || c.peer == peer) &&
            (longest == m_connections.end() || c.idleSince < longest->second.idleSince))
            longest = it;
    }
    if (longest == m_connections.end())
        return false;
    // Its peer's next send fails, so a sender opens a new connection; what came before is
    // still read and served, then its thread sees the end.
    shutdown(longest->second.fd, SHUT_RD);
    // Erased at once so that the new connection fits under the cap, while the old one's thread may
    // still run. That thread keeps ownership of the descriptor and closes it itself.
    m_connections.erase(longest);
    return true;
}

void IpcServer::SetIdle(uint64_t id, bool idle)
{
    std::lock_guard lock(m_mutex);
    // An id already removed to make room is passed over. The clock is a counter raised on each
    // change, not a time, so two idle connections never tie.
    if (auto it = m_connections.find(id); it != m_connections.end())
        it->second.idleSince = idle ? ++m_idleClock : 0;
}

void IpcServer::Leave(uint64_t id)
{
    std::lock_guard lock(m_mutex);
    m_connections.erase(id);
}

void IpcServer::FlushAnswers(DWORD ms)
{
    std::unique_lock lock(m_mutex);
    // Returns at once when nothing is owed. The wait releases the mutex, which AnswerWritten needs
    // to lower the count.
    m_answerWritten.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_nAnswersOwed == 0; });
}

void IpcServer::AnswerWritten()
{
    std::lock_guard lock(m_mutex);
    --m_nAnswersOwed;
    m_answerWritten.notify_all();
}

void IpcServer::Serve(int fd, uint64_t id, DWORD peer)
{
    // Idle until a request's first byte, for as long as the peer keeps the connection.
    while (WaitReadable(fd, kForever)) {
        SetIdle(id, false);
        if (!ServeRequest(fd, peer))
            return;
        SetIdle(id, true);
    }
}

bool IpcServer::ServeRequest(int fd, DWORD peer)
{
    // A copy-data message owes its sender an answer from the moment it is handed on.
    struct Owed {
        IpcServer* server = nullptr;
        // Runs after the return expression, and so after the answer was sent or failed to send.
        // Every way out is covered, so the count cannot stay raised and hold up the exit.
        ~Owed()
        {
            if (server)
                server->AnswerWritten();
        }
    } owed;
    const Deadline deadline = DeadlineAfter(kRequestTimeoutMs);
    ipcwire::Request request;
    // The length is checked before the payload is allocated, so a peer cannot ask for a buffer
    // above the limit. After a short or oversized request the start of the next one is unknown, so
    // the connection ends.
    if (!RecvAll(fd, &request, sizeof request, deadline) || request.length > ipcwire::kMaxPayload)
        return false;
    std::vector<BYTE> payload(request.length);
    if (request.length != 0 && !RecvAll(fd, payload.data(), payload.size(), deadline))
        return false;
    HWND local = LocalOf(request.target);
    ipcwire::Reply reply{};
    switch (request.kind) {
    case ipcwire::kPost:
        if (!IsAcceptedPost(request.message)) {
            char line[96];
            std::snprintf(line, sizeof line, "ipc: message %#x posted by process %u refused",
                          static_cast<unsigned>(request.message), static_cast<unsigned>(peer));
            LogRefusal(line);
        } else if (local != nullptr) {
            PostMessageA(local, request.message, request.wParam, request.lParam);
        }
        // A post gets no reply, even when refused or aimed at a window that is gone; the
        // connection stays open for the next one.
        return true;
    case ipcwire::kQuery:
        if (local != nullptr && IsWindow(local)) {
            reply.handled = 1;
            reply.threadId = GetWindowThreadProcessId(local, nullptr);
        }
        break;
    case ipcwire::kCopyData:
        if (local != nullptr) {
            COPYDATASTRUCT data{request.message, request.length, payload.empty() ? nullptr : payload.data()};
            {
                std::lock_guard lock(m_mutex);
                // Registered before the message is sent, so that the handler can already ask for
                // the sender's process id.
                m_senders[&data] = peer;
                ++m_nAnswersOwed;
            }
            // Set only once the count was raised, so the destructor lowers it exactly once for
            // copy-data and not at all for other kinds.
            owed.server = this;
            // Waits for the handler however long it runs: it reads the payload.
            // The sender stops waiting at its time-out and drops a late answer.
            DWORD_PTR result = 0;
            if (SendMessageTimeoutA(local, WM_COPYDATA, request.wParam, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL,
                                    INFINITE, &result)) {
                reply.handled = 1;
                reply.result = static_cast<int64_t>(result);
            }
            std::lock_guard lock(m_mutex);
            // The record lives on this stack, and a later one may get the same address, so a kept
            // entry could name the wrong sender. The lock ends with this block, before Owed's
            // destructor takes the same mutex.
            m_senders.erase(&data);
        }
        break;
    default:
        return false;
    }
    // Also reached with handled still 0 when the window is unknown, so the sender fails at once
    // and does not wait out its time-out.
    return SendAll(fd, &reply, sizeof reply);
}

} // namespace ipcimpl
