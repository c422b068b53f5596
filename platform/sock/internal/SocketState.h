#pragma once
// What the Winsock layer keeps per socket beside the descriptor: when it was connected, and its
// WSAAsyncSelect registration. Shared by the socket calls and the readiness translator.

#include "platform/win/Types.h"

namespace winsock::detail {

// The POSIX errno as a Winsock error code.
int WsaErrorFromErrno(int error);
// Sets the calling thread's last error from errno and returns SOCKET_ERROR (-1).
int FailFromErrno();

// Records the moment the socket became connected, unless one is recorded.
void NoteConnected(int fd);
// Seconds since NoteConnected; false when it was never called for fd.
bool ConnectedSeconds(int fd, DWORD* pdwSeconds);

// A recv ran: FD_READ may be reported again. A send would block: FD_WRITE will be reported.
void RearmRead(int fd);
void RearmWrite(int fd);

// The socket is being closed: its readiness registration and state end.
void ForgetSocket(int fd);

} // namespace winsock::detail
