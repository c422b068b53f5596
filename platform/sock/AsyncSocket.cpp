/*
 * Gives each socket object its network events as calls to its On... methods, through one
 * message-only window per thread. Attach enters the object in the thread's map and AsyncSelect
 * asks the Winsock layer to post notices to that window; NotifyWndProc finds the object by the
 * handle in wParam, and Notify picks the method. Map and window are thread-local, so a socket has
 * to be attached, used and closed on the same thread, and that thread must dispatch messages.
 * m_bConnecting and m_bListening decide how the layer's notices are read and which are asked for.
 */
#include "platform/sock/AsyncSocket.h"

#include "platform/win/Thread.h"

#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace {

constexpr UINT kNotifyMessage = 0x0373; // MFC's WM_SOCKET_NOTIFY
const char kNotifyClass[] = "Qrw Async Socket Notify";

// The calling thread's sockets and their notification window, which lives while the thread
// holds a socket.
struct ThreadSockets {
    HWND hWnd = nullptr;
    // Holds plain pointers and owns no object; Close and Detach take the entry out.
    std::map<SOCKET, CAsyncSocket*> sockets;
};
thread_local ThreadSockets t_thread;

// Compares the pointer without following it, so it may be asked about an object that has already
// been deleted.
bool IsAttached(SOCKET s, const CAsyncSocket* pSocket)
{
    auto it = t_thread.sockets.find(s);
    return it != t_thread.sockets.end() && it->second == pSocket;
}

// Notices of s already queued would reach a later socket that gets the same handle: take them
// out and queue the others again, in their order.
void DropQueuedNotices(SOCKET s)
{
    std::vector<MSG> others;
    MSG msg;
    // The filter takes out only socket notices, so other messages of the thread keep their place.
    // All are collected before the first is posted again; otherwise this loop would keep meeting
    // its own messages.
    while (PeekMessageA(&msg, t_thread.hWnd, kNotifyMessage, kNotifyMessage, PM_REMOVE))
        if (static_cast<SOCKET>(msg.wParam) != s)
            others.push_back(msg);
    for (const MSG& other : others)
        PostMessageA(other.hwnd, other.message, other.wParam, other.lParam);
}

// The entry goes first, so that the test for an empty map sees whether this was the thread's last
// socket.
void RemoveSocket(SOCKET s)
{
    t_thread.sockets.erase(s);
    if (!t_thread.hWnd)
        return;
    if (t_thread.sockets.empty()) {
        DestroyWindow(t_thread.hWnd); // drops whatever is still queued for it
        t_thread.hWnd = nullptr;
    } else {
        DropQueuedNotices(s);
    }
}

} // namespace

LRESULT CALLBACK CAsyncSocket::NotifyWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg != kNotifyMessage)
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    auto it = t_thread.sockets.find(static_cast<SOCKET>(wParam));
    // A notice whose socket is no longer in the map is ignored. The iterator is not used after
    // Notify, because the handler may close the socket and so erase its entry.
    if (it != t_thread.sockets.end())
        it->second->Notify(WSAGETSELECTEVENT(lParam), WSAGETSELECTERROR(lParam));
    return 0;
}

CAsyncSocket::~CAsyncSocket()
{
    if (m_hSocket != INVALID_SOCKET)
        CAsyncSocket::Close();
}

BOOL CAsyncSocket::Create(UINT nSocketPort, int nSocketType, LONG lEvent, LPCSTR lpszSocketAddress)
{
    SOCKET s = socket(AF_INET, nSocketType, 0);
    if (s == INVALID_SOCKET)
        return FALSE;
    // With port 0 and no address the socket stays unbound, and the system picks a local port when
    // it connects or listens.
    if (nSocketPort != 0 || lpszSocketAddress) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<USHORT>(nSocketPort));
        address.sin_addr.s_addr = lpszSocketAddress ? inet_addr(lpszSocketAddress) : htonl(INADDR_ANY);
        if (address.sin_addr.s_addr == htonl(INADDR_NONE) ||
            bind(s, reinterpret_cast<const SOCKADDR*>(&address), sizeof(address)) != 0) {
            // Fetched before closesocket, which could replace the last error. An address that does
            // not parse never reached bind, so it gets WSAEINVAL instead.
            int nError = address.sin_addr.s_addr == htonl(INADDR_NONE) ? WSAEINVAL : WSAGetLastError();
            closesocket(s);
            WSASetLastError(nError);
            return FALSE;
        }
    }
    return Attach(s, lEvent);
}

BOOL CAsyncSocket::Attach(SOCKET hSocket, LONG lEvent)
{
    // An object holds one socket at a time; Close or Detach must come before another Attach.
    if (hSocket == INVALID_SOCKET || m_hSocket != INVALID_SOCKET) {
        WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    m_hSocket = hSocket;
    // Entered before the selection starts, so that the first notice already finds its object.
    t_thread.sockets[hSocket] = this;
    return AsyncSelect(lEvent);
}

SOCKET CAsyncSocket::Detach()
{
    SOCKET s = m_hSocket;
    if (s == INVALID_SOCKET)
        return s;
    // The selection ends before the queue is cleared, so no new notice of s can follow the ones
    // dropped. The socket itself stays open and now belongs to the caller.
    WSAAsyncSelect(s, nullptr, 0, 0);
    RemoveSocket(s);
    m_hSocket = INVALID_SOCKET;
    m_lEvents = 0;
    m_bConnecting = false;
    m_bListening = false;
    return s;
}

BOOL CAsyncSocket::AsyncSelect(LONG lEvent)
{
    if (m_hSocket == INVALID_SOCKET) {
        WSASetLastError(WSAENOTSOCK);
        return FALSE;
    }
    // Created on the thread's first selection, and again after RemoveSocket has destroyed it along
    // with the last socket.
    if (!t_thread.hWnd) {
        static std::once_flag once;
        std::call_once(once, [] {
            WNDCLASSA wc{};
            wc.lpfnWndProc = NotifyWndProc;
            wc.lpszClassName = kNotifyClass;
            RegisterClassA(&wc);
        });
        t_thread.hWnd = CreateWindowExA(0, kNotifyClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        if (!t_thread.hWnd) {
            WSASetLastError(WSAENOBUFS);
            return FALSE;
        }
    }
    // Kept with FD_ACCEPT still in it, so that Listen can pass the same events again once
    // m_bListening is set.
    m_lEvents = lEvent;
    // The layer takes every readiness of a socket selected for FD_ACCEPT as a connection to
    // accept, so only a listening socket is selected for it.
    LONG lSelect = m_bListening ? lEvent : lEvent & ~FD_ACCEPT;
    return WSAAsyncSelect(m_hSocket, t_thread.hWnd, kNotifyMessage, lSelect) == 0;
}

BOOL CAsyncSocket::ResolveHost(LPCSTR lpszHost, ULONG* pAddress)
{
    if (!lpszHost || !*lpszHost)
        return FALSE;
    ULONG nAddress = inet_addr(lpszHost);
    // Not a dotted address, so the name is looked up, which blocks the thread and its message loop
    // until the resolver answers. Only a four-byte IPv4 result is taken.
    if (nAddress == htonl(INADDR_NONE)) {
        const hostent* pHost = gethostbyname(lpszHost);
        if (!pHost || pHost->h_length != sizeof(ULONG) || !pHost->h_addr_list[0])
            return FALSE;
        std::memcpy(&nAddress, pHost->h_addr_list[0], sizeof(nAddress));
    }
    *pAddress = nAddress;
    return TRUE;
}

BOOL CAsyncSocket::Connect(LPCSTR lpszHostAddress, UINT nHostPort)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<USHORT>(nHostPort));
    if (!ResolveHost(lpszHostAddress, &address.sin_addr.s_addr)) {
        WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    return Connect(reinterpret_cast<const SOCKADDR*>(&address), sizeof(address));
}

BOOL CAsyncSocket::Connect(const SOCKADDR* lpSockAddr, int nSockAddrLen)
{
    return ConnectHelper(lpSockAddr, nSockAddrLen);
}

BOOL CAsyncSocket::Listen(int nConnectionBacklog)
{
    if (listen(m_hSocket, nConnectionBacklog) != 0)
        return FALSE;
    m_bListening = true;
    // Selects again, because FD_ACCEPT was masked out while the socket was not yet listening.
    return AsyncSelect(m_lEvents);
}

BOOL CAsyncSocket::Accept(CAsyncSocket& rConnectedSocket, SOCKADDR* lpSockAddr, int* lpSockAddrLen)
{
    SOCKET s = accept(m_hSocket, lpSockAddr, lpSockAddrLen);
    if (s == INVALID_SOCKET)
        return FALSE;
    if (rConnectedSocket.m_hSocket != INVALID_SOCKET) {
        // The connection has already been taken from the queue, so it is closed when
        // rConnectedSocket has no room for it.
        closesocket(s);
        WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    return rConnectedSocket.Attach(s, m_lEvents); // Winsock's accepted socket inherits the selection
}

void CAsyncSocket::Close()
{
    SOCKET s = m_hSocket;
    if (s == INVALID_SOCKET)
        return;
    // The queued notices are dropped while the number still belongs to this socket; after
    // closesocket the system may give it to a new one.
    RemoveSocket(s);
    m_hSocket = INVALID_SOCKET;
    m_lEvents = 0;
    m_bConnecting = false;
    m_bListening = false;
    closesocket(s);
}

int CAsyncSocket::Receive(void* lpBuf, int nBufLen, int nFlags)
{
    return recv(m_hSocket, static_cast<char*>(lpBuf), nBufLen, nFlags);
}

int CAsyncSocket::Send(const void* lpBuf, int nBufLen, int nFlags)
{
    return send(m_hSocket, static_cast<const char*>(lpBuf), nBufLen, nFlags);
}

void CAsyncSocket::OnReceive(int) {}
void CAsyncSocket::OnSend(int) {}
void CAsyncSocket::OnOutOfBandData(int) {}
void CAsyncSocket::OnAccept(int) {}
void CAsyncSocket::OnConnect(int) {}
void CAsyncSocket::OnClose(int) {}

BOOL CAsyncSocket::ConnectHelper(const SOCKADDR* lpSockAddr, int nSockAddrLen)
{
    int nResult = connect(m_hSocket, lpSockAddr, nSockAddrLen);
    // A connect under way returns FALSE with WSAEWOULDBLOCK, which callers must not take for a
    // failure. The outcome arrives later through OnConnect, provided FD_CONNECT was selected.
    if (nResult == 0 || WSAGetLastError() == WSAEWOULDBLOCK)
        m_bConnecting = (m_lEvents & FD_CONNECT) != 0; // even a connect done at once is reported
    return nResult == 0;
}

// The layer reports a finished connect as room to write, a failed one as a close with its error.
void CAsyncSocket::Notify(LONG lEvent, int nErrorCode)
{
    switch (lEvent) {
    case FD_READ:
        OnReceive(nErrorCode);
        break;
    case FD_WRITE:
        // During a connect this notice means that the attempt has finished, afterwards that there
        // is room to send.
        if (m_bConnecting)
            NotifyConnected();
        else
            OnSend(nErrorCode);
        break;
    case FD_OOB:
        OnOutOfBandData(nErrorCode);
        break;
    case FD_ACCEPT:
        OnAccept(nErrorCode);
        break;
    case FD_CLOSE:
        if (m_bConnecting) {
            // Cleared before the call, so that OnConnect may start another attempt without its
            // flag being wiped on return. A close without an error code is passed on as
            // WSAECONNREFUSED, since 0 would tell OnConnect that it succeeded.
            m_bConnecting = false;
            OnConnect(nErrorCode ? nErrorCode : WSAECONNREFUSED);
        } else {
            OnClose(nErrorCode);
        }
        break;
    default:
        break;
    }
}

void CAsyncSocket::NotifyConnected()
{
    sockaddr_in peer{};
    int nLength = sizeof(peer);
    // Room to write is also reported for a failed connect; only a connected socket has a peer
    // name.
    if (getpeername(m_hSocket, reinterpret_cast<SOCKADDR*>(&peer), &nLength) != 0)
        return; // not connected: the close with the connect's error follows
    m_bConnecting = false;
    // OnConnect may close or even delete this object. The handle is therefore kept in a local, and
    // IsAttached has to come before m_lEvents is read.
    SOCKET s = m_hSocket;
    OnConnect(0);
    // The one write notice was used up for OnConnect, so the first OnSend is called from here.
    if (IsAttached(s, this) && (m_lEvents & FD_WRITE))
        OnSend(0);
}
