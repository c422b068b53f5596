#pragma once

#include "platform/win/Types.h"

// One frame on the wire: a length, thirteen header words, the chunk length and the chunk.
// All integers are 32-bit little-endian.
struct WireFrameHeader {
    DWORD dwLength;      // bytes after this field: 56 + chunk length
    DWORD dwKind;        // word 0: FRAME_KIND_MESSAGE or FRAME_KIND_REPLY
    DWORD dwSequence;    // word 1: per peer, 1 for the first frame sent
    DWORD dwCrcFlag;     // word 2: 1 when word 3 holds the CRC-32
    DWORD dwCrc;         // word 3: CRC-32 of the whole frame taken with words 2 and 3 zero
    DWORD dwZero4[2];    // words 4, 5
    DWORD dwMsgId;       // word 6: per peer, 1 for the first message; a reply carries its request's
    DWORD dwPiece;       // word 7: 1 for the first piece of a message
    DWORD dwLastPiece;   // word 8: 1 on the last piece
    DWORD dwZero9;       // word 9
    DWORD dwWantReply;   // word 10: the sender waits for a reply
    DWORD dwZero11[2];   // words 11, 12
    DWORD dwChunkLength; // C
};
static_assert(sizeof(WireFrameHeader) == 60);
static_assert(offsetof(WireFrameHeader, dwCrcFlag) == 12 && offsetof(WireFrameHeader, dwMsgId) == 28);
static_assert(offsetof(WireFrameHeader, dwWantReply) == 44 && offsetof(WireFrameHeader, dwChunkLength) == 56);

constexpr DWORD FRAME_KIND_MESSAGE = 1;
constexpr DWORD FRAME_KIND_REPLY = 2;
// Frame length L = FRAME_FIXED_LENGTH + C; a frame occupies 4 + L bytes.
constexpr DWORD FRAME_FIXED_LENGTH = 56;
constexpr DWORD FRAME_MIN_LENGTH = FRAME_FIXED_LENGTH + 1;
// The largest piece any socket cuts.
constexpr DWORD FRAME_MAX_PIECE = 4000;
