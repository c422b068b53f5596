// The proxy negotiation over arbitrary replies from a peer: the first byte picks SOCKS4,
// SOCKS4A, SOCKS5 or HTTP CONNECT, with or without credentials, to connect or to bind; the
// rest is what the proxy answers, followed by the end of its stream. The negotiation must
// end (tunnel up or failed) without a fault, and never wait once the peer has gone.

#include "net/ProxySocket.h"
#include "platform/win/Clock.h"
#include "platform/win/Windows.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr DWORD kEndWithinMs = 5000;

class NegotiatingSocket : public CProxySocket {
public:
    void OnProxyFailed(int) override { failed = true; }
    void OnProxyBound(ULONG*, USHORT*) override { ++bound; }
    bool failed = false;
    int bound = 0;
};

SOCKET Listener(USHORT* port)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof(address);
    if (s == INVALID_SOCKET || bind(s, reinterpret_cast<SOCKADDR*>(&address), sizeof(address)) != 0 ||
        listen(s, SOMAXCONN) != 0 || getsockname(s, reinterpret_cast<SOCKADDR*>(&address), &length) != 0)
        std::abort();
    *port = ntohs(address.sin_port);
    return s;
}

// Over once the negotiation failed, or the socket reads as a plain connection: while the
// negotiation runs, Receive always says WSAEWOULDBLOCK.
bool Ended(NegotiatingSocket& socket)
{
    if (socket.failed)
        return true;
    char byte;
    return socket.Receive(&byte, 1) != SOCKET_ERROR || WSAGetLastError() != WSAEWOULDBLOCK;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static USHORT port = 0;
    static SOCKET listener = Listener(&port);
    if (size < 1)
        return 0;
    static const int kTypes[] = {PROXYTYPE_SOCKS4, PROXYTYPE_SOCKS4A, PROXYTYPE_SOCKS5, PROXYTYPE_HTTP11};
    const int type = kTypes[data[0] & 3];
    const bool auth = data[0] & 4, bindRequest = data[0] & 8;

    NegotiatingSocket client;
    if (!client.Create())
        std::abort();
    if (auth)
        client.SetProxyAuth(type, "127.0.0.1", port, "user", "secret");
    else
        client.SetProxy(type, "127.0.0.1", port);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = htonl(0x0A010203);
    target.sin_port = htons(80);
    const BOOL started = bindRequest ? client.ListenViaProxy(htonl(INADDR_LOOPBACK))
                                     : client.ConnectSockAddr(reinterpret_cast<SOCKADDR*>(&target), sizeof(target));
    if (!started && WSAGetLastError() != WSAEWOULDBLOCK)
        return 0;
    SOCKET peer = accept(listener, nullptr, nullptr);
    if (peer == INVALID_SOCKET)
        std::abort();
    // The whole reply, then the end of the stream: the peer speaks first to close, so it
    // and not the client keeps the connection's last state.
    for (size_t sent = 1; sent < size;) {
        const int n = send(peer, reinterpret_cast<const char*>(data + sent), static_cast<int>(size - sent), 0);
        if (n <= 0)
            break;
        sent += static_cast<size_t>(n);
    }
    shutdown(peer, SD_SEND);

    const DWORD start = GetTickCount();
    while (!Ended(client)) {
        if (GetTickCount() - start > kEndWithinMs)
            std::abort(); // the peer has gone, yet the negotiation still waits
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT); // socket readiness is seen by the next peek
    }
    client.Close();
    closesocket(peer);
    return 0;
}
