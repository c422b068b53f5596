#include "engine/modules/resource/PackWriter.h"

#include "engine/modules/resource/ResourceCategory.h"
#include "engine/util/EngineFiles.h"

#include <cstring>

bool PackWriter::Add(const char* fileName, const BYTE* data, size_t size)
{
    const uint64_t indexEnd = kPackHeaderSize + (m_entries.size() + 1) * kPackEntrySize;
    if (size == 0 || indexEnd + m_nDataBytes + size > 0xFFFFFFFFu)
        return false;
    std::string extension;
    const std::string name = MakeResourceName(fileName, &extension);
    Item item{};
    MakeResourceKey(&item.entry.id, name.c_str());
    for (const Item& other : m_entries)
        if (other.entry.id == item.entry.id)
            return false;
    item.entry.dwSize = static_cast<DWORD>(size);
    item.entry.dwExtHash = ResourceHashRS(extension.c_str());
    item.data.assign(data, data + size);
    m_nDataBytes += size;
    m_entries.push_back(std::move(item));
    return true;
}

std::vector<BYTE> PackWriter::Build() const
{
    const DWORD count = static_cast<DWORD>(m_entries.size());
    const size_t indexEnd = kPackHeaderSize + size_t{count} * kPackEntrySize;
    std::vector<BYTE> pack(indexEnd);
    PackHeader header{};
    header.SetCounts(count, count);
    std::memcpy(pack.data(), header.bytes, kPackHeaderSize);
    for (DWORD i = 0; i < count; ++i) {
        PackEntry entry = m_entries[i].entry;
        entry.dwOffset = static_cast<DWORD>(pack.size());
        EncodePackEntry(entry, pack.data() + kPackHeaderSize + size_t{i} * kPackEntrySize);
        pack.insert(pack.end(), m_entries[i].data.begin(), m_entries[i].data.end());
    }
    return pack;
}

bool PackWriter::WriteFile(const char* path) const
{
    const std::vector<BYTE> pack = Build();
    return WriteWholeFile(path, pack.data(), static_cast<DWORD>(pack.size())) == 1;
}
