#pragma once
// Encoder and decoder of the engine's pps image format.

#include <cstdint>
#include <vector>

#include "engine/modules/paint/ImageRecord.h"

// The complete file of a record coded with mode; block (32 bytes, may be null
// for zeros) is written only for IMAGE_PPS_BLOCK records. Empty when the
// record's pixels do not hold all its frames.
std::vector<uint8_t> PpsEncode(const ImageRecord& record, const uint8_t* block, uint8_t mode);

// Fills out from a file image of size bytes and returns the decoded pixel size.
// A wrong magic or any size that does not fit the file or the frames gives 0
// and leaves out unchanged.
uint32_t PpsDecode(const uint8_t* data, uint64_t size, ImageRecord* out);
// As PpsDecode after the same checks, but the pixels are left for their first reader: out
// holds every other field, its byteSize the pixels' size, and a copy of the file in pending.
uint32_t PpsDecodeLater(const uint8_t* data, uint64_t size, ImageRecord* out);

// Writes a file image to path (GBK): 0 when it does not start with "pps" or is shorter
// than its header's file size, else WriteWholeFile's result for that many bytes.
int PpsWriteFile(const std::vector<uint8_t>& image, const char* path);
