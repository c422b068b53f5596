#pragma once

#include "platform/sock/Winsock.h"

// The address and connect-time helpers of the sockets.

// Fills an AF_INET address for host and port: an empty host gives address 0 (any address, for
// binding), a dotted address is taken as it stands, else the first address the name resolves
// to. False with WSAEINVAL when the host cannot be resolved or is 128 bytes or longer.
bool ResolveAddress(const char* pszHost, USHORT nPort, SOCKADDR_IN* pAddress);

// Seconds the socket has been connected; -1 for an invalid socket (INVALID_SOCKET or 0), for a
// socket that is not connected, or when the query fails; 1 on a system without the query.
int GetConnectTime(SOCKET s);
// GetConnectTime is not -1.
bool IsSocketConnected(SOCKET s);
