#include "engine/modules/resource/PackMemoryReader.h"

#include "engine/util/HostFile.h"

#include <cstring>
#include <new>

PackMemoryReader::PackMemoryReader(const BYTE* image, size_t size)
{
    if (!image || size < kPackHeaderSize || !AcceptHeader(image, size))
        return;
    try {
        if (!AcceptIndex(image + kPackHeaderSize))
            return;
    } catch (const std::bad_alloc&) { // no room for the index: the pack is refused
        Close();
        return;
    }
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
    std::unique_ptr<BYTE[]> block = AllocFileBlock(size);
    if (!block)
        return nullptr;
    std::memcpy(block.get(), data, size);
    return block;
}
