/*
 * Carries out the Winsock calls on POSIX TCP sockets. A SOCKET here is the file descriptor's own
 * number, so a call checks its arguments, turns Winsock's addresses, flags and option numbers into
 * the POSIX ones and passes them on. Errors from errno are translated into Winsock codes and kept
 * per thread for WSAGetLastError. accept, connect, send, recv and closesocket also report to the
 * per-socket state behind detail, which serves the readiness notices and the connect time. select
 * is built on poll, through the wait of the calling thread.
 */
#define QRW_WINSOCK_IMPL
#include "platform/sock/Winsock.h"

#include "platform/sock/internal/SocketState.h"
#include "platform/win/internal/ThreadState.h"
#include "platform/win/internal/TickSource.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace winsock {

namespace {

// Winsock's values of the constants that the POSIX headers also define.
constexpr int kWsAfInet = 2;
constexpr int kWsSockStream = 1;
constexpr int kWsIpprotoTcp = 6;
// The numbers really differ from the platform's here, so levels and options have to be mapped and
// never passed through. They must equal the macros in Winsock.h, which QRW_WINSOCK_IMPL hides from
// this file.
constexpr int kWsSolSocket = 0xFFFF;
constexpr int kWsSoReuseAddr = 0x0004;
constexpr int kWsSoSndBuf = 0x1001;
constexpr int kWsSoRcvBuf = 0x1002;
constexpr int kWsSoError = 0x1007;
constexpr int kWsSoConnectTime = 0x700C;
constexpr int kWsTcpNoDelay = 0x0001;
constexpr int kWsMsgOob = 0x1;
constexpr int kWsMsgPeek = 0x2;
// Cast the same way as FIONBIO in the header, so that the comparison in ioctlsocket matches what
// callers pass.
constexpr LONG kWsFionbio = static_cast<LONG>(0x8004667Eu);
constexpr LONG kWsFionread = 0x4004667F;
constexpr SOCKET kInvalidSocket = ~static_cast<SOCKET>(0);

// Set by failures and by WSASetLastError. A successful call does not clear it, so it means
// something only right after a call that reported failure.
thread_local int t_nLastError = 0;

// Values above INT32_MAX, INVALID_SOCKET among them, become -1. The POSIX calls refuse that with
// EBADF, which WsaErrorFromErrno turns into WSAENOTSOCK, so many callers need no check of their
// own.
int Fd(SOCKET s) { return s > static_cast<SOCKET>(INT32_MAX) ? -1 : static_cast<int>(s); }

// The -1 is also SOCKET_ERROR, so int calls can return the result directly. Calls that return a
// SOCKET or a pointer use it only to record the error.
int Fail(int nError)
{
    t_nLastError = nError;
    return -1;
}

// The result is ignored: if the option cannot be set, the socket still works, only with small
// writes possibly delayed.
void SetNoDelay(int fd)
{
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
}

} // namespace

// There is no library state to set up, so this only fills in the description, and WSACleanup has
// nothing to undo. An error is the return value itself and is not stored for WSAGetLastError.
int WSAStartup(WORD wVersionRequested, LPWSADATA lpWSAData)
{
    if (!lpWSAData)
        return WSAEFAULT;
    // Also leaves iMaxUdpDg at 0 and lpVendorInfo null, which are not set below.
    std::memset(lpWSAData, 0, sizeof(*lpWSAData));
    lpWSAData->wVersion = wVersionRequested;
    lpWSAData->wHighVersion = MAKEWORD(2, 2);
    std::strcpy(lpWSAData->szDescription, "POSIX sockets");
    std::strcpy(lpWSAData->szSystemStatus, "Running");
    lpWSAData->iMaxSockets = 0xFFFF;
    return 0;
}

int WSACleanup() { return 0; }

int WSAGetLastError() { return t_nLastError; }

void WSASetLastError(int iError) { t_nLastError = iError; }

// Only IPv4 TCP is offered; protocol may be 0 or 6. The new socket is blocking until ioctlsocket
// or WSAAsyncSelect changes that.
SOCKET socket(int af, int type, int protocol)
{
    if (af != kWsAfInet || type != kWsSockStream || (protocol != 0 && protocol != kWsIpprotoTcp)) {
        Fail(WSAEAFNOSUPPORT);
        return kInvalidSocket;
    }
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0) {
        detail::FailFromErrno();
        return kInvalidSocket;
    }
    SetNoDelay(fd);
    return static_cast<SOCKET>(fd);
}

int closesocket(SOCKET s)
{
    int fd = Fd(s);
    if (fd < 0)
        return Fail(WSAENOTSOCK);
    // Must come before the close: once the descriptor is closed, another thread can be given the
    // same number, and the state dropped here would then be that of the new socket.
    detail::ForgetSocket(fd);
    return ::close(fd) == 0 ? 0 : detail::FailFromErrno();
}

namespace {

// The POSIX form of a Winsock IPv4 address; false when it is missing or too short.
bool FromWinsockAddress(const struct sockaddr* name, int namelen, struct ::sockaddr_in& address)
{
    // Only the length is checked. The caller's sin_family is not looked at, and the result is
    // AF_INET in any case.
    if (!name || namelen < static_cast<int>(sizeof(sockaddr_in)))
        return false;
    const auto* in = reinterpret_cast<const sockaddr_in*>(name);
    address = {};
    address.sin_family = AF_INET;
    // Port and address are in network byte order on both sides, so they are copied without
    // swapping.
    address.sin_port = in->sin_port;
    address.sin_addr.s_addr = in->sin_addr.s_addr;
    return true;
}

// Does nothing when the buffer is missing or too short. accept relies on this: its caller may pass
// null for the address and still get the connection.
void ToWinsockAddress(const struct ::sockaddr_in& from, struct sockaddr* to, int* len)
{
    if (!to || !len || *len < static_cast<int>(sizeof(sockaddr_in)))
        return;
    auto* out = reinterpret_cast<sockaddr_in*>(to);
    std::memset(out, 0, sizeof(*out));
    out->sin_family = kWsAfInet;
    out->sin_port = from.sin_port;
    out->sin_addr.s_addr = from.sin_addr.s_addr;
    *len = sizeof(sockaddr_in);
}

using AddressQuery = int (*)(int, struct ::sockaddr*, socklen_t*);

// getsockname and getpeername: the socket's address of the given end, in Winsock's form.
int QueryAddress(AddressQuery query, SOCKET s, struct sockaddr* name, int* namelen)
{
    struct ::sockaddr_in address {};
    socklen_t len = sizeof(address);
    // Checked before the query, because ToWinsockAddress would skip a short buffer silently and
    // the call would seem to have succeeded.
    if (!name || !namelen || *namelen < static_cast<int>(sizeof(sockaddr_in)))
        return Fail(WSAEFAULT);
    if (query(Fd(s), reinterpret_cast<struct ::sockaddr*>(&address), &len) != 0)
        return detail::FailFromErrno();
    ToWinsockAddress(address, name, namelen);
    return 0;
}

} // namespace

int bind(SOCKET s, const struct sockaddr* name, int namelen)
{
    struct ::sockaddr_in address;
    if (!FromWinsockAddress(name, namelen, address))
        return Fail(WSAEFAULT);
    if (::bind(Fd(s), reinterpret_cast<struct ::sockaddr*>(&address), sizeof(address)) != 0)
        return detail::FailFromErrno();
    return 0;
}

int listen(SOCKET s, int backlog) { return ::listen(Fd(s), backlog) == 0 ? 0 : detail::FailFromErrno(); }

SOCKET accept(SOCKET s, struct sockaddr* addr, int* addrlen)
{
    struct ::sockaddr_in peer {};
    socklen_t len = sizeof(peer);
    int fd = ::accept4(Fd(s), reinterpret_cast<struct ::sockaddr*>(&peer), &len, SOCK_CLOEXEC);
    // Kept because RearmRead runs before the result is examined and may change errno.
    int error = errno;
    detail::RearmRead(Fd(s)); // FD_ACCEPT comes again, as after accept in Winsock
    if (fd < 0) {
        errno = error;
        detail::FailFromErrno();
        return kInvalidSocket;
    }
    SetNoDelay(fd);
    // Starts the count that SO_CONNECT_TIME answers for an accepted connection.
    detail::NoteConnected(fd);
    ToWinsockAddress(peer, addr, addrlen);
    return static_cast<SOCKET>(fd);
}

int connect(SOCKET s, const struct sockaddr* name, int namelen)
{
    struct ::sockaddr_in address;
    if (!FromWinsockAddress(name, namelen, address))
        return Fail(WSAEFAULT);
    int fd = Fd(s);
    if (::connect(fd, reinterpret_cast<struct ::sockaddr*>(&address), sizeof(address)) != 0) {
        if (errno == EINPROGRESS)
            return Fail(WSAEWOULDBLOCK); // what Winsock answers for a non-blocking connect
        return detail::FailFromErrno();
    }
    // Reached only when the connect finished at once. One that is still under way has returned
    // WSAEWOULDBLOCK above and is not noted here.
    detail::NoteConnected(fd);
    return 0;
}

// May take fewer bytes than len; the caller sends the rest. Only a send that would block
// re-enables FD_WRITE, so after a short count the caller must go on sending until WSAEWOULDBLOCK
// rather than wait for a notice.
int send(SOCKET s, const char* buf, int len, int flags)
{
    if (len < 0)
        return Fail(WSAEINVAL);
    int fd = Fd(s);
    ssize_t n = ::send(fd, buf, static_cast<size_t>(len), ((flags & kWsMsgOob) ? MSG_OOB : 0) | MSG_NOSIGNAL);
    if (n < 0) {
        int error = errno;
        if (error == EAGAIN || error == EWOULDBLOCK)
            detail::RearmWrite(fd);
        errno = error;
        return detail::FailFromErrno();
    }
    return static_cast<int>(n);
}

int recv(SOCKET s, char* buf, int len, int flags)
{
    if (len < 0)
        return Fail(WSAEINVAL);
    int fd = Fd(s);
    int posixFlags = ((flags & kWsMsgOob) ? MSG_OOB : 0) | ((flags & kWsMsgPeek) ? MSG_PEEK : 0);
    ssize_t n = ::recv(fd, buf, static_cast<size_t>(len), posixFlags);
    int error = errno;
    // Runs after every recv that reaches the socket, including a peek and a failed one, so that
    // data still waiting is announced again. errno is saved around it for the error report.
    detail::RearmRead(fd);
    if (n < 0) {
        errno = error;
        return detail::FailFromErrno();
    }
    return static_cast<int>(n);
}

int shutdown(SOCKET s, int how)
{
    // Indexed by Winsock's how: 0 receive, 1 send, 2 both. The range check below keeps the index
    // inside the table.
    static const int kHow[] = {SHUT_RD, SHUT_WR, SHUT_RDWR};
    if (how < 0 || how > 2)
        return Fail(WSAEINVAL);
    return ::shutdown(Fd(s), kHow[how]) == 0 ? 0 : detail::FailFromErrno();
}

int __WSAFDIsSet(SOCKET s, fd_set* set)
{
    for (ULONG i = 0; set && i < set->fd_count; ++i)
        if (set->fd_array[i] == s)
            return 1;
    return 0;
}

int select(int, fd_set* readfds, fd_set* writefds, fd_set* exceptfds, const struct timeval* timeout)
{
    // One socket with the union of what the three sets ask of it. A socket in both the read and
    // write sets becomes a single entry with POLLIN | POLLOUT.
    struct Entry {
        SOCKET s;
        short events;
    };
    std::vector<Entry> entries;
    auto add = [&](fd_set* set, short events) {
        for (ULONG i = 0; set && i < set->fd_count; ++i) {
            bool bFound = false;
            for (Entry& e : entries)
                if (e.s == set->fd_array[i]) {
                    e.events |= events;
                    bFound = true;
                }
            if (!bFound)
                entries.push_back({set->fd_array[i], events});
        }
    };
    add(readfds, POLLIN);
    add(writefds, POLLOUT);
    add(exceptfds, POLLPRI);
    // With nothing to watch and no time-out the wait could never end. Empty sets with a time-out
    // are allowed and simply wait.
    if (entries.empty() && !timeout)
        return Fail(WSAEINVAL);

    std::vector<pollfd> polls;
    for (const Entry& e : entries) {
        // poll skips negative descriptors without a word, so an invalid socket has to be refused
        // here.
        if (Fd(e.s) < 0)
            return Fail(WSAENOTSOCK);
        polls.push_back({Fd(e.s), e.events, 0});
    }
    // The time-out runs on the tick clock, as every wait of the layer does.
    // A negative one waits without end, as poll takes it.
    const long long ms = timeout ? static_cast<long long>(timeout->tv_sec) * 1000 + timeout->tv_usec / 1000 : -1;
    // 1 s and 500000 us give 1500 ms; a rest below one millisecond is cut off. The cap at INFINITE
    // - 1 keeps a very long finite time-out from turning into INFINITE.
    const ULONGLONG deadline = ms < 0
                                   ? winimpl::kNoDeadline
                                   : winimpl::TickDeadline(static_cast<DWORD>(std::min<long long>(ms, INFINITE - 1)));
    int rc = winimpl::CurrentThread().PollUntil(polls, deadline);
    if (rc < 0)
        return detail::FailFromErrno();

    // Results are gathered apart from the caller's sets, so a failure leaves those untouched. Each
    // result set holds no more than the distinct sockets of its input set, so it cannot outgrow
    // the array. After a time-out the sets come back empty.
    fd_set readOut{}, writeOut{}, exceptOut{};
    int nReady = 0;
    for (size_t i = 0; i < polls.size(); ++i) {
        short re = polls[i].revents;
        if (re & POLLNVAL)
            return Fail(WSAENOTSOCK);
        bool bError = re & POLLERR; // the pending error stays for SO_ERROR to read
        // A hang-up or an error counts as readable, since a recv would then return at once with
        // the end of the stream or the error.
        bool bRead = (polls[i].events & POLLIN) && (re & (POLLIN | POLLHUP | POLLERR));
        // A connect that failed is not writable in Winsock: it shows in the exception set.
        bool bWrite = (polls[i].events & POLLOUT) && (re & POLLOUT) && !bError;
        bool bExcept = (polls[i].events & POLLPRI) && ((re & POLLPRI) || bError);
        if (bRead)
            readOut.fd_array[readOut.fd_count++] = entries[i].s;
        if (bWrite)
            writeOut.fd_array[writeOut.fd_count++] = entries[i].s;
        if (bExcept)
            exceptOut.fd_array[exceptOut.fd_count++] = entries[i].s;
        // Counts a socket once for each set it is ready in: readable and writable adds 2.
        nReady += bRead + bWrite + bExcept;
    }
    if (readfds)
        *readfds = readOut;
    if (writefds)
        *writefds = writeOut;
    if (exceptfds)
        *exceptfds = exceptOut;
    return nReady;
}

int ioctlsocket(SOCKET s, LONG cmd, ULONG* argp)
{
    int fd = Fd(s);
    if (!argp)
        return Fail(WSAEFAULT);
    if (cmd == kWsFionbio) {
        int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0)
            return detail::FailFromErrno();
        // Changes only O_NONBLOCK and keeps the other status flags, which is why they are read
        // first.
        flags = *argp ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
        return ::fcntl(fd, F_SETFL, flags) == 0 ? 0 : detail::FailFromErrno();
    }
    if (cmd == kWsFionread) {
        int n = 0;
        if (::ioctl(fd, FIONREAD, &n) != 0)
            return detail::FailFromErrno();
        *argp = static_cast<ULONG>(n);
        return 0;
    }
    return Fail(WSAEINVAL);
}

int setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen)
{
    if (!optval || optlen < static_cast<int>(sizeof(int)))
        return Fail(WSAEFAULT);
    // Copied rather than read through a cast pointer, because optval is a char pointer that need
    // not be aligned for an int.
    int value;
    std::memcpy(&value, optval, sizeof(value));
    int posixLevel, posixName;
    if (level == kWsSolSocket && optname == kWsSoReuseAddr)
        posixLevel = SOL_SOCKET, posixName = SO_REUSEADDR;
    else if (level == kWsSolSocket && optname == kWsSoSndBuf)
        posixLevel = SOL_SOCKET, posixName = SO_SNDBUF;
    else if (level == kWsSolSocket && optname == kWsSoRcvBuf)
        posixLevel = SOL_SOCKET, posixName = SO_RCVBUF;
    else if (level == kWsIpprotoTcp && optname == kWsTcpNoDelay)
        posixLevel = IPPROTO_TCP, posixName = TCP_NODELAY;
    else
        return Fail(WSAENOPROTOOPT);
    if (::setsockopt(Fd(s), posixLevel, posixName, &value, sizeof(value)) != 0)
        return detail::FailFromErrno();
    return 0;
}

// Each supported option is answered as a DWORD, so the buffer must hold four bytes even for a
// flag. optval and *optlen are written only on success.
int getsockopt(SOCKET s, int level, int optname, char* optval, int* optlen)
{
    if (!optval || !optlen || *optlen < static_cast<int>(sizeof(DWORD)))
        return Fail(WSAEFAULT);
    int fd = Fd(s);
    DWORD dwValue;
    if (level == kWsSolSocket && optname == kWsSoConnectTime) {
        struct ::sockaddr_in peer {};
        socklen_t len = sizeof(peer);
        // Serves as the test for a connection: ENOTCONN is a valid answer here, not a failure, and
        // gives 0xFFFFFFFF.
        if (::getpeername(fd, reinterpret_cast<struct ::sockaddr*>(&peer), &len) != 0) {
            if (errno != ENOTCONN)
                return detail::FailFromErrno();
            dwValue = 0xFFFFFFFF;
        } else {
            // A connect that completed without our seeing it counts from now.
            detail::NoteConnected(fd);
            detail::ConnectedSeconds(fd, &dwValue);
        }
    } else if (level == kWsIpprotoTcp && optname == kWsTcpNoDelay) {
        int value = 0;
        socklen_t len = sizeof(value);
        if (::getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &value, &len) != 0)
            return detail::FailFromErrno();
        dwValue = value ? 1 : 0;
    } else if (level == kWsSolSocket && optname == kWsSoError) {
        int error = 0;
        socklen_t len = sizeof(error);
        // Reading SO_ERROR also clears it in the socket, so a second query gives 0 unless a new
        // error has come up.
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0)
            return detail::FailFromErrno();
        dwValue = error ? static_cast<DWORD>(detail::WsaErrorFromErrno(error)) : 0;
    } else {
        return Fail(WSAENOPROTOOPT);
    }
    std::memcpy(optval, &dwValue, sizeof(dwValue));
    *optlen = sizeof(dwValue);
    return 0;
}

int getsockname(SOCKET s, struct sockaddr* name, int* namelen) { return QueryAddress(::getsockname, s, name, namelen); }

int getpeername(SOCKET s, struct sockaddr* name, int* namelen) { return QueryAddress(::getpeername, s, name, namelen); }

ULONG inet_addr(const char* cp)
{
    struct ::in_addr address {};
    if (!cp || !*cp || ::inet_aton(cp, &address) == 0)
        return 0xFFFFFFFFu;
    return address.s_addr;
}

char* inet_ntoa(struct in_addr in)
{
    thread_local char szText[INET_ADDRSTRLEN];
    struct ::in_addr address {};
    address.s_addr = in.s_addr;
    ::inet_ntop(AF_INET, &address, szText, sizeof(szText));
    return szText;
}

struct hostent* gethostbyname(const char* name)
{
    constexpr size_t kMaxAddresses = 16;
    thread_local std::string strName;
    thread_local ULONG addresses[kMaxAddresses];
    // One slot more than the addresses, for the closing null when all 16 are used.
    thread_local char* addressList[kMaxAddresses + 1];
    thread_local char* noAliases[1] = {nullptr};
    thread_local struct hostent entry;

    if (!name) {
        Fail(WSAEFAULT);
        return nullptr;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // With one socket type asked for, getaddrinfo does not repeat each address for every type.
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* result = nullptr;
    int rc = ::getaddrinfo(name, nullptr, &hints, &result);
    if (rc != 0 || !result) {
        Fail(rc == EAI_AGAIN ? WSATRY_AGAIN : WSAHOST_NOT_FOUND);
        return nullptr;
    }
    strName = result->ai_canonname ? result->ai_canonname : name;
    size_t n = 0;
    // Addresses beyond the first 16 are dropped. n advances only for entries taken, so the list
    // has no gaps.
    for (addrinfo* ai = result; ai && n < kMaxAddresses; ai = ai->ai_next) {
        if (ai->ai_family != AF_INET || !ai->ai_addr)
            continue;
        addresses[n] = reinterpret_cast<struct ::sockaddr_in*>(ai->ai_addr)->sin_addr.s_addr;
        addressList[n] = reinterpret_cast<char*>(&addresses[n]);
        ++n;
    }
    addressList[n] = nullptr;
    ::freeaddrinfo(result);
    if (n == 0) {
        Fail(WSANO_DATA);
        return nullptr;
    }
    // The record only points into the per-thread storage above; the caller must copy what it wants
    // to keep and free nothing.
    entry.h_name = strName.data();
    entry.h_aliases = noAliases;
    entry.h_addrtype = kWsAfInet;
    entry.h_length = sizeof(ULONG);
    entry.h_addr_list = addressList;
    return &entry;
}

namespace detail {

// Takes the first match in the table. Several POSIX codes may share one Winsock code: EPIPE, from
// a send on a broken connection, becomes WSAECONNRESET just as ECONNRESET does. A code not listed
// becomes WSAEINVAL.
int WsaErrorFromErrno(int error)
{
    struct Pair {
        int posix, wsa;
    };
    static const Pair kPairs[] = {
        {EINTR, WSAEINTR},
        {EBADF, WSAENOTSOCK},
        {EACCES, WSAEACCES},
        {EFAULT, WSAEFAULT},
        {EINVAL, WSAEINVAL},
        {EMFILE, WSAEMFILE},
        {ENFILE, WSAEMFILE},
        {EAGAIN, WSAEWOULDBLOCK},
        {EINPROGRESS, WSAEWOULDBLOCK},
        {EALREADY, WSAEALREADY},
        {ENOTSOCK, WSAENOTSOCK},
        {EMSGSIZE, WSAEMSGSIZE},
        {ENOPROTOOPT, WSAENOPROTOOPT},
        {EAFNOSUPPORT, WSAEAFNOSUPPORT},
        {EADDRINUSE, WSAEADDRINUSE},
        {EADDRNOTAVAIL, WSAEADDRNOTAVAIL},
        {ENETDOWN, WSAENETDOWN},
        {ENETUNREACH, WSAENETUNREACH},
        {ECONNABORTED, WSAECONNABORTED},
        {ECONNRESET, WSAECONNRESET},
        {EPIPE, WSAECONNRESET},
        {ENOBUFS, WSAENOBUFS},
        {ENOMEM, WSAENOBUFS},
        {EISCONN, WSAEISCONN},
        {ENOTCONN, WSAENOTCONN},
        {ESHUTDOWN, WSAESHUTDOWN},
        {ETIMEDOUT, WSAETIMEDOUT},
        {ECONNREFUSED, WSAECONNREFUSED},
        {EHOSTUNREACH, WSAEHOSTUNREACH},
    };
    for (const Pair& pair : kPairs)
        if (pair.posix == error)
            return pair.wsa;
    return WSAEINVAL;
}

// Reads errno as it stands, so it must follow the failed call directly, or errno must be restored
// first, as accept, send and recv do.
int FailFromErrno() { return Fail(WsaErrorFromErrno(errno)); }

} // namespace detail

} // namespace winsock
