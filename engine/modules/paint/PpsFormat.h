#pragma once
// The pps image file: a 32-byte header, an optional palette or 32-byte block,
// then per frame a 20-byte record and its planes; all fields little-endian.

#include <cstddef>
#include <cstdint>

struct PpsHeader {
    uint8_t magic[3]; // "pps"
    uint8_t mode;     // how frame planes are coded
    uint32_t flags;   // the ImageRecord's flags
    uint16_t frameCount;
    uint16_t width;
    uint16_t height;
    uint16_t zero1;
    uint32_t colorKey;
    uint32_t decodedSize; // pixel bytes of all frames
    uint32_t fileSize;    // whole file, header included
    uint16_t paletteCount;
    uint16_t zero2;
};
static_assert(sizeof(PpsHeader) == 32);
static_assert(offsetof(PpsHeader, flags) == 4 && offsetof(PpsHeader, colorKey) == 16);
static_assert(offsetof(PpsHeader, fileSize) == 24 && offsetof(PpsHeader, paletteCount) == 28);

struct PpsFrameRecord {
    uint32_t coding;      // PPS_CODING_* bits
    uint32_t duration;    // ms; 0 in single-frame images
    uint32_t part1Size;   // coded colour or index plane
    uint32_t part2Size;   // coded alpha plane, 0 when none
    uint32_t decodedSize; // pixel bytes of this frame
};
static_assert(sizeof(PpsFrameRecord) == 20);

constexpr uint32_t PPS_CODING_PALETTE = 0x1;
constexpr uint32_t PPS_CODING_ALPHA = 0x4;
constexpr uint32_t PPS_CODING_RLE = 0x10;
constexpr uint32_t PPS_CODING_ZLIB = 0x20;
constexpr uint32_t PPS_CODING_DELTA = 0x40;

constexpr uint32_t PPS_BLOCK_SIZE = 32; // the block stored with IMAGE_PPS_BLOCK
constexpr uint32_t PPS_MAX_RUN = 16383; // longest run-length block, in units

// Modes that store planes; every other mode stores none.
constexpr uint8_t PPS_MODE_RAW = 1;
constexpr uint8_t PPS_MODE_RLE = 3;
constexpr uint8_t PPS_MODE_RLE_ZLIB = 4;
constexpr uint8_t PPS_MODE_ZLIB = 5;
constexpr uint8_t PPS_MODE_BEST = 6;
