/*
 * Keeps the queued bytes at the start of one heap block; adding may move the block and taking
 * shifts the rest down, so pointers from GetPtr go stale after either.
 */
#include "net/NetBuffer.h"

#include <cstring>
#include <new>

CNetBuffer::~CNetBuffer() { delete[] m_pDataBegin; }

uint32_t CNetBuffer::Reserve(uint32_t n)
{
    if (n <= m_nCapacity)
        return 0;
    // Rounding up past this limit would wrap to a tiny capacity.
    if (n > UINT32_MAX - (GROWTH_STEP - 1))
        throw std::bad_alloc();
    uint32_t nCapacity = (n + GROWTH_STEP - 1) / GROWTH_STEP * GROWTH_STEP;
    // Allocated before the old block is freed, so a throw leaves the contents intact.
    uint8_t* pBlock = new uint8_t[nCapacity];
    uint32_t nSize = GetSize();
    if (nSize)
        std::memcpy(pBlock, m_pDataBegin, nSize);
    delete[] m_pDataBegin;
    m_pDataBegin = pBlock;
    m_pDataEnd = pBlock + nSize;
    m_nCapacity = nCapacity;
    return nCapacity;
}

uint32_t CNetBuffer::GrownSize(uint32_t n) const
{
    if (n > UINT32_MAX - GetSize())
        throw std::bad_alloc();
    return GetSize() + n;
}

uint32_t CNetBuffer::Append(const void* pBytes, uint32_t n)
{
    if (n == 0)
        return 0;
    // pBytes must not point into this buffer: growing frees the old block before the copy.
    Reserve(GrownSize(n));
    std::memcpy(m_pDataEnd, pBytes, n);
    m_pDataEnd += n;
    return n;
}

uint32_t CNetBuffer::Prepend(const void* pBytes, uint32_t n)
{
    if (n == 0)
        return 0;
    Reserve(GrownSize(n));
    std::memmove(m_pDataBegin + n, m_pDataBegin, GetSize());
    std::memcpy(m_pDataBegin, pBytes, n);
    m_pDataEnd += n;
    return n;
}

uint32_t CNetBuffer::TakeFront(void* pDest, uint32_t n)
{
    // With 10 bytes held and capacity 1,024, asking for 1,024 takes 10, but 1,025 takes none.
    if (n > m_nCapacity)
        return 0;
    uint32_t nSize = GetSize();
    if (n > nSize)
        n = nSize;
    if (n == 0)
        return 0;
    if (pDest)
        std::memcpy(pDest, m_pDataBegin, n);
    std::memmove(m_pDataBegin, m_pDataBegin + n, nSize - n);
    m_pDataEnd -= n;
    return n;
}

uint32_t CNetBuffer::Read(void* pDest, uint32_t n) { return TakeFront(pDest, n); }

uint32_t CNetBuffer::Consume(uint32_t n) { return TakeFront(nullptr, n); }

void CNetBuffer::Clear()
{
    // Gives a buffer without a block one, so GetPtr is non-null afterwards.
    if (!m_pDataBegin)
        Reserve(GROWTH_STEP);
    m_pDataEnd = m_pDataBegin;
}
