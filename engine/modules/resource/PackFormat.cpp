#include "engine/modules/resource/PackFormat.h"

#include "platform/win/LittleEndian.h"

DWORD PackHeader::GetEntryCount() const { return ReadLe32(bytes + kPackEntryCountOffset); }

DWORD PackHeader::GetIndexCount() const { return ReadLe32(bytes + kPackIndexCountOffset); }

void PackHeader::SetCounts(DWORD entryCount, DWORD indexCount)
{
    WriteLe32(bytes + kPackEntryCountOffset, entryCount);
    WriteLe32(bytes + kPackIndexCountOffset, indexCount);
}

PackEntry DecodePackEntry(const BYTE* bytes)
{
    PackEntry entry;
    for (int i = 0; i < 3; ++i)
        entry.id.dwHash[i] = ReadLe32(bytes + 4 * i);
    entry.dwOffset = ReadLe32(bytes + 12);
    entry.dwSize = ReadLe32(bytes + 16);
    entry.dwExtHash = ReadLe32(bytes + 20);
    entry.dwReserved[0] = ReadLe32(bytes + 24);
    entry.dwReserved[1] = ReadLe32(bytes + 28);
    return entry;
}

void EncodePackEntry(const PackEntry& entry, BYTE* bytes)
{
    for (int i = 0; i < 3; ++i)
        WriteLe32(bytes + 4 * i, entry.id.dwHash[i]);
    WriteLe32(bytes + 12, entry.dwOffset);
    WriteLe32(bytes + 16, entry.dwSize);
    WriteLe32(bytes + 20, entry.dwExtHash);
    WriteLe32(bytes + 24, entry.dwReserved[0]);
    WriteLe32(bytes + 28, entry.dwReserved[1]);
}
