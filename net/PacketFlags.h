#pragma once

#include <cstdint>

// Flag words of the packet coder's layers: a layer bit, and the direction bit that the coder
// adds when it calls a layer's worker.
constexpr uint32_t PACKET_ENCODE = 0x1;
constexpr uint32_t PACKET_DECODE = 0x2;
constexpr uint32_t PACKET_DIRECTION_BITS = PACKET_ENCODE | PACKET_DECODE;
constexpr uint32_t PACKET_CIPHER_AES = 0x100;
constexpr uint32_t PACKET_COMPRESS_ZLIB = 0x400;

// Modes of CPacketCoder::Code.
constexpr int PACKET_MODE_ENCODE = 1;
constexpr int PACKET_MODE_DECODE = 2;
