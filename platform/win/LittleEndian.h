#pragma once

#include <cstdint>

// Fields of wire and file records are little-endian: read and written a byte at a time,
// so neither the host's byte order nor the field's alignment matters.

inline uint16_t ReadLe16(const void* from)
{
    const auto* p = static_cast<const uint8_t*>(from);
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t ReadLe32(const void* from)
{
    const auto* p = static_cast<const uint8_t*>(from);
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

inline void WriteLe16(void* to, uint16_t value)
{
    auto* p = static_cast<uint8_t*>(to);
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

inline void WriteLe32(void* to, uint32_t value)
{
    auto* p = static_cast<uint8_t*>(to);
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
    p[2] = static_cast<uint8_t>(value >> 16);
    p[3] = static_cast<uint8_t>(value >> 24);
}
