#define QRW_WINSOCK_IMPL
#include "platform/sock/Winsock.h"

#include "platform/sock/internal/SocketState.h"
#include "platform/win/Clock.h"
#include "platform/win/FdWatch.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>

#include <map>
#include <mutex>

// WSAAsyncSelect on the fd watches of the window's thread loop: each registration has a small
// message-only window of its own on that thread, the translator, which receives the watch's
// readiness, finds out what it means for the socket (data, end of stream, error, room to write)
// and posts the Winsock notice to the caller's window. A translator serves one registration, so
// a readiness report of an earlier socket on a reused descriptor is never taken for the new one.

namespace winsock {

namespace {

constexpr LONG kFdRead = 0x01, kFdWrite = 0x02, kFdAccept = 0x08, kFdConnect = 0x10, kFdClose = 0x20;
constexpr UINT kReadyMessage = 0x0400 + 0x2B00; // private to the translator class
const char kTranslatorClass[] = "Qrw Socket Select";

struct SocketState {
    bool bConnected = false;
    DWORD dwConnectTick = 0;
    HWND hTarget = nullptr;
    UINT uMsg = 0;
    LONG lEvents = 0;
    HWND hTranslator = nullptr;
    bool bCloseReported = false;
    bool bReadArmed = false; // the watch reports readability; a recv need not arm it again
};

std::mutex g_lock;
std::map<int, SocketState> g_sockets;

LRESULT CALLBACK TranslatorProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

void RegisterTranslatorClass()
{
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = TranslatorProc;
        wc.lpszClassName = kTranslatorClass;
        RegisterClassA(&wc);
    });
}

// Ends a registration's translator: at once on its own thread, else by a close request that its
// thread handles (or that dies with the thread).
void EndTranslator(HWND hTranslator)
{
    if (!hTranslator)
        return;
    if (GetWindowThreadProcessId(hTranslator, nullptr) == GetCurrentThreadId())
        DestroyWindow(hTranslator);
    else
        PostMessageA(hTranslator, WM_CLOSE, 0, 0);
}

// What the readiness of a registered socket means, posted as Winsock notices.
void Translate(HWND hTranslator, int fd, DWORD dwReady)
{
    HWND hTarget;
    UINT uMsg;
    LONG lEvents;
    {
        std::lock_guard lock(g_lock);
        auto it = g_sockets.find(fd);
        if (it == g_sockets.end() || it->second.hTranslator != hTranslator || it->second.bCloseReported)
            return;
        hTarget = it->second.hTarget;
        uMsg = it->second.uMsg;
        lEvents = it->second.lEvents;
        if (dwReady & (FDW_READ | FDW_ERROR | FDW_HANGUP))
            it->second.bReadArmed = false; // the watch disarmed what it reported
    }
    WPARAM s = static_cast<WPARAM>(fd);
    auto post = [&](LONG lEvent, int nError) { PostMessageA(hTarget, uMsg, s, MAKELONG(lEvent, nError)); };

    if (dwReady & FDW_WRITE && lEvents & (kFdWrite | kFdConnect))
        post(kFdWrite, 0);
    if (!(dwReady & (FDW_READ | FDW_ERROR | FDW_HANGUP)))
        return;
    if (lEvents & kFdAccept) {
        post(kFdAccept, 0);
        return;
    }
    // Readable with the far end still sending and no error: data waits, no look needed.
    if (!(dwReady & (FDW_READ_HUP | FDW_ERROR | FDW_HANGUP))) {
        if (lEvents & kFdRead)
            post(kFdRead, 0); // re-armed by the recv that takes the data
        return;
    }
    char byte;
    ssize_t n = ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n > 0) {
        if (lEvents & kFdRead)
            post(kFdRead, 0); // re-armed by the recv that takes the data
        return;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        detail::RearmRead(fd);
        return;
    }
    int nError = n < 0 ? detail::WsaErrorFromErrno(errno) : 0;
    {
        std::lock_guard lock(g_lock);
        auto it = g_sockets.find(fd);
        if (it == g_sockets.end() || it->second.hTranslator != hTranslator)
            return;
        it->second.bCloseReported = true;
    }
    FdWatchDisarm(fd, FDW_READ | FDW_WRITE);
    if (lEvents & kFdClose)
        post(kFdClose, nError);
}

LRESULT CALLBACK TranslatorProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == kReadyMessage) {
        Translate(hWnd, static_cast<int>(wParam), static_cast<DWORD>(lParam));
        return 0;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

} // namespace

int WSAAsyncSelect(SOCKET s, HWND hWnd, UINT wMsg, LONG lEvent)
{
    if (s > static_cast<SOCKET>(INT32_MAX)) {
        WSASetLastError(WSAENOTSOCK);
        return -1;
    }
    int fd = static_cast<int>(s);
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0)
        return detail::FailFromErrno();

    bool bRegister = hWnd && lEvent;
    if (bRegister && GetWindowThreadProcessId(hWnd, nullptr) != GetCurrentThreadId()) {
        WSASetLastError(WSAEINVAL);
        return -1;
    }
    HWND hOld;
    {
        std::lock_guard lock(g_lock);
        SocketState& state = g_sockets[fd];
        hOld = state.hTranslator;
        state.hTranslator = nullptr;
        state.hTarget = nullptr;
        state.lEvents = 0;
    }
    FdWatchRemove(fd);
    EndTranslator(hOld);
    if (!bRegister)
        return 0;

    RegisterTranslatorClass();
    HWND hTranslator = CreateWindowExA(0, kTranslatorClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (!hTranslator) {
        WSASetLastError(WSAENOBUFS);
        return -1;
    }
    {
        std::lock_guard lock(g_lock);
        SocketState& state = g_sockets[fd];
        state.hTranslator = hTranslator;
        state.hTarget = hWnd;
        state.uMsg = wMsg;
        state.lEvents = lEvent;
        state.bCloseReported = false;
        state.bReadArmed = (lEvent & (kFdRead | kFdAccept | kFdClose)) != 0;
    }
    DWORD dwWatch = ((lEvent & (kFdRead | kFdAccept | kFdClose)) ? FDW_READ : 0) |
                    ((lEvent & (kFdWrite | kFdConnect)) ? FDW_WRITE : 0);
    if (!FdWatchAdd(fd, dwWatch, hTranslator, kReadyMessage)) {
        WSAAsyncSelect(s, nullptr, 0, 0);
        WSASetLastError(WSAEINVAL);
        return -1;
    }
    return 0;
}

namespace detail {

void NoteConnected(int fd)
{
    std::lock_guard lock(g_lock);
    SocketState& state = g_sockets[fd];
    if (!state.bConnected) {
        state.bConnected = true;
        state.dwConnectTick = GetTickCount();
    }
}

bool ConnectedSeconds(int fd, DWORD* pdwSeconds)
{
    std::lock_guard lock(g_lock);
    auto it = g_sockets.find(fd);
    if (it == g_sockets.end() || !it->second.bConnected)
        return false;
    *pdwSeconds = (GetTickCount() - it->second.dwConnectTick) / 1000;
    return true;
}

void RearmRead(int fd)
{
    {
        std::lock_guard lock(g_lock);
        auto it = g_sockets.find(fd);
        if (it == g_sockets.end() || !it->second.hTranslator || it->second.bCloseReported || it->second.bReadArmed ||
            !(it->second.lEvents & (kFdRead | kFdAccept | kFdClose)))
            return;
        it->second.bReadArmed = true;
    }
    FdWatchArm(fd, FDW_READ);
}

void RearmWrite(int fd)
{
    {
        std::lock_guard lock(g_lock);
        auto it = g_sockets.find(fd);
        if (it == g_sockets.end() || !it->second.hTranslator || it->second.bCloseReported ||
            !(it->second.lEvents & kFdWrite))
            return;
    }
    FdWatchArm(fd, FDW_WRITE);
}

void ForgetSocket(int fd)
{
    HWND hTranslator = nullptr;
    {
        std::lock_guard lock(g_lock);
        auto it = g_sockets.find(fd);
        if (it == g_sockets.end())
            return;
        hTranslator = it->second.hTranslator;
        g_sockets.erase(it);
    }
    if (hTranslator) {
        FdWatchRemove(fd);
        EndTranslator(hTranslator);
    }
}

} // namespace detail

} // namespace winsock
