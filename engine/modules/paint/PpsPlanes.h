#pragma once
// Plane helpers of the pps codec: splitting pixels into colour/index and alpha
// planes and back, run-length and zlib coding of one plane.

#include <cstdint>
#include <vector>

using PpsBytes = std::vector<uint8_t>;

// Run-length codes n units of 1 byte (PpsRleBytes) or 3 bytes (PpsRleColors).
PpsBytes PpsRleBytes(const uint8_t* units, uint32_t n);
PpsBytes PpsRleColors(const uint8_t* units, uint32_t n);
// Decodes run-length data of unitSize-byte units into exactly outSize bytes;
// false when the data is short, runs over or does not fill the plane.
bool PpsRleDecode(const uint8_t* data, uint64_t size, uint32_t unitSize, uint8_t* out, uint64_t outSize);

// zlib compress of a plane (default level).
PpsBytes PpsDeflate(const uint8_t* data, uint32_t size);
// Whichever of run-length and zlib is not larger; *coding gets 0x10 or 0x20.
PpsBytes PpsPackBest(const uint8_t* units, uint32_t n, uint32_t unitSize, uint32_t* coding);
// zlib uncompress into exactly outSize bytes; false on any mismatch.
bool PpsUnpackPlane(const uint8_t* data, uint64_t size, uint8_t* out, uint64_t outSize);

// Splits n pixels of bytesPerPixel (4: B,G,R,A; 2: index, alpha) into the first
// plane (3 or 1 bytes per pixel) and the alpha plane.
void PpsSplitPlanes(const uint8_t* pixels, uint32_t n, uint32_t bytesPerPixel, PpsBytes* first, PpsBytes* alpha);
// The reverse; alpha null puts 255 into every alpha byte.
void PpsMergePlanes(const uint8_t* first, const uint8_t* alpha, uint32_t n, uint32_t bytesPerPixel, uint8_t* pixels);
