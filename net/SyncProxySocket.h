#pragma once
// The proxy socket with a blocking connect: ConnectWithTimeout builds the tunnel on the calling
// thread, pumping its messages so that the negotiation runs while it waits. The tunnel's handle
// then goes to a game connection with Detach and CMsgSocket::Attach.

#include "net/ProxySocket.h"

class CSyncProxySocket : public CProxySocket {
public:
    CSyncProxySocket();
    ~CSyncProxySocket() override;

    // The second call (the first for a direct connection) means the tunnel is up.
    void OnSend(int nErrorCode) override;
    // A failure ends the wait at once.
    void OnProxyFailed(int nOperation) override;
    void OnProxyBound(ULONG* pAddress, USHORT* pPort) override;

    // 1 when the tunnel to host:port is up within nTimeoutSec seconds, counted once for the
    // whole negotiation; else 0, with the socket closed. Proxy types 0 to 4; a user makes
    // SOCKS5 and HTTP authenticate. A WM_QUIT met while waiting closes the socket, returns 0
    // and is posted again for the thread's own loop. The last argument is not used.
    virtual BOOL ConnectWithTimeout(LPCSTR pszHost, UINT nPort, int nProxyType, LPCSTR pszProxyHost, UINT nProxyPort,
                                    LPCSTR pszUser, LPCSTR pszPassword, DWORD nTimeoutSec, DWORD dwUnused);

protected:
    // A connection that fails to start ends the wait.
    void OnConnect(int nErrorCode) override;

private:
    // Waits for the event up to the deadline while the thread's messages are handled.
    BOOL WaitForTunnel(DWORD dwTimeoutMs);

    HANDLE m_hConnected; // auto-reset: the tunnel is up or the negotiation failed
    LONG m_nSendCount = 0;
    bool m_bFailed = false;
};
