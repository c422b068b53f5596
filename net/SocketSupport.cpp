/*
 * Turns a host into an IPv4 address, and reads how long a socket has been connected, which doubles
 * as the test for being connected.
 */
#include "net/SocketSupport.h"

#include "net/Support.h"

#include <cstring>

namespace {
constexpr size_t kMaxHostName = 128;
}

bool ResolveAddress(const char* pszHost, USHORT nPort, SOCKADDR_IN* pAddress)
{
    std::memset(pAddress, 0, sizeof(*pAddress));
    pAddress->sin_family = AF_INET;
    pAddress->sin_port = htons(nPort);
    if (!pszHost || !*pszHost)
        return true; // address 0
    if (std::strlen(pszHost) >= kMaxHostName) {
        WSASetLastError(WSAEINVAL);
        return false;
    }
    ULONG address = inet_addr(pszHost);
    // INADDR_NONE means the text did not parse as a dotted address, so it goes on to the name
    // lookup.
    if (address != INADDR_NONE) {
        pAddress->sin_addr.s_addr = address;
        return true;
    }
    HOSTENT* pHost = gethostbyname(pszHost);
    // The length check keeps the copy below to exactly the four bytes of an IPv4 address.
    if (!pHost || !pHost->h_addr_list[0] || pHost->h_length != sizeof(ULONG)) {
        WSASetLastError(WSAEINVAL);
        return false;
    }
    std::memcpy(&pAddress->sin_addr.s_addr, pHost->h_addr_list[0], sizeof(ULONG));
    return true;
}

int GetConnectTime(SOCKET s)
{
    if (s == INVALID_SOCKET || s == 0)
        return -1;
    uint32_t dwVersion = 0;
    if (!GetOsVersionFlags(&dwVersion) || dwVersion < OS_VERSION_NT_FAMILY)
        return 1;
    DWORD dwSeconds = 0;
    int nLength = sizeof(dwSeconds);
    if (getsockopt(s, SOL_SOCKET, SO_CONNECT_TIME, reinterpret_cast<char*>(&dwSeconds), &nLength) != 0)
        return -1;
    // Winsock reports 0xFFFFFFFF seconds for a socket that is not connected.
    return dwSeconds == 0xFFFFFFFF ? -1 : static_cast<int>(dwSeconds);
}

bool IsSocketConnected(SOCKET s) { return GetConnectTime(s) != -1; }
