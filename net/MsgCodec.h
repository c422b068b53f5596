#pragma once

#include "net/NetBuffer.h"
#include "net/NetMsg.h"

#include <cstdint>

// A message's way between its record and its pieces: the 24-byte header and the body length
// in front of the body, coded by the packet coder, cut into pieces of at most a maximum size.
// Also used on their own, without a socket.

struct MsgCoding {
    const uint8_t* pKey;
    int nKeyBits;
    DWORD dwCipherFlags;
    DWORD dwCompressFlags;
};

// The record's header words, body length and body, coded into `coded`. False when the coder
// fails or the body exceeds NET_MAX_MESSAGE_SIZE.
bool EncodeMessage(const NetMsgRecord& record, const MsgCoding& coding, CNetBuffer& coded);

// Moves the coded message into `pieces` as pieces of nMaxPiece bytes (the last may be shorter),
// each preceded by its u32 length; `coded` is emptied. Returns the number of pieces.
int ComposePieces(CNetBuffer& coded, CNetBuffer& pieces, DWORD nMaxPiece);

// Joins length-prefixed pieces. Returns the number joined, 0 on failure (a piece longer than
// nMaxPiece, or one that runs past the end; both are logged).
int DecomposeChunks(const uint8_t* pPieces, DWORD nLength, CNetBuffer& joined, DWORD nMaxPiece);

// From the 24-byte NetMsgHeader prefix and the pieces after it to the two heap records of a
// notice. Nothing is left allocated on failure.
bool DecodeMessage(const uint8_t* pMessage, DWORD nLength, NetMsgHeader** ppHeader, NetMsgRecord** ppRecord,
                   const MsgCoding& coding, DWORD nMaxPiece);
