/*
 * Keeps a process-wide table of heap blocks keyed by the address of their bytes, so a handle is
 * also the pointer to its data. A call looks its handle up under one mutex before using it, and an
 * unknown handle fails without being dereferenced. The table owns the bytes: erasing an entry
 * releases them.
 */
#include "platform/display/GlobalMemory.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>

namespace {

struct Block {
    std::unique_ptr<BYTE[]> bytes;
    SIZE_T size = 0;
    UINT locks = 0;
};

struct BlockTable {
    std::mutex mutex;
    std::map<HGLOBAL, Block> blocks;
};

BlockTable& Table()
{
    static BlockTable table;
    return table;
}

} // namespace

HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes)
{
    if (dwBytes == 0)
        return nullptr;
    Block block;
    block.bytes.reset(new (std::nothrow) BYTE[dwBytes]);
    if (!block.bytes)
        return nullptr;
    if (uFlags & GMEM_ZEROINIT)
        std::memset(block.bytes.get(), 0, dwBytes);
    block.size = dwBytes;
    // Taken before the move below, which leaves block.bytes empty.
    HGLOBAL handle = block.bytes.get();
    std::lock_guard lock(Table().mutex);
    Table().blocks.emplace(handle, std::move(block));
    return handle;
}

LPVOID GlobalLock(HGLOBAL hMem)
{
    std::lock_guard lock(Table().mutex);
    auto it = Table().blocks.find(hMem);
    if (it == Table().blocks.end())
        return nullptr;
    ++it->second.locks;
    return it->second.bytes.get();
}

BOOL GlobalUnlock(HGLOBAL hMem)
{
    std::lock_guard lock(Table().mutex);
    auto it = Table().blocks.find(hMem);
    if (it == Table().blocks.end() || it->second.locks == 0)
        return FALSE;
    // With two locks held, the first unlock returns TRUE and the second FALSE, so FALSE also marks
    // a successful last unlock.
    return --it->second.locks > 0 ? TRUE : FALSE;
}

SIZE_T GlobalSize(HGLOBAL hMem)
{
    std::lock_guard lock(Table().mutex);
    auto it = Table().blocks.find(hMem);
    return it == Table().blocks.end() ? 0 : it->second.size;
}

HGLOBAL GlobalFree(HGLOBAL hMem)
{
    std::lock_guard lock(Table().mutex);
    // The lock count is not consulted: a block that is still locked goes too, and pointers from
    // GlobalLock dangle.
    return Table().blocks.erase(hMem) ? nullptr : hMem;
}
