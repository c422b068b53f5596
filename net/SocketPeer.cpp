/*
 * Prepares a peer's three locks and, on destruction, frees what the peer still owns: the reply
 * event if set, and the reply body.
 */
#include "net/SocketPeer.h"

CSocketPeer::CSocketPeer()
{
    InitializeCriticalSection(&replyLock);
    InitializeCriticalSection(&pendingLock);
    InitializeCriticalSection(&sendLock);
}

CSocketPeer::~CSocketPeer()
{
    if (hReplyEvent)
        CloseHandle(hReplyEvent);
    FreeMsgRecordBody(&replyRecord);
    DeleteCriticalSection(&replyLock);
    DeleteCriticalSection(&pendingLock);
    DeleteCriticalSection(&sendLock);
}
