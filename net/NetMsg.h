#pragma once

#include "platform/win/Types.h"

// The records that carry a received message from a socket's I/O thread to its owner, and the
// notice that delivers them.

// WM_USER + 1001: wParam is a heap NetMsgHeader, lParam a heap NetMsgRecord; the receiver owns
// both and frees them with FreeNetNotice.
constexpr UINT WM_NET_MESSAGE = 0x0400 + 1001;

// Ids of the close notices (record word 1); no message uses them.
constexpr DWORD NET_NOTICE_CLOSED = 1; // the peer closed the connection
constexpr DWORD NET_NOTICE_BROKEN = 2; // an error, a bad frame or a reply that fits no request

// The socket marks its own close notices in the header's first reserved word, which a
// received message never sets, so that a message with id 1 or 2 is not taken for one.
constexpr DWORD NET_END_NOTICE_MARK = 0x21444E45; // "END!"

// Built by the receiving socket for each message it hands on.
struct NetMsgHeader {
    DWORD dwSocket;    // the socket handle
    DWORD dwMsgId;     // the message id of the frames
    DWORD dwWantReply; // the sender waits for a reply
    DWORD dwSocketId;  // the socket's connection id when the notice was made
    DWORD dwReserved[2];
};
static_assert(sizeof(NetMsgHeader) == 24);
static_assert(offsetof(NetMsgHeader, dwSocketId) == 12);

// A message in memory. dwHead is the message header as sent: word 1 is the request id in a
// request, the notification id in a notification, the reply code in a reply. The holder owns
// the body.
struct NetMsgRecord {
    DWORD dwHead[6];
    DWORD dwBodyLength;
    BYTE* pBody; // heap, or null when the length is 0
};

// A close notice of the socket (record word 1 then says which).
inline bool IsEndNotice(const NetMsgHeader& header) { return header.dwReserved[0] == NET_END_NOTICE_MARK; }

// Frees the body and clears the pointer and length.
void FreeMsgRecordBody(NetMsgRecord* pRecord);
// A deep copy with a body of its own; false (and an empty copy) when the body cannot be allocated.
bool CopyMsgRecord(NetMsgRecord* pTo, const NetMsgRecord& from);
// Allocates a body of n bytes for a record (freeing any old one); the contents are left as they are.
BYTE* AllocMsgRecordBody(NetMsgRecord* pRecord, DWORD n);

// Frees the two records of a WM_NET_MESSAGE notice; either may be null.
void FreeNetNotice(WPARAM wParam, LPARAM lParam);
