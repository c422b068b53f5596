#pragma once

#include <cstddef>
#include <cstdint>

// The standard CRC-32 (reflected IEEE 802.3 polynomial, initial value 0xFFFFFFFF, final
// complement): the checksum of the wire frames. The table is built once for the process and
// shared by every instance; any thread may use any instance.
class CCrc32 {
public:
    CCrc32();
    virtual ~CCrc32() = default;

    // Continues a running value (before the final complement) over the bytes.
    void Update(const void* pData, size_t nLength, uint32_t& dwCrc) const;
    // The CRC-32 of the bytes; 0 for a null pointer or a length of 0.
    uint32_t Compute(const void* pData, size_t nLength) const;
    // The lowest nBits of dwValue in reversed order.
    static uint32_t Reflect(uint32_t dwValue, int nBits);

    // Entry i of the table: the reflected CRC of byte i.
    uint32_t TableEntry(uint8_t i) const { return m_pTable[i]; }

private:
    const uint32_t* m_pTable;
};

// The two ways through the bytes, exposed so that tests run both on the same data:
// the table, one lookup per byte, and carry-less multiplication folding on CPUs with PCLMULQDQ.
// Both continue a running value.
uint32_t Crc32UpdateByTable(uint32_t dwCrc, const uint8_t* pData, size_t nLength);
uint32_t Crc32UpdateByClmul(uint32_t dwCrc, const uint8_t* pData, size_t nLength);
bool Crc32HasClmul();
