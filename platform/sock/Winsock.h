#pragma once
// Winsock 1.1 in place: TCP sockets on POSIX sockets, WSAAsyncSelect readiness as window
// messages on the owning thread's loop, name lookup and select.
//
// Every socket is close-on-exec and has TCP_NODELAY set; no send ever raises SIGPIPE.
// A non-blocking connect answers WSAEWOULDBLOCK, and select reports a failed connect in the
// exception set (not as writable), as Winsock does. SO_CONNECT_TIME answers the seconds since
// the connection was made, or 0xFFFFFFFF while the socket is not connected.
//
// The calls live in namespace winsock, with using-declarations at global scope so that code
// reads as it would on Windows. The implementation files define QRW_WINSOCK_IMPL before the
// include, because the POSIX headers they need declare the same names. select, fd_set and
// timeval stay qualified (winsock::select): the C++ library's headers already bring the
// POSIX ones, and their FD_* macros, into every file.

#include "platform/win/Window.h"

namespace winsock {

typedef UINT_PTR SOCKET;

struct in_addr {
    ULONG s_addr; // network byte order
};

struct sockaddr {
    USHORT sa_family;
    char sa_data[14];
};

struct sockaddr_in {
    SHORT sin_family;
    USHORT sin_port; // network byte order
    struct in_addr sin_addr;
    char sin_zero[8];
};
static_assert(sizeof(sockaddr_in) == 16 && sizeof(sockaddr) == 16);

struct hostent {
    char* h_name;
    char** h_aliases;
    SHORT h_addrtype;
    SHORT h_length;
    char** h_addr_list; // null-terminated; each entry h_length bytes
};

struct timeval {
    LONG tv_sec;
    LONG tv_usec;
};

// Winsock's form of the set: a count and the sockets.
constexpr ULONG WS_FD_SETSIZE = 64;
struct fd_set {
    ULONG fd_count;
    SOCKET fd_array[WS_FD_SETSIZE];
};

struct WSADATA {
    WORD wVersion;
    WORD wHighVersion;
    char szDescription[257];
    char szSystemStatus[129];
    USHORT iMaxSockets;
    USHORT iMaxUdpDg;
    char* lpVendorInfo;
};
typedef WSADATA* LPWSADATA;

inline USHORT htons(USHORT v) { return __builtin_bswap16(v); }
inline USHORT ntohs(USHORT v) { return __builtin_bswap16(v); }
inline ULONG htonl(ULONG v) { return __builtin_bswap32(v); }
inline ULONG ntohl(ULONG v) { return __builtin_bswap32(v); }

int WSAStartup(WORD wVersionRequested, LPWSADATA lpWSAData);
int WSACleanup();
int WSAGetLastError();
void WSASetLastError(int iError);

SOCKET socket(int af, int type, int protocol);
int closesocket(SOCKET s);
int bind(SOCKET s, const struct sockaddr* name, int namelen);
int listen(SOCKET s, int backlog);
SOCKET accept(SOCKET s, struct sockaddr* addr, int* addrlen);
int connect(SOCKET s, const struct sockaddr* name, int namelen);
int send(SOCKET s, const char* buf, int len, int flags);
int recv(SOCKET s, char* buf, int len, int flags);
int shutdown(SOCKET s, int how);
int select(int nfds, fd_set* readfds, fd_set* writefds, fd_set* exceptfds, const struct timeval* timeout);
int ioctlsocket(SOCKET s, LONG cmd, ULONG* argp);
int setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen);
int getsockopt(SOCKET s, int level, int optname, char* optval, int* optlen);
int getsockname(SOCKET s, struct sockaddr* name, int* namelen);
int getpeername(SOCKET s, struct sockaddr* name, int* namelen);
ULONG inet_addr(const char* cp);
// The text lives in a per-thread buffer until the thread's next call.
char* inet_ntoa(struct in_addr in);
// IPv4 addresses only. The record lives in per-thread storage until the thread's next call.
struct hostent* gethostbyname(const char* name);

// Readiness of s as message wMsg to hWnd (wParam = s, lParam = WSAMAKESELECTREPLY(event, error))
// on hWnd's thread; must be called on that thread, except to cancel (lEvent 0), which any thread
// may do. Sets the socket non-blocking. FD_READ and FD_WRITE are re-enabled by the next recv, and
// by a send that would block, as in Winsock; FD_CLOSE comes once, after the data before it.
int WSAAsyncSelect(SOCKET s, HWND hWnd, UINT wMsg, LONG lEvent);

// Whether s is in the set.
int __WSAFDIsSet(SOCKET s, fd_set* set);

} // namespace winsock

#ifndef QRW_WINSOCK_IMPL

using winsock::hostent;
using winsock::in_addr;
using winsock::LPWSADATA;
using winsock::sockaddr;
using winsock::sockaddr_in;
using winsock::SOCKET;
using winsock::WSADATA;
typedef sockaddr SOCKADDR;
typedef sockaddr_in SOCKADDR_IN;
typedef sockaddr* LPSOCKADDR;
typedef in_addr IN_ADDR;
typedef hostent HOSTENT;
typedef winsock::timeval TIMEVAL;

using winsock::accept;
using winsock::bind;
using winsock::closesocket;
using winsock::connect;
using winsock::gethostbyname;
using winsock::getpeername;
using winsock::getsockname;
using winsock::getsockopt;
using winsock::htonl;
using winsock::htons;
using winsock::inet_addr;
using winsock::inet_ntoa;
using winsock::ioctlsocket;
using winsock::listen;
using winsock::ntohl;
using winsock::ntohs;
using winsock::recv;
using winsock::send;
using winsock::setsockopt;
using winsock::shutdown;
using winsock::socket;
using winsock::WSAAsyncSelect;
using winsock::WSACleanup;
using winsock::WSAGetLastError;
using winsock::WSASetLastError;
using winsock::WSAStartup;

#define INVALID_SOCKET (static_cast<SOCKET>(~static_cast<SOCKET>(0)))
#define SOCKET_ERROR (-1)

#define AF_INET 2
#define PF_INET AF_INET
#define SOCK_STREAM 1
#define IPPROTO_TCP 6
#define INADDR_ANY 0x00000000u
#define INADDR_LOOPBACK 0x7F000001u
#define INADDR_NONE 0xFFFFFFFFu
#define SOMAXCONN 5

#define SOL_SOCKET 0xFFFF
#define SO_REUSEADDR 0x0004
#define SO_SNDBUF 0x1001
#define SO_RCVBUF 0x1002
#define SO_ERROR 0x1007
#define SO_CONNECT_TIME 0x700C
#define TCP_NODELAY 0x0001

#define MSG_OOB 0x1
#define MSG_PEEK 0x2
#define SD_RECEIVE 0
#define SD_SEND 1
#define SD_BOTH 2

#define FIONREAD 0x4004667F
#define FIONBIO (static_cast<LONG>(0x8004667Eu))

#define FD_READ 0x01
#define FD_WRITE 0x02
#define FD_OOB 0x04
#define FD_ACCEPT 0x08
#define FD_CONNECT 0x10
#define FD_CLOSE 0x20
#define WSAGETSELECTEVENT(lParam) LOWORD(lParam)
#define WSAGETSELECTERROR(lParam) HIWORD(lParam)
#define WSAMAKESELECTREPLY(event, error) MAKELONG(event, error)

#endif // QRW_WINSOCK_IMPL

// Error codes (the same in both modes: nothing in POSIX uses these names).
#define WSABASEERR 10000
#define WSAEINTR 10004
#define WSAEBADF 10009
#define WSAEACCES 10013
#define WSAEFAULT 10014
#define WSAEINVAL 10022
#define WSAEMFILE 10024
#define WSAEWOULDBLOCK 10035
#define WSAEINPROGRESS 10036
#define WSAEALREADY 10037
#define WSAENOTSOCK 10038
#define WSAEMSGSIZE 10040
#define WSAENOPROTOOPT 10042
#define WSAEAFNOSUPPORT 10047
#define WSAEADDRINUSE 10048
#define WSAEADDRNOTAVAIL 10049
#define WSAENETDOWN 10050
#define WSAENETUNREACH 10051
#define WSAECONNABORTED 10053
#define WSAECONNRESET 10054
#define WSAENOBUFS 10055
#define WSAEISCONN 10056
#define WSAENOTCONN 10057
#define WSAESHUTDOWN 10058
#define WSAETIMEDOUT 10060
#define WSAECONNREFUSED 10061
#define WSAEHOSTUNREACH 10065
#define WSANOTINITIALISED 10093
#define WSAHOST_NOT_FOUND 11001
#define WSATRY_AGAIN 11002
#define WSANO_DATA 11004
