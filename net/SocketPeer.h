#pragma once

#include "net/NetBuffer.h"
#include "net/NetMsg.h"
#include "platform/win/Sync.h"

// One peer of a message socket: its receive and reassembly state, its pending request and the
// reply it waits for. Owned by the socket's peer map.
struct CSocketPeer {
    CSocketPeer();
    ~CSocketPeer();
    CSocketPeer(const CSocketPeer&) = delete;
    CSocketPeer& operator=(const CSocketPeer&) = delete;

    volatile LONG lClosing = 0;   // 1 or more refuses every send
    HANDLE hReplyEvent = nullptr; // manual reset: a reply (or the awaited first data) arrived
    NetMsgRecord replyRecord{};   // the last reply; its body is the peer's until a waiter takes it
    DWORD dwReplyId = 0;          // the request id that replyRecord answers
    CRITICAL_SECTION replyLock;   // guards replyRecord and dwReplyId

    CNetBuffer recvBuffer; // received, not yet cut into frames
    CNetBuffer msgBuffer;  // the message being reassembled
    DWORD dwMsgId = 0;     // its id; 0 when none
    DWORD dwMsgPiece = 0;  // the last piece appended

    CRITICAL_SECTION pendingLock; // guards the pending request and the reply reassembly
    CNetBuffer replyBuffer;
    DWORD dwPendingId = 0;  // the request that waits for a reply; 0 when none
    DWORD dwReplyPiece = 0; // the last reply piece appended

    volatile LONG lMsgCounter = 0;   // gives each outgoing message its id
    volatile LONG lFrameCounter = 0; // gives each outgoing frame its sequence number
    CRITICAL_SECTION sendLock;       // one sender at a time: frames of two messages never interleave
};
