#pragma once

#include "engine/modules/resource/ResourceKey.h"

#include <cstddef>
#include <cstdint>

// A .pqr resource pack: a 176-byte header, an index of T 32-byte entries right after it,
// then each entry's data stored plain. Numbers are unsigned 32-bit little-endian and
// offsets count from the start of the pack.

constexpr size_t kPackHeaderSize = 176;
constexpr size_t kPackEntrySize = 32;
constexpr size_t kPackEntryCountOffset = 100; // N: entries in use; bounds every index
constexpr size_t kPackIndexCountOffset = 104; // T: entries stored in the index
// Most index entries a pack may store: far above what a skin holds, and a 2 MB index.
constexpr uint32_t kPackMaxIndexCount = 65536;

struct PackHeader {
    BYTE bytes[kPackHeaderSize]; // kept whole; only N and T are read

    DWORD GetEntryCount() const;
    DWORD GetIndexCount() const;
    void SetCounts(DWORD entryCount, DWORD indexCount);
};
static_assert(sizeof(PackHeader) == kPackHeaderSize);

struct PackEntry {
    ResourceKey id;      // the hashes of the resource name
    DWORD dwOffset;      // of the data from the start of the pack
    DWORD dwSize;        // 0 is read as the whole pack's length
    DWORD dwExtHash;     // ResourceHashRS of the lower-case extension with its dot
    DWORD dwReserved[2]; // written as zeros
};
static_assert(sizeof(PackEntry) == kPackEntrySize);
static_assert(offsetof(PackEntry, dwOffset) == 12);
static_assert(offsetof(PackEntry, dwSize) == 16);
static_assert(offsetof(PackEntry, dwExtHash) == 20);

// One 32-byte little-endian index entry.
PackEntry DecodePackEntry(const BYTE* bytes);
void EncodePackEntry(const PackEntry& entry, BYTE* bytes);
