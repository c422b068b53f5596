#include "engine/util/MemPool.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <memory>

namespace {

constexpr DWORD kBlockHeader = 8;
constexpr DWORD kMinChunk = 16;
constexpr DWORD kMaxChunk = 1u << 30;
constexpr DWORD kMaxAlloc = kMaxChunk - kBlockHeader;

std::atomic<int64_t> g_nReservedBytes{0};
std::atomic<int64_t> g_nUsedBytes{0};

DWORD RoundUp8(DWORD n) { return (n + 7) & ~DWORD{7}; }

} // namespace

// Free-list links are payload offsets within the chunk (never 0, since every payload
// follows its header); 0 ends a list.
struct MemPool::Block {
    DWORD dwSize; // payload bytes
    DWORD dwNext; // next free block while this one is free
};

struct MemPool::Chunk {
    static_assert(sizeof(Block) == kBlockHeader);

    DWORD dwSize = 0;
    DWORD dwFreeHead = 0;
    Chunk* pNext = nullptr;
    std::unique_ptr<std::byte[]> pBytes; // 8-byte aligned, zeroed

    Block* BlockOf(DWORD payloadOffset) { return reinterpret_cast<Block*>(&pBytes[payloadOffset - kBlockHeader]); }
    bool Holds(const void* payload) const
    {
        const std::byte* p = static_cast<const std::byte*>(payload);
        return p >= &pBytes[kBlockHeader] && p < &pBytes[0] + dwSize;
    }
    // The whole chunk as one free block.
    void MakeWhollyFree()
    {
        Block* first = BlockOf(kBlockHeader);
        first->dwSize = dwSize - kBlockHeader;
        first->dwNext = 0;
        dwFreeHead = kBlockHeader;
    }
};

MemPool::~MemPool() { Destroy(); }

void MemPool::Init(DWORD itemSize, DWORD itemsPerChunk)
{
    Destroy();
    const uint64_t size = (uint64_t{itemSize} + kBlockHeader) * itemsPerChunk;
    m_dwNextChunk = static_cast<DWORD>(std::clamp<uint64_t>(size, kMinChunk, kMaxChunk));
    m_pFirstChunk = NewChunk(m_dwNextChunk);
}

MemPool::Chunk* MemPool::NewChunk(DWORD size)
{
    Chunk* chunk = new Chunk;
    chunk->dwSize = size;
    chunk->pBytes.reset(new std::byte[RoundUp8(size)]());
    chunk->MakeWhollyFree();
    g_nReservedBytes += size;
    m_dwTotal += size;
    m_dwFree += size;
    ++m_dwChunkCount;
    return chunk;
}

void* MemPool::Alloc(DWORD n)
{
    if (!m_pFirstChunk || n > kMaxAlloc)
        return nullptr;
    n = RoundUp8(n);
    for (Chunk* chunk = m_pFirstChunk;; chunk = chunk->pNext) {
        for (DWORD* link = &chunk->dwFreeHead; *link; link = &chunk->BlockOf(*link)->dwNext) {
            if (chunk->BlockOf(*link)->dwSize >= n)
                return TakeBlock(chunk, link, n);
        }
        if (!chunk->pNext) {
            chunk->pNext = NewChunk(std::max(n + kBlockHeader, m_dwNextChunk));
            m_dwNextChunk = std::min(m_dwNextChunk * 2, kMaxChunk);
        }
    }
}

void* MemPool::TakeBlock(Chunk* chunk, DWORD* link, DWORD n)
{
    const DWORD offset = *link;
    Block* block = chunk->BlockOf(offset);
    if (block->dwSize >= n + kBlockHeader) {
        const DWORD restOffset = offset + n + kBlockHeader;
        Block* rest = chunk->BlockOf(restOffset);
        rest->dwSize = block->dwSize - n - kBlockHeader;
        rest->dwNext = block->dwNext;
        *link = restOffset;
    } else {
        // A few spare bytes stay unusable until Reset.
        *link = block->dwNext;
    }
    block->dwSize = n;
    block->dwNext = 0;
    g_nUsedBytes += n;
    m_dwFree -= n;
    return &chunk->pBytes[offset];
}

MemPool::Chunk* MemPool::FindChunk(const void* payload) const
{
    for (Chunk* chunk = m_pFirstChunk; chunk; chunk = chunk->pNext)
        if (chunk->Holds(payload))
            return chunk;
    return nullptr;
}

void MemPool::Free(void* payload)
{
    Chunk* chunk = payload ? FindChunk(payload) : nullptr;
    if (!chunk)
        return;
    const DWORD offset = static_cast<DWORD>(static_cast<std::byte*>(payload) - &chunk->pBytes[0]);
    Block* block = chunk->BlockOf(offset);
    g_nUsedBytes -= block->dwSize;
    m_dwFree += block->dwSize;
    block->dwNext = chunk->dwFreeHead;
    chunk->dwFreeHead = offset;
}

void MemPool::Reset()
{
    g_nUsedBytes -= static_cast<int64_t>(m_dwTotal) - m_dwFree;
    for (Chunk* chunk = m_pFirstChunk; chunk; chunk = chunk->pNext)
        chunk->MakeWhollyFree();
    m_dwFree = m_dwTotal;
}

void MemPool::Destroy()
{
    g_nUsedBytes -= static_cast<int64_t>(m_dwTotal) - m_dwFree;
    while (Chunk* chunk = m_pFirstChunk) {
        m_pFirstChunk = chunk->pNext;
        g_nReservedBytes -= chunk->dwSize;
        delete chunk;
    }
    m_dwTotal = m_dwFree = m_dwNextChunk = m_dwChunkCount = 0;
}

int64_t GetMemReservedBytes() { return g_nReservedBytes.load(); }

int64_t GetMemUsedBytes() { return g_nUsedBytes.load(); }
