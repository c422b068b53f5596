#pragma once
// Plain TCP sockets on 127.0.0.1 for the socket tests and benchmarks: a listener on an
// ephemeral port, a blocking connect to it, and a message-only window for socket notices.

#include "platform/sock/Winsock.h"
#include "platform/win/Windows.h"

namespace loopback {

inline SOCKADDR_IN LoopbackAddress(USHORT nPort)
{
    SOCKADDR_IN address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(nPort);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A listening socket on 127.0.0.1 and an ephemeral port; closed with the object.
struct RawListener {
    SOCKET s;
    USHORT nPort;

    explicit RawListener(int nBacklog = SOMAXCONN)
    {
        s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        SOCKADDR_IN address = LoopbackAddress(0);
        bind(s, reinterpret_cast<SOCKADDR*>(&address), sizeof(address));
        listen(s, nBacklog);
        int nLen = sizeof(address);
        getsockname(s, reinterpret_cast<SOCKADDR*>(&address), &nLen);
        nPort = ntohs(address.sin_port);
    }
    ~RawListener() { closesocket(s); }
    RawListener(const RawListener&) = delete;
    RawListener& operator=(const RawListener&) = delete;

    SOCKET Accept() const { return accept(s, nullptr, nullptr); }
};

// A blocking connect to the port on 127.0.0.1; the socket even when the connect failed.
inline SOCKET RawConnect(USHORT nPort)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    SOCKADDR_IN address = LoopbackAddress(nPort);
    connect(s, reinterpret_cast<SOCKADDR*>(&address), sizeof(address));
    return s;
}

// A message-only window of its own class, on the calling thread; null when it cannot be made.
inline HWND CreateMessageWindow(const char* pszClass)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = pszClass;
    RegisterClassA(&wc);
    return CreateWindowExA(0, pszClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

} // namespace loopback
