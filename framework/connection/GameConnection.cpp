#include "framework/connection/GameConnection.h"

#include "framework/connection/ConnectionHost.h"
#include "framework/connection/WaitCursorScope.h"
#include "net/PacketFlags.h"
#include "platform/win/Profile.h"

#include <cstring>

CGameConnection::CGameConnection(const uint8_t* pKey, int nKeyBits, DWORD dwCipherFlags, DWORD dwCompressFlags)
    : CGameSocket(pKey, nKeyBits, dwCipherFlags, dwCompressFlags)
{
}

CGameConnection::~CGameConnection() { CGameConnection::Close(); }

void CGameConnection::UseCipherKey2() { SelectKey(2, PACKET_CIPHER_AES, 0); }

void CGameConnection::Close()
{
    m_ProxySocket.Close();
    CGameSocket::Close();
}

BOOL CGameConnection::Connect(LPCSTR pszName, LPCSTR pszHost, USHORT nPort, int* pProxyFailed)
{
    WaitCursorScope wait(GetApp());
    CGameSocket::Close();
    BOOL bConnected;
    if (nNeedProxy) {
        if (!m_ProxySocket.ConnectWithTimeout(pszHost, nPort, nProxyType, szProxyHost, static_cast<UINT>(nProxyPort),
                                              szProxyUser, szProxyPwd, PROXY_TIMEOUT_SEC, 1)) {
            if (pProxyFailed)
                *pProxyFailed = 1;
            return FALSE;
        }
        bConnected = Attach(m_ProxySocket.Detach(), nullptr, nOwnerThreadID, FALSE, GetGreetingText(),
                            GetGreetingLength() + 1, FIRST_DATA_WAIT_MS, nullptr, 0, 5);
    } else {
        bConnected = CGameSocket::Connect(pszHost, nPort, CONNECT_TIMEOUT_SEC, nullptr, nOwnerThreadID, FALSE,
                                          GetGreetingText(), GetGreetingLength() + 1, FIRST_DATA_WAIT_MS, 0);
    }
    if (bConnected) {
        m_lastServer = {};
        m_lastServer.nPort = nPort;
        std::strncpy(m_lastServer.szName, pszName ? pszName : "", sizeof(m_lastServer.szName) - 1);
        std::strncpy(m_lastServer.szHost, pszHost ? pszHost : "", sizeof(m_lastServer.szHost) - 1);
    }
    return bConnected;
}

std::string CGameConnection::GetProxyHost() { return szProxyHost; }

void CGameConnection::SetOwnerThread(DWORD dwThreadId) { nOwnerThreadID = dwThreadId; }

void CGameConnection::LoadProxySettings(LPCSTR pszPath)
{
    nNeedProxy = static_cast<int>(GetPrivateProfileIntA("PROXY", "Need", 0, pszPath));
    nProxyPort = static_cast<int>(GetPrivateProfileIntA("PROXY", "Port", 1080, pszPath));
    nProxyType = static_cast<int>(GetPrivateProfileIntA("PROXY", "Sock", PROXYTYPE_SOCKS5, pszPath));
    GetPrivateProfileStringA("PROXY", "Host", "", szProxyHost, sizeof(szProxyHost), pszPath);
    GetPrivateProfileStringA("PROXY", "User", "", szProxyUser, sizeof(szProxyUser), pszPath);
    GetPrivateProfileStringA("PROXY", "pwd", "", szProxyPwd, sizeof(szProxyPwd), pszPath);
}

CConnectionHost* CGameConnection::GetApp() { return m_pHost; }

void CGameConnection::FreeReply(BYTE* pReply) { delete[] pReply; }
