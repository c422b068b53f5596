#include "net/ProxySocket.h"

#include "net/ProxyRequests.h"

#include <cstring>

namespace {

// An HTTP reply head longer than this is no proxy's answer.
constexpr size_t kMaxHttpReply = 8192;
const char kHttpPrefix[] = "HTTP/";

sockaddr_in MakeAddress(ULONG nAddress, USHORT nPort)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = nPort;
    address.sin_addr.s_addr = nAddress;
    return address;
}

} // namespace

void CProxySocket::SetProxyType(int nType) { m_nProxyType = nType; }

void CProxySocket::SetProxy(int nType, LPCSTR pszHost, UINT nPort)
{
    m_nProxyType = nType;
    m_strProxyHost = pszHost ? pszHost : "";
    m_nProxyPort = nPort;
    m_bAuth = FALSE;
}

void CProxySocket::SetProxyAuth(int nType, LPCSTR pszHost, UINT nPort, LPCSTR pszUser, LPCSTR pszPassword)
{
    SetProxy(nType, pszHost, nPort);
    m_strUser = pszUser ? pszUser : "";
    m_strPassword = pszPassword ? pszPassword : "";
    m_bAuth = TRUE;
}

CProxySocket::~CProxySocket() { ForgetNegotiation(); }

void CProxySocket::ForgetNegotiation()
{
    m_reply.clear();
    m_nExpected = 0;
    m_nReceived = 0;
    m_strHttpReply.clear();
    m_nStep = 0;
    m_nOperation = OP_NONE;
}

void CProxySocket::Close()
{
    ForgetNegotiation();
    CAsyncSocket::Close();
}

int CProxySocket::Receive(void* lpBuf, int nBufLen, int nFlags)
{
    m_nProxyError = PROXYERROR_NONE;
    if (m_nOperation != OP_NONE) {
        WSASetLastError(WSAEWOULDBLOCK);
        return SOCKET_ERROR;
    }
    return CAsyncSocket::Receive(lpBuf, nBufLen, nFlags);
}

int CProxySocket::Send(const void* lpBuf, int nBufLen, int nFlags)
{
    m_nProxyError = PROXYERROR_NONE;
    if (m_nOperation != OP_NONE) {
        WSASetLastError(WSAEWOULDBLOCK);
        return SOCKET_ERROR;
    }
    return CAsyncSocket::Send(lpBuf, nBufLen, nFlags);
}

//---- Connecting and listening ----

// Whether the target can go into the proxy's request: for HTTP only host-name characters, so
// that nothing is injected into the request (a name that resolved here is written as given);
// for SOCKS a name within what a length byte carries, when the proxy is to resolve it.
bool CProxySocket::CheckTarget(int* pnError) const
{
    *pnError = PROXYERROR_REQUESTFAILED;
    if (m_bAuth && m_nProxyType == PROXYTYPE_SOCKS5) {
        std::vector<uint8_t> auth;
        if (!BuildSocks5Auth(m_strUser, m_strPassword, auth)) {
            *pnError = PROXYERROR_AUTHFAILED;
            return false;
        }
    }
    if (m_nProxyType == PROXYTYPE_HTTP11)
        return m_strTargetHost.empty() ? m_nTargetAddress != 0 : IsValidHttpHost(m_strTargetHost);
    return m_nTargetAddress != 0 || (!m_strTargetHost.empty() && m_strTargetHost.size() <= SOCKS_MAX_FIELD);
}

BOOL CProxySocket::ConnectToProxy(int nOperation, ULONG nAddress, USHORT nPort)
{
    m_nTargetAddress = nAddress;
    m_nTargetPort = nPort;
    int nError;
    if (!CheckTarget(&nError)) {
        m_nProxyError = nError;
        WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    ULONG nProxyAddress;
    if (!ResolveHost(m_strProxyHost.c_str(), &nProxyAddress)) {
        m_nProxyError = PROXYERROR_NOCONN;
        WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    sockaddr_in proxy = MakeAddress(nProxyAddress, htons(static_cast<USHORT>(m_nProxyPort)));
    if (!CAsyncSocket::Connect(reinterpret_cast<const SOCKADDR*>(&proxy), sizeof(proxy)) &&
        WSAGetLastError() != WSAEWOULDBLOCK) {
        m_nProxyError = PROXYERROR_NOCONN;
        return FALSE;
    }
    m_nStep = 0;
    m_nOperation = nOperation;
    return TRUE;
}

BOOL CProxySocket::ConnectSockAddr(const SOCKADDR* lpSockAddr, int nSockAddrLen)
{
    m_nProxyError = PROXYERROR_NONE;
    if (m_nProxyType == PROXYTYPE_NONE)
        return CAsyncSocket::Connect(lpSockAddr, nSockAddrLen);
    if (!lpSockAddr || nSockAddrLen < static_cast<int>(sizeof(sockaddr_in))) {
        WSASetLastError(WSAEFAULT);
        return FALSE;
    }
    sockaddr_in target;
    std::memcpy(&target, lpSockAddr, sizeof(target));
    m_strTargetHost.clear();
    return ConnectToProxy(OP_CONNECT, target.sin_addr.s_addr, target.sin_port);
}

BOOL CProxySocket::Connect(LPCSTR pszHost, UINT nPort)
{
    m_nProxyError = PROXYERROR_NONE;
    if (m_nProxyType == PROXYTYPE_NONE)
        return CAsyncSocket::Connect(pszHost, nPort);
    m_strTargetHost = pszHost ? pszHost : "";
    ULONG nAddress;
    if (!ResolveHost(m_strTargetHost.c_str(), &nAddress)) {
        if (m_nProxyType == PROXYTYPE_SOCKS4) {
            m_nProxyError = PROXYERROR_CANTRESOLVE;
            WSASetLastError(WSAEINVAL);
            return FALSE;
        }
        nAddress = 0; // the proxy resolves the name
    }
    return ConnectToProxy(OP_CONNECT, nAddress, htons(static_cast<USHORT>(nPort)));
}

BOOL CProxySocket::Accept(CAsyncSocket& rConnectedSocket)
{
    if (m_nProxyType == PROXYTYPE_NONE)
        return CAsyncSocket::Accept(rConnectedSocket, nullptr, nullptr);
    return rConnectedSocket.Attach(Detach(), ALL_EVENTS);
}

BOOL CProxySocket::ListenViaProxy(ULONG nAddress)
{
    m_nProxyError = PROXYERROR_NONE;
    m_strTargetHost.clear();
    return ConnectToProxy(OP_BIND, nAddress, 0);
}

BOOL CProxySocket::Listen()
{
    m_nProxyError = PROXYERROR_NONE;
    return CAsyncSocket::Listen(5);
}

//---- The negotiation ----

void CProxySocket::Fail(int nError)
{
    int nOperation = m_nOperation;
    m_nProxyError = nError;
    Close();
    OnProxyFailed(nOperation);
}

void CProxySocket::TunnelUp()
{
    int nOperation = m_nOperation;
    ForgetNegotiation();
    if (nOperation == OP_BIND)
        OnAccept(0);
    else
        OnSend(0);
}

bool CProxySocket::SendRequest(const void* pData, size_t nLength)
{
    return CAsyncSocket::Send(pData, static_cast<int>(nLength)) == static_cast<int>(nLength);
}

bool CProxySocket::SendSocks5Request()
{
    std::vector<uint8_t> request;
    BYTE bCommand = m_nOperation == OP_BIND ? 2 : 1;
    return BuildSocks5Request(bCommand, m_nTargetPort, m_nTargetAddress, m_strTargetHost, request) &&
           SendRequest(request);
}

void CProxySocket::OnConnect(int nErrorCode)
{
    m_nProxyError = PROXYERROR_NONE;
    CAsyncSocket::OnConnect(nErrorCode);
    if (nErrorCode) {
        if (m_nOperation != OP_NONE)
            m_nProxyError = PROXYERROR_NOCONN;
        m_nOperation = OP_NONE;
        return;
    }
    if (m_nOperation == OP_NONE || m_nStep != 0)
        return;
    m_reply.clear();
    m_nReceived = 0;
    m_strHttpReply.clear();
    BYTE bCommand = m_nOperation == OP_BIND ? 2 : 1;
    bool bSent = true;
    switch (m_nProxyType) {
    case PROXYTYPE_SOCKS4:
    case PROXYTYPE_SOCKS4A:
        bSent = SendRequest(BuildSocks4Request(bCommand, m_nTargetPort, m_nTargetAddress, m_strTargetHost));
        break;
    case PROXYTYPE_SOCKS5:
        bSent = SendRequest(BuildSocks5Greeting(m_bAuth));
        break;
    case PROXYTYPE_HTTP11: {
        std::string strHost = m_strTargetHost;
        if (strHost.empty()) {
            in_addr address{m_nTargetAddress};
            strHost = inet_ntoa(address);
        }
        std::string strRequest = BuildHttpConnect(strHost, ntohs(m_nTargetPort), m_bAuth, m_strUser, m_strPassword);
        bSent = SendRequest(strRequest.data(), strRequest.size());
        break;
    }
    default:
        break;
    }
    if (!bSent) {
        Fail(PROXYERROR_REQUESTFAILED);
        return;
    }
    m_nStep = 1;
}

void CProxySocket::OnClose(int nErrorCode)
{
    if (m_nOperation != OP_NONE) {
        Fail(PROXYERROR_REQUESTFAILED);
        return;
    }
    CAsyncSocket::OnClose(nErrorCode);
}

void CProxySocket::OnReceive(int nErrorCode)
{
    CAsyncSocket::OnReceive(nErrorCode);
    if (m_nOperation == OP_NONE)
        return;
    if (m_nStep == 0) {
        Fail(PROXYERROR_REQUESTFAILED);
        return;
    }
    switch (m_nProxyType) {
    case PROXYTYPE_SOCKS4:
    case PROXYTYPE_SOCKS4A:
        ReceiveSocks4();
        break;
    case PROXYTYPE_SOCKS5:
        ReceiveSocks5();
        break;
    case PROXYTYPE_HTTP11:
        ReceiveHttp();
        break;
    default:
        break;
    }
}

int CProxySocket::Collect(DWORD nWanted)
{
    if (m_reply.size() < nWanted)
        m_reply.resize(nWanted);
    while (m_nReceived < nWanted) {
        int n = CAsyncSocket::Receive(m_reply.data() + m_nReceived, static_cast<int>(nWanted - m_nReceived));
        if (n == SOCKET_ERROR)
            return WSAGetLastError() == WSAEWOULDBLOCK ? 0 : -1;
        if (n == 0)
            return -1;
        m_nReceived += static_cast<DWORD>(n);
    }
    return 1;
}

void CProxySocket::ReceiveSocks4()
{
    int nCollected = Collect(sizeof(Socks4Record));
    if (nCollected <= 0) {
        if (nCollected < 0)
            Fail(PROXYERROR_REQUESTFAILED);
        return;
    }
    Socks4Record reply;
    std::memcpy(&reply, m_reply.data(), sizeof(reply));
    m_nReceived = 0;
    if (reply.bVersion != 0 || reply.bCode != SOCKS4_GRANTED) {
        Fail(PROXYERROR_REQUESTFAILED);
        return;
    }
    if (m_nOperation == OP_CONNECT || m_nStep == 2) {
        TunnelUp();
        return;
    }
    if (reply.nAddress == 0) {
        sockaddr_in proxy{};
        int nLength = sizeof(proxy);
        if (getpeername(m_hSocket, reinterpret_cast<SOCKADDR*>(&proxy), &nLength) != 0) {
            Fail(PROXYERROR_REQUESTFAILED);
            return;
        }
        reply.nAddress = proxy.sin_addr.s_addr;
    }
    m_nStep = 2;
    OnProxyBound(&reply.nAddress, &reply.nPort);
}

int CProxySocket::CollectSocks5Reply()
{
    if (m_nReceived < SOCKS5_REPLY_HEAD) {
        int nCollected = Collect(SOCKS5_REPLY_HEAD);
        if (nCollected <= 0)
            return nCollected;
        if (m_reply[0] != SOCKS5_VERSION || m_reply[1] != 0)
            return -1;
        m_nExpected = Socks5ReplyLength(m_reply.data());
        if (m_nExpected == 0)
            return -1;
    }
    return Collect(m_nExpected);
}

void CProxySocket::ReceiveSocks5()
{
    if (m_nStep == 1 || m_nStep == 2) {
        int nCollected = Collect(2);
        if (nCollected <= 0) {
            if (nCollected < 0)
                Fail(m_nStep == 1 ? PROXYERROR_REQUESTFAILED : PROXYERROR_AUTHFAILED);
            return;
        }
        m_nReceived = 0;
        if (m_nStep == 2) {
            if (m_reply[1] != 0)
                Fail(PROXYERROR_AUTHFAILED);
            else if (!SendSocks5Request())
                Fail(PROXYERROR_REQUESTFAILED);
            else
                m_nStep = 3;
            return;
        }
        BYTE bMethod = m_reply[1];
        if (m_reply[0] != SOCKS5_VERSION || bMethod == SOCKS5_NO_METHOD) {
            Fail(PROXYERROR_NOMETHOD);
        } else if (bMethod == SOCKS5_METHOD_NONE) {
            if (SendSocks5Request())
                m_nStep = 3;
            else
                Fail(PROXYERROR_REQUESTFAILED);
        } else if (bMethod == SOCKS5_METHOD_USER && m_bAuth) {
            std::vector<uint8_t> auth;
            if (BuildSocks5Auth(m_strUser, m_strPassword, auth) && SendRequest(auth))
                m_nStep = 2;
            else
                Fail(PROXYERROR_REQUESTFAILED);
        } else if (bMethod == SOCKS5_METHOD_USER) {
            Fail(PROXYERROR_AUTHREQUIRED);
        } else {
            Fail(PROXYERROR_BADMETHOD);
        }
        return;
    }

    int nCollected = CollectSocks5Reply();
    if (nCollected <= 0) {
        if (nCollected < 0)
            Fail(PROXYERROR_REQUESTFAILED);
        return;
    }
    m_nReceived = 0;
    if (m_nOperation == OP_CONNECT || m_nStep == 4) {
        TunnelUp();
        return;
    }
    // Our sockets are IPv4: a bind must report an IPv4 address.
    if (m_reply[3] != SOCKS5_ATYP_IPV4) {
        Fail(PROXYERROR_REQUESTFAILED);
        return;
    }
    ULONG nAddress;
    USHORT nPort;
    std::memcpy(&nAddress, &m_reply[4], sizeof(nAddress));
    std::memcpy(&nPort, &m_reply[8], sizeof(nPort));
    m_nStep = 4;
    OnProxyBound(&nAddress, &nPort);
}

void CProxySocket::ReceiveHttp()
{
    const size_t nPrefix = sizeof(kHttpPrefix) - 1;
    for (;;) {
        char c;
        int n = CAsyncSocket::Receive(&c, 1);
        if (n == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK)
            return;
        if (n != 1 || m_strHttpReply.size() >= kMaxHttpReply) {
            Fail(PROXYERROR_REQUESTFAILED);
            return;
        }
        m_strHttpReply += c;
        size_t nSize = m_strHttpReply.size();
        if (nSize <= nPrefix && m_strHttpReply.compare(0, nSize, kHttpPrefix, nSize) != 0) {
            Fail(PROXYERROR_REQUESTFAILED);
            return;
        }
        if (c != '\n')
            continue;
        size_t nLineEnd = m_strHttpReply.find("\r\n");
        if (nLineEnd != std::string::npos && nLineEnd + 2 == nSize) {
            // The status line just ended: it must say 2xx.
            size_t nBlank = m_strHttpReply.find(' ');
            if (nBlank == std::string::npos || nBlank + 1 >= nLineEnd || m_strHttpReply[nBlank + 1] != '2') {
                Fail(PROXYERROR_REQUESTFAILED);
                return;
            }
        }
        if (nSize >= 4 && m_strHttpReply.compare(nSize - 4, 4, "\r\n\r\n") == 0) {
            TunnelUp();
            return;
        }
    }
}
