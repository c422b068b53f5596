#pragma once

#include "platform/win/Types.h"

#include <memory>

// Whole-buffer zlib compression (replay bodies, pps frames).

// Largest block that UncompressBuffer allocates.
constexpr DWORD kMaxUncompressedSize = 256u << 20;

// The zlib stream of `input` in a new block of exactly *outLength bytes; null (length 0)
// on a zlib error. Empty input gives the stream of no data.
std::unique_ptr<BYTE[]> CompressBuffer(DWORD* outLength, const void* input, DWORD n);

// *length holds the expected decompressed size on entry and the bytes produced on return.
// The result is a zeroed block of the expected size; null (length 0) when that size is
// above kMaxUncompressedSize, or when the input is corrupt, cut short or larger than expected.
std::unique_ptr<BYTE[]> UncompressBuffer(DWORD* length, const void* input, DWORD n);
