#pragma once
// MFC's CAsyncSocket, as far as the proxy socket needs it: a TCP socket whose Winsock
// notifications arrive as virtual calls on the thread that created or attached it.
//
// Each thread that holds such sockets has one hidden notification window; WSAAsyncSelect posts
// the readiness of every socket of the thread to it, and the thread's message loop (GetMessage
// or PeekMessage with DispatchMessage) turns each notice into the On* call of the socket that
// owns the handle. A notice of a socket that was closed or detached is dropped. All calls on one
// object belong to its thread.
//
// A connect reports OnConnect once: with 0 when the connection is up (then OnSend follows, the
// first room to write), with the error code when it failed (no OnClose follows).

#include "platform/sock/Winsock.h"

class CAsyncSocket {
public:
    // Every notification; what Create and Attach select unless told otherwise.
    static constexpr LONG ALL_EVENTS = FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE;

    CAsyncSocket() = default;
    CAsyncSocket(const CAsyncSocket&) = delete;
    CAsyncSocket& operator=(const CAsyncSocket&) = delete;

    //---- Handle ----

    // A new stream socket selected for lEvent, bound first when a port or address is given.
    BOOL Create(UINT nSocketPort = 0, int nSocketType = SOCK_STREAM, LONG lEvent = ALL_EVENTS,
                LPCSTR lpszSocketAddress = nullptr);
    // Takes over hSocket (this object closes it from now on) and selects lEvent.
    BOOL Attach(SOCKET hSocket, LONG lEvent = ALL_EVENTS);
    // Gives the handle back without closing it; its notifications stop. INVALID_SOCKET when none.
    SOCKET Detach();
    // The notifications to receive; 0 stops them.
    BOOL AsyncSelect(LONG lEvent = ALL_EVENTS);
    operator SOCKET() const { return m_hSocket; }
    // The calling thread's last Winsock error.
    static int GetLastError() { return WSAGetLastError(); }

    //---- Connection ----

    // A dotted address or a host name (resolved with gethostbyname). FALSE with WSAEWOULDBLOCK
    // means the connect is under way and OnConnect tells how it ended.
    BOOL Connect(LPCSTR lpszHostAddress, UINT nHostPort);
    BOOL Connect(const SOCKADDR* lpSockAddr, int nSockAddrLen);
    BOOL Listen(int nConnectionBacklog = 5);

    // A dotted address or a host name as an IPv4 address in network byte order; FALSE when the
    // name cannot be resolved.
    static BOOL ResolveHost(LPCSTR lpszHost, ULONG* pAddress);

    //---- Virtual operations, in MFC's slot order ----

    virtual ~CAsyncSocket();
    // The accepted connection goes to rConnectedSocket, selected for this socket's events. The
    // peer's address goes to lpSockAddr unless it is null.
    virtual BOOL Accept(CAsyncSocket& rConnectedSocket, SOCKADDR* lpSockAddr, int* lpSockAddrLen);
    virtual void Close();
    // recv and send: the byte count, or SOCKET_ERROR with the error in GetLastError.
    virtual int Receive(void* lpBuf, int nBufLen, int nFlags = 0);
    virtual int Send(const void* lpBuf, int nBufLen, int nFlags = 0);

    virtual void OnReceive(int nErrorCode);
    virtual void OnSend(int nErrorCode);
    virtual void OnOutOfBandData(int nErrorCode);
    virtual void OnAccept(int nErrorCode);
    virtual void OnConnect(int nErrorCode);
    virtual void OnClose(int nErrorCode);

protected:
    virtual BOOL ConnectHelper(const SOCKADDR* lpSockAddr, int nSockAddrLen);

public:
    SOCKET m_hSocket = INVALID_SOCKET;

private:
    // The thread's notification window: turns each notice into the owning socket's call.
    static LRESULT CALLBACK NotifyWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    void Notify(LONG lEvent, int nErrorCode);
    void NotifyConnected();

    LONG m_lEvents = 0;
    bool m_bConnecting = false; // a connect is under way: its OnConnect is still owed
    bool m_bListening = false;
};
