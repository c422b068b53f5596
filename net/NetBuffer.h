#pragma once

#include <cstdint>

// The growable byte queue of the network library: bytes are appended at the back or put in
// front and taken from the front. The capacity grows in steps of 1,024 bytes and never shrinks.
// Not thread-safe; a buffer has one owner.
class CNetBuffer {
public:
    static constexpr uint32_t GROWTH_STEP = 1024;

    CNetBuffer() = default;
    virtual ~CNetBuffer();
    CNetBuffer(const CNetBuffer&) = delete;
    CNetBuffer& operator=(const CNetBuffer&) = delete;

    uint32_t GetSize() const { return static_cast<uint32_t>(m_pDataEnd - m_pDataBegin); }
    uint32_t GetCapacity() const { return m_nCapacity; }
    // Start of the bytes plus nOffset; no check. Null while no block exists.
    uint8_t* GetPtr(uint32_t nOffset = 0) const { return m_pDataBegin + nOffset; }

    // Grows the block to hold n bytes; returns the new capacity, or 0 when nothing changed.
    // Throws std::bad_alloc when n cannot be held; the buffer then keeps its contents.
    uint32_t Reserve(uint32_t n);
    // Returns n.
    uint32_t Append(const void* pBytes, uint32_t n);
    uint32_t Prepend(const void* pBytes, uint32_t n);
    // Both take nothing and return 0 when n exceeds the capacity; else take min(n, size) bytes.
    uint32_t Read(void* pDest, uint32_t n);
    uint32_t Consume(uint32_t n);
    // Size 0, and at least GROWTH_STEP bytes of capacity.
    void Clear();

private:
    uint32_t TakeFront(void* pDest, uint32_t n);
    uint32_t GrownSize(uint32_t n) const;

    uint8_t* m_pDataBegin = nullptr;
    uint8_t* m_pDataEnd = nullptr;
    uint32_t m_nCapacity = 0;
};
