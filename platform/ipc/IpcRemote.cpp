/*
 * Carries window calls to the process that owns a handle, over the socket its link in the folder
 * leads to. Calls on a handle first ask the local server whether it is one of its own, and then
 * use the ordinary window call. Queries and copy-data records open a connection for one exchange,
 * while posts share a kept connection per target socket and get no reply. Dead links met on the
 * way are removed.
 */
#include "platform/ipc/IpcRemote.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/ipc/IpcNames.h"
#include "platform/ipc/IpcSocket.h"

namespace ipcimpl {
namespace {

// A live process answers a query at once; a stuck one is taken as gone.
constexpr DWORD kQueryTimeoutMs = 2000;

uint32_t Word(HWND hWnd) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hWnd)); }

} // namespace

// Null for another process's handle, and for every handle until SetServer was called. Callers take
// null to mean that the handle must be reached over a socket.
HWND IpcRemote::Own(HWND hWnd)
{
    IpcServer* server = m_server.load();
    return server != nullptr ? server->LocalOf(Word(hWnd)) : nullptr;
}

int IpcRemote::Connect(uint32_t handle)
{
    const std::string path = m_folder + "/" + WindowName(handle);
    int fd = ConnectTo(path);
    // A refused connection means the socket file is there but nobody listens, so the link is a
    // leftover. Other errors leave it alone, as they do not prove the owner dead.
    if (fd < 0 && errno == ECONNREFUSED)
        unlink(path.c_str());
    return fd;
}

bool IpcRemote::Query(uint32_t handle, ipcwire::Reply* reply, DWORD* pid)
{
    int fd = Connect(handle);
    if (fd < 0)
        return false;
    ipcwire::Request request{ipcwire::kQuery, handle, 0, 0, 0, 0, 0, 0};
    // The order matters: the reply is read only after it came whole, and the owner sets handled
    // only while the window still exists. Callers may therefore pass an uninitialised reply and
    // use it only on true.
    bool ok = SendAll(fd, &request, sizeof request) &&
              RecvAll(fd, reply, sizeof *reply, DeadlineAfter(kQueryTimeoutMs)) && reply->handled == 1;
    if (ok && pid != nullptr)
        *pid = PeerProcessId(fd);
    close(fd);
    return ok;
}

BOOL IpcRemote::IsWindow(HWND hWnd)
{
    if (HWND local = Own(hWnd))
        return ::IsWindow(local);
    ipcwire::Reply reply;
    return Query(Word(hWnd), &reply, nullptr) ? TRUE : FALSE;
}

DWORD IpcRemote::ThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId)
{
    if (HWND local = Own(hWnd))
        return GetWindowThreadProcessId(local, lpdwProcessId);
    ipcwire::Reply reply;
    DWORD pid = 0;
    if (!Query(Word(hWnd), &reply, &pid) || pid == 0)
        return 0;
    if (lpdwProcessId != nullptr)
        *lpdwProcessId = pid;
    return reply.threadId;
}

// The caller holds m_postMutex, which guards the connection map and keeps requests from two
// threads from mixing in one stream.
bool IpcRemote::PostOnce(const std::string& target, const ipcwire::Request& request)
{
    auto it = m_postConnections.find(target);
    if (it == m_postConnections.end()) {
        int fd = ConnectTo(m_folder + "/" + target);
        if (fd < 0)
            return false;
        it = m_postConnections.emplace(target, fd).first;
    }
    if (SendAll(it->second, &request, sizeof request))
        return true;
    // Dropping the broken connection here is what lets the caller's second try open a new one.
    close(it->second);
    m_postConnections.erase(it);
    return false;
}

BOOL IpcRemote::Post(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    if (HWND local = Own(hWnd))
        return PostMessageA(local, Msg, wParam, lParam);
    const uint32_t handle = Word(hWnd);
    const std::string name = m_folder + "/" + WindowName(handle);
    // The link names the owner's socket; posts to one process share a connection, so they stay in order.
    std::vector<char> target(256);
    // readlink writes no terminating null, so the string below is built from the returned length.
    ssize_t n = readlink(name.c_str(), target.data(), target.size() - 1);
    if (n <= 0) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    const std::string socketName(target.data(), static_cast<size_t>(n));
    // Both parameters are cut to 32 bits. No answer is awaited: TRUE means the request was written
    // to the socket, and the owner may still refuse the message number.
    ipcwire::Request request{
        ipcwire::kPost, handle, Msg, static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam), 0, 0, 0};
    std::lock_guard lock(m_postMutex);
    // A kept connection may have been closed as the one idle longest when the owner's places
    // were full, or died with an earlier owner of the name: one fresh try.
    if (PostOnce(socketName, request) || PostOnce(socketName, request))
        return TRUE;
    if (IsStaleName(name))
        unlink(name.c_str());
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
}

BOOL IpcRemote::Send(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam, UINT uTimeout, LRESULT* result)
{
    if (HWND local = Own(hWnd)) {
        DWORD_PTR r = 0;
        if (!SendMessageTimeoutA(local, Msg, wParam, lParam, SMTO_NORMAL, uTimeout, &r))
            return FALSE;
        *result = static_cast<LRESULT>(r);
        return TRUE;
    }
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    // The size limit is the one the owner applies; it would end the connection on a longer
    // request.
    if (Msg != WM_COPYDATA || data == nullptr || data->cbData > ipcwire::kMaxPayload ||
        (data->cbData != 0 && data->lpData == nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Taken before connecting, so that time spent on the connection and on sending counts against
    // the caller's time-out.
    const Deadline deadline = DeadlineAfter(uTimeout);
    int fd = Connect(Word(hWnd));
    if (fd < 0) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The message slot carries dwData, as the kind already says WM_COPYDATA; the owner rebuilds
    // the record from it.
    ipcwire::Request request{
        ipcwire::kCopyData, Word(hWnd), static_cast<uint32_t>(data->dwData), static_cast<uint32_t>(wParam), 0, uTimeout,
        data->cbData,       0};
    ipcwire::Reply reply{};
    // An empty record sends the header alone. Failure at any step, or a reply with handled not
    // set, is reported as a time-out.
    bool ok = SendAll(fd, &request, sizeof request) && (data->cbData == 0 || SendAll(fd, data->lpData, data->cbData)) &&
              RecvAll(fd, &reply, sizeof reply, deadline) && reply.handled == 1;
    close(fd); // a late answer finds the connection gone
    if (!ok) {
        SetLastError(ERROR_TIMEOUT);
        return FALSE;
    }
    *result = static_cast<LRESULT>(reply.result);
    return TRUE;
}

HWND IpcRemote::FindClass(LPCSTR lpClassName)
{
    char hex[16];
    // A listed handle may belong to a dead process, so each is asked in turn and the first that
    // answers wins. A silent one can cost the whole query time-out before the next is tried.
    for (uint32_t handle : ClassMembers(m_folder, lpClassName)) {
        HWND hWnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(handle));
        if (IsWindow(hWnd))
            return hWnd;
        std::snprintf(hex, sizeof hex, "%08x", handle);
        const std::string path = m_folder + "/" + ClassPrefix(lpClassName) + hex;
        if (IsStaleName(path))
            unlink(path.c_str());
    }
    return nullptr;
}

void IpcRemote::OnLocalWindowDestroyed(HWND hWnd)
{
    if (IpcServer* server = m_server.load())
        server->Withdraw(hWnd);
}

} // namespace ipcimpl
