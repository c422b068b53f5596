#include "net/ProxyRequests.h"

#include "platform/sock/Winsock.h"

namespace {

void Append(std::vector<uint8_t>& out, const void* pData, size_t nLength)
{
    const auto* p = static_cast<const uint8_t*>(pData);
    out.insert(out.end(), p, p + nLength);
}

void AppendField(std::vector<uint8_t>& out, const std::string& strField)
{
    out.push_back(static_cast<uint8_t>(strField.size()));
    Append(out, strField.data(), strField.size());
}

bool IsFieldSized(const std::string& strField) { return !strField.empty() && strField.size() <= SOCKS_MAX_FIELD; }

std::string EncodeBase64(const std::string& strBytes)
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string strText;
    strText.reserve((strBytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < strBytes.size(); i += 3) {
        size_t nTake = strBytes.size() - i < 3 ? strBytes.size() - i : 3;
        uint32_t nGroup = 0;
        for (size_t j = 0; j < 3; ++j)
            nGroup = (nGroup << 8) | (j < nTake ? static_cast<uint8_t>(strBytes[i + j]) : 0);
        for (size_t j = 0; j < 4; ++j)
            strText += j <= nTake ? kAlphabet[(nGroup >> (18 - 6 * j)) & 0x3F] : '=';
    }
    return strText;
}

} // namespace

std::vector<uint8_t> BuildSocks4Request(BYTE bCommand, USHORT nPort, ULONG nAddress, const std::string& strHost)
{
    Socks4Record head{4, bCommand, nPort, nAddress ? nAddress : htonl(1)};
    const auto* pHead = reinterpret_cast<const uint8_t*>(&head);
    std::vector<uint8_t> request(pHead, pHead + sizeof(head));
    request.push_back(0); // empty user id
    if (nAddress == 0)
        Append(request, strHost.c_str(), strHost.size() + 1);
    return request;
}

std::vector<uint8_t> BuildSocks5Greeting(bool bAuth)
{
    if (bAuth)
        return {SOCKS5_VERSION, 2, SOCKS5_METHOD_USER, SOCKS5_METHOD_NONE};
    return {SOCKS5_VERSION, 1, SOCKS5_METHOD_NONE};
}

bool BuildSocks5Auth(const std::string& strUser, const std::string& strPassword, std::vector<uint8_t>& request)
{
    if (!IsFieldSized(strUser) || !IsFieldSized(strPassword))
        return false;
    request = {1};
    AppendField(request, strUser);
    AppendField(request, strPassword);
    return true;
}

bool BuildSocks5Request(BYTE bCommand, USHORT nPort, ULONG nAddress, const std::string& strHost,
                        std::vector<uint8_t>& request)
{
    request = {SOCKS5_VERSION, bCommand, 0};
    if (nAddress) {
        request.push_back(SOCKS5_ATYP_IPV4);
        Append(request, &nAddress, sizeof(nAddress));
    } else {
        if (!IsFieldSized(strHost))
            return false;
        request.push_back(SOCKS5_ATYP_NAME);
        AppendField(request, strHost);
    }
    Append(request, &nPort, sizeof(nPort));
    return true;
}

DWORD Socks5ReplyLength(const uint8_t* pHead)
{
    constexpr DWORD kFixed = 4 + 2; // head and port around the address
    switch (pHead[3]) {
    case SOCKS5_ATYP_IPV4:
        return kFixed + 4;
    case SOCKS5_ATYP_NAME:
        return kFixed + 1 + pHead[4];
    case SOCKS5_ATYP_IPV6:
        return kFixed + 16;
    default:
        return 0;
    }
}

bool IsValidHttpHost(const std::string& strHost)
{
    if (strHost.empty() || strHost.size() > SOCKS_MAX_FIELD)
        return false;
    for (char c : strHost) {
        bool bAllowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '.' || c == '_';
        if (!bAllowed)
            return false;
    }
    return true;
}

std::string EncodeBasicCredentials(const std::string& strUser, const std::string& strPassword)
{
    return EncodeBase64(strUser + ":" + strPassword);
}

std::string BuildHttpConnect(const std::string& strHost, USHORT nPort, bool bAuth, const std::string& strUser,
                             const std::string& strPassword)
{
    std::string strTarget = strHost + ":" + std::to_string(nPort);
    std::string strRequest = "CONNECT " + strTarget + " HTTP/1.1\r\nHost: " + strTarget + "\r\n";
    if (bAuth)
        strRequest += "Proxy-Authorization: Basic " + EncodeBasicCredentials(strUser, strPassword) + "\r\n";
    return strRequest + "\r\n";
}
