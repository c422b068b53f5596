#pragma once
// A socket that reaches its target directly or through a SOCKS4, SOCKS4A, SOCKS5 or HTTP/1.1
// CONNECT proxy. The negotiation runs in the notifications (OnConnect, OnReceive); while it
// runs, Send and Receive fail with WSAEWOULDBLOCK. Once the tunnel is up the negotiation calls
// OnSend(0) (OnAccept(0) for a bind) and the socket is a plain connection to the target: the
// negotiation never reads a byte that belongs to the tunnel.

#include "platform/sock/AsyncSocket.h"

#include <string>
#include <vector>

enum ProxyType {
    PROXYTYPE_NONE = 0,
    PROXYTYPE_SOCKS4 = 1,
    PROXYTYPE_SOCKS4A = 2,
    PROXYTYPE_SOCKS5 = 3,
    PROXYTYPE_HTTP11 = 4,
};

// The last proxy error (GetProxyError).
enum ProxyError {
    PROXYERROR_NONE = 0,
    PROXYERROR_NOCONN = 1,        // the connection to the proxy failed
    PROXYERROR_REQUESTFAILED = 2, // a send or receive error, a refusal, a malformed reply or request
    PROXYERROR_NOMETHOD = 3,      // SOCKS5: not version 5, or none of the offered methods
    PROXYERROR_BADMETHOD = 4,     // SOCKS5: a method other than none and user/password
    PROXYERROR_AUTHFAILED = 5,    // SOCKS5: user/password refused (or too long to send)
    PROXYERROR_AUTHREQUIRED = 6,  // SOCKS5: user/password asked for, none set
    PROXYERROR_CANTRESOLVE = 7,   // SOCKS4: the target name does not resolve here
};

class CProxySocket : public CAsyncSocket {
public:
    enum Operation { OP_NONE = 0, OP_CONNECT = 1, OP_BIND = 2 };

    CProxySocket() = default;

    //---- Settings ----

    void SetProxyType(int nType);
    void SetProxy(int nType, LPCSTR pszHost, UINT nPort);
    void SetProxyAuth(int nType, LPCSTR pszHost, UINT nPort, LPCSTR pszUser, LPCSTR pszPassword);
    int GetProxyType() const { return m_nProxyType; }
    int GetProxyError() const { return m_nProxyError; }

    //---- Replaced operations of CAsyncSocket ----

    ~CProxySocket() override;
    // Forgets the negotiation, then closes.
    void Close() override;
    // WSAEWOULDBLOCK while a negotiation runs.
    int Receive(void* lpBuf, int nBufLen, int nFlags = 0) override;
    int Send(const void* lpBuf, int nBufLen, int nFlags = 0) override;
    void OnReceive(int nErrorCode) override;
    void OnConnect(int nErrorCode) override;
    // A proxy that closes the connection during the negotiation fails it.
    void OnClose(int nErrorCode) override;

    //---- Connecting and listening ----

    // Non-zero when connected or under way (the proxy's answer follows). With a proxy the host
    // is resolved here first; a name that does not resolve is left to SOCKS4A, SOCKS5 and HTTP
    // proxies, and fails with error 7 for SOCKS4. A name the proxy type cannot carry fails with
    // error 2 and WSAEINVAL.
    virtual BOOL ConnectSockAddr(const SOCKADDR* lpSockAddr, int nSockAddrLen);
    virtual BOOL Connect(LPCSTR pszHost, UINT nPort);
    // With a proxy the tunnel itself becomes rConnectedSocket's connection (with every event),
    // and this object no longer holds it.
    virtual BOOL Accept(CAsyncSocket& rConnectedSocket);
    using CAsyncSocket::Accept;
    // Asks the proxy to listen for a connection from nAddress (network byte order).
    virtual BOOL ListenViaProxy(ULONG nAddress);
    virtual BOOL Listen();
    // After every negotiation failure, once the socket is closed.
    virtual void OnProxyFailed(int nOperation) = 0;
    // The proxy listens at *pAddress:*pPort (network byte order) for a bind.
    virtual void OnProxyBound(ULONG* pAddress, USHORT* pPort) = 0;

private:
    // Starts the connection to the proxy for the target (network byte order); the negotiation
    // follows in OnConnect.
    BOOL ConnectToProxy(int nOperation, ULONG nAddress, USHORT nPort);
    bool CheckTarget(int* pnError) const;
    void ForgetNegotiation();
    void Fail(int nError);
    void TunnelUp();
    bool SendRequest(const void* pData, size_t nLength);
    bool SendRequest(const std::vector<uint8_t>& request) { return SendRequest(request.data(), request.size()); }
    bool SendSocks5Request();
    // Reads towards nWanted bytes of the reply: 1 when they are in, 0 to wait, -1 on an error
    // or the end of the stream.
    int Collect(DWORD nWanted);
    void ReceiveSocks4();
    void ReceiveSocks5();
    // 1 when a whole SOCKS5 connect or bind reply is in, 0 to wait, -1 after a failure.
    int CollectSocks5Reply();
    void ReceiveHttp();

    std::string m_strTargetHost;
    std::vector<uint8_t> m_reply;
    DWORD m_nExpected = 0;
    DWORD m_nReceived = 0;
    std::string m_strHttpReply;
    int m_nStep = 0;
    int m_nOperation = OP_NONE;
    USHORT m_nTargetPort = 0;
    ULONG m_nTargetAddress = 0;
    int m_nProxyError = PROXYERROR_NONE;
    int m_nProxyType = PROXYTYPE_NONE;
    std::string m_strProxyHost;
    UINT m_nProxyPort = 0;
    std::string m_strUser;
    std::string m_strPassword;
    BOOL m_bAuth = FALSE;
};
