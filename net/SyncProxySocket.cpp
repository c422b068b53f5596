/*
 * Makes the event-driven proxy connect look like a blocking call with a timeout.
 * ConnectWithTimeout stores the proxy settings, creates the socket, starts the connect and then
 * pumps the calling thread's messages until a notification signals the event or time runs out.
 * Success and failure signal the same event, and a flag tells them apart.
 */
#include "net/SyncProxySocket.h"

#include "platform/win/Clock.h"
#include "platform/win/Thread.h"

// The event is auto-reset, so a satisfied wait also clears it.
CSyncProxySocket::CSyncProxySocket() : m_hConnected(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}

CSyncProxySocket::~CSyncProxySocket()
{
    if (m_hConnected)
        CloseHandle(m_hConnected);
}

void CSyncProxySocket::OnSend(int)
{
    // Winsock's first room to write after the connect, then the negotiation's own call.
    LONG nNeeded = GetProxyType() == PROXYTYPE_NONE ? 1 : 2;
    // Testing for equality signals only once per attempt; later room-to-write notifications on the
    // open tunnel leave the event alone.
    if (++m_nSendCount == nNeeded)
        SetEvent(m_hConnected);
}

void CSyncProxySocket::OnProxyFailed(int)
{
    // The flag is set before the event because the waiter reads it as soon as it wakes.
    m_bFailed = true;
    SetEvent(m_hConnected);
}

void CSyncProxySocket::OnProxyBound(ULONG*, USHORT*) {}

void CSyncProxySocket::OnConnect(int nErrorCode)
{
    CProxySocket::OnConnect(nErrorCode);
    if (nErrorCode)
        OnProxyFailed(OP_CONNECT);
}

BOOL CSyncProxySocket::ConnectWithTimeout(LPCSTR pszHost, UINT nPort, int nProxyType, LPCSTR pszProxyHost,
                                          UINT nProxyPort, LPCSTR pszUser, LPCSTR pszPassword, DWORD nTimeoutSec, DWORD)
{
    switch (nProxyType) {
    case PROXYTYPE_NONE:
        SetProxyType(PROXYTYPE_NONE);
        break;
    case PROXYTYPE_SOCKS4:
    case PROXYTYPE_SOCKS4A:
        SetProxy(nProxyType, pszProxyHost, nProxyPort);
        break;
    case PROXYTYPE_SOCKS5:
    case PROXYTYPE_HTTP11:
        if (pszUser && *pszUser)
            SetProxyAuth(nProxyType, pszProxyHost, nProxyPort, pszUser, pszPassword);
        else
            SetProxy(nProxyType, pszProxyHost, nProxyPort);
        break;
    default:
        return FALSE;
    }
    if (!m_hConnected || !CAsyncSocket::Create(0, SOCK_STREAM, ALL_EVENTS))
        return FALSE;
    // A signal or count left from an earlier attempt would end this wait too early, so all three
    // are cleared before connecting.
    ResetEvent(m_hConnected);
    m_nSendCount = 0;
    m_bFailed = false;
    // A connect refused at once (a name SOCKS4 cannot carry, an unreachable proxy) ends here.
    if (!Connect(pszHost, nPort) && WSAGetLastError() != WSAEWOULDBLOCK) {
        Close();
        return FALSE;
    }
    // The cap of 4294967 seconds gives 4294967000 ms, which still fits in 32 bits and stays below
    // INFINITE.
    constexpr DWORD kMaxSeconds = 0xFFFFFFFEu / 1000;
    if (WaitForTunnel((nTimeoutSec < kMaxSeconds ? nTimeoutSec : kMaxSeconds) * 1000))
        return TRUE;
    Close();
    return FALSE;
}

BOOL CSyncProxySocket::WaitForTunnel(DWORD dwTimeoutMs)
{
    DWORD dwStart = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // Posting the quit message again lets the caller's own message loop see it after
                // this wait gives up.
                PostQuitMessage(static_cast<int>(msg.wParam));
                return FALSE;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        // Unsigned subtraction gives the right elapsed time even when the tick count wraps past
        // zero.
        DWORD dwElapsed = GetTickCount() - dwStart;
        DWORD dwLeft = dwElapsed < dwTimeoutMs ? dwTimeoutMs - dwElapsed : 0;
        DWORD dwWait = MsgWaitForMultipleObjects(1, &m_hConnected, FALSE, dwLeft, QS_ALLINPUT);
        if (dwWait == WAIT_OBJECT_0)
            return !m_bFailed;
        // WAIT_OBJECT_0 + 1 means new messages, so the loop goes round to dispatch them.
        if (dwWait != WAIT_OBJECT_0 + 1 && (dwWait == WAIT_TIMEOUT || dwLeft == 0))
            return FALSE;
    }
}
