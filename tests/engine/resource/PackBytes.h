/*
 * Builds a pack as a string: the header, the encoded index entries in the order given, then the
 * data.
 */
#pragma once

#include "engine/modules/resource/PackFormat.h"

#include <cstring>
#include <string>
#include <vector>

// Hand-made pack images, so that tests can state every field, sound or not.
struct RawPackEntry {
    ResourceKey id;
    DWORD dwOffset;
    DWORD dwSize;
    DWORD dwExtHash;
};

// Neither count is derived from entries, and offsets are stored as given. They run from the start
// of the pack, so data begins at kPackHeaderSize + entries.size() * kPackEntrySize.
inline std::string MakeRawPack(DWORD entryCount, DWORD indexCount, const std::vector<RawPackEntry>& entries,
                               const std::string& data)
{
    PackHeader header{};
    header.SetCounts(entryCount, indexCount);
    std::string pack(reinterpret_cast<const char*>(header.bytes), kPackHeaderSize);
    for (const RawPackEntry& raw : entries) {
        PackEntry entry{raw.id, raw.dwOffset, raw.dwSize, raw.dwExtHash, {0, 0}};
        BYTE bytes[kPackEntrySize];
        EncodePackEntry(entry, bytes);
        pack.append(reinterpret_cast<const char*>(bytes), kPackEntrySize);
    }
    return pack + data;
}
