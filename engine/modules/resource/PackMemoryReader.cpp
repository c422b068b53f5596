#include "engine/modules/resource/PackMemoryReader.h"

#include <cstring>

PackMemoryReader::PackMemoryReader(const BYTE* image, size_t size)
{
    if (!image || size < kPackHeaderSize || !AcceptHeader(image, size) || !AcceptIndex(image + kPackHeaderSize))
        return;
    m_pImage = image;
}

const BYTE* PackMemoryReader::EntryData(DWORD index, uint64_t* size) const
{
    if (!m_pImage || index >= GetEntryCount())
        return nullptr;
    *size = DataSize(m_index[index]);
    return m_pImage + m_index[index].dwOffset;
}

int PackMemoryReader::ReadEntry(DWORD index, void* buffer, DWORD n)
{
    uint64_t size = 0;
    const BYTE* data = EntryData(index, &size);
    if (!data || n < size)
        return 0;
    std::memcpy(buffer, data, size);
    return 1;
}

std::unique_ptr<BYTE[]> PackMemoryReader::ReadEntryAlloc(DWORD index)
{
    uint64_t size = 0;
    const BYTE* data = EntryData(index, &size);
    if (!data)
        return nullptr;
    std::unique_ptr<BYTE[]> block(new BYTE[size]);
    std::memcpy(block.get(), data, size);
    return block;
}
