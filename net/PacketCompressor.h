#pragma once

#include <cstdint>
#include <vector>

// The compression layer's worker: zlib streams that end at a sync-flush point, without a final
// block and without the Adler-32 trailer (a finished stream decodes as well).
class CPacketCompressor {
public:
    virtual ~CPacketCompressor() = default;

    // dwFlags must hold PACKET_COMPRESS_ZLIB and one direction bit. True only when at least one
    // byte came out. Inflating fails on corrupt data, on bytes after the end of a finished
    // stream, and when the result would exceed NET_MAX_MESSAGE_SIZE.
    static bool Process(const uint8_t* pInput, uint32_t nLength, std::vector<uint8_t>& output, uint32_t dwFlags);

private:
    static bool ZlibCompress(const uint8_t* pInput, uint32_t nLength, std::vector<uint8_t>& output);
    static bool ZlibDecompress(const uint8_t* pInput, uint32_t nLength, std::vector<uint8_t>& output);
};
