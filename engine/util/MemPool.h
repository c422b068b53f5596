#pragma once

#include "platform/win/Types.h"

#include <cstdint>

// A chunked first-fit allocator for the engine's many small records. Every block has an
// 8-byte header {payload size, offset of the next free block} and an 8-byte aligned
// payload; sizes are rounded up to a multiple of 8. Freed blocks go to the front of
// their chunk's free list and are never merged. Chunks double in size as the pool grows.
// Not locked: a pool belongs to one module on the UI thread.
class MemPool {
public:
    MemPool() = default;
    ~MemPool();
    MemPool(const MemPool&) = delete;
    MemPool& operator=(const MemPool&) = delete;

    // Chunks of (itemSize + 8) * itemsPerChunk bytes; the first one is made at once.
    void Init(DWORD itemSize, DWORD itemsPerChunk);
    // A payload of at least n bytes, or null (no chunk yet, or n too large).
    void* Alloc(DWORD n);
    // Returns a payload of this pool; any other pointer is ignored.
    void Free(void* payload);
    // Every chunk becomes wholly free again; nothing goes back to the system.
    void Reset();
    // Frees every chunk.
    void Destroy();

    DWORD GetTotalBytes() const { return m_dwTotal; }
    DWORD GetFreeBytes() const { return m_dwFree; }
    DWORD GetChunkCount() const { return m_dwChunkCount; }

private:
    struct Chunk;
    struct Block;

    Chunk* NewChunk(DWORD size);
    void* TakeBlock(Chunk* chunk, DWORD* link, DWORD n);
    Chunk* FindChunk(const void* payload) const;

    DWORD m_dwTotal = 0;     // sum of the chunk sizes
    DWORD m_dwFree = 0;      // payload bytes not handed out
    DWORD m_dwNextChunk = 0; // size of the next chunk made
    DWORD m_dwChunkCount = 0;
    Chunk* m_pFirstChunk = nullptr;
};

// Process-wide counters over every pool: the bytes of all chunks, and the payload bytes
// handed out and not yet returned (shown by the system-details overlay).
int64_t GetMemReservedBytes();
int64_t GetMemUsedBytes();
