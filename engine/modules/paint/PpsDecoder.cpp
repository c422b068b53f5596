#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/modules/paint/PendingDecode.h"
#include "engine/modules/paint/PpsCodec.h"
#include "engine/modules/paint/PpsFrameLayout.h"
#include "engine/modules/paint/PpsPlanes.h"

namespace {

// Largest image the decoder allocates (64 M pixels of four bytes).
constexpr uint64_t kMaxDecodedSize = uint64_t(1) << 28;

struct FrameInput {
    PpsFrameRecord record;
    const uint8_t* part1;
    const uint8_t* part2;
};

// Decodes one coded plane into exactly size bytes.
bool DecodePlane(const uint8_t* data, uint64_t dataSize, bool zlib, uint32_t unitSize, uint8_t* out, uint64_t size)
{
    return zlib ? PpsUnpackPlane(data, dataSize, out, size) : PpsRleDecode(data, dataSize, unitSize, out, size);
}

// Writes one frame's pixels into out (layout.DecodedSize() bytes, zeroed).
bool PpsDecodeFrame(const FrameInput& in, const uint8_t* previous, uint8_t* out, const PpsFrameLayout& layout,
                    uint8_t mode)
{
    const uint32_t coding = in.record.coding;
    const uint64_t n = layout.pixelCount;
    // An alpha plane counts only where the record has alpha; without one a true-colour
    // frame is opaque, whatever its mode.
    const bool alphaPlane = (coding & PPS_CODING_ALPHA) && layout.recordAlpha;
    const bool opaque = !layout.palette && !alphaPlane;
    switch (mode) {
    case PPS_MODE_RAW:
        if (in.record.part1Size != layout.DecodedSize())
            return false;
        std::memcpy(out, in.part1, layout.DecodedSize());
        if (opaque)
            for (uint64_t i = 0; i < n; ++i)
                out[i * 4 + 3] = 255;
        break;
    case PPS_MODE_RLE:
    case PPS_MODE_RLE_ZLIB:
    case PPS_MODE_ZLIB:
    case PPS_MODE_BEST: {
        bool firstZlib = mode == PPS_MODE_ZLIB;
        if (mode == PPS_MODE_BEST) {
            if ((coding & (PPS_CODING_RLE | PPS_CODING_ZLIB)) == 0)
                return false;
            firstZlib = (coding & PPS_CODING_ZLIB) != 0;
        }
        const bool alphaZlib = mode != PPS_MODE_RLE;
        const uint32_t unit = (coding & PPS_CODING_PALETTE) ? 1 : 3;
        if (layout.bytesPerPixel == 1) {
            if (!DecodePlane(in.part1, in.record.part1Size, firstZlib, unit, out, n))
                return false;
            break;
        }
        std::vector<uint8_t> first(layout.FirstPlaneSize());
        std::vector<uint8_t> alpha(alphaPlane ? n : 0);
        if (!DecodePlane(in.part1, in.record.part1Size, firstZlib, unit, first.data(), first.size()))
            return false;
        if (alphaPlane && !DecodePlane(in.part2, in.record.part2Size, alphaZlib, 1, alpha.data(), n))
            return false;
        PpsMergePlanes(first.data(), alphaPlane ? alpha.data() : nullptr, uint32_t(n), layout.bytesPerPixel, out);
        break;
    }
    default:
        // Modes without plane data leave the frame zeroed (opaque black without alpha).
        if (opaque)
            for (uint64_t i = 0; i < n; ++i)
                out[i * 4 + 3] = 255;
        return true;
    }
    if ((coding & PPS_CODING_DELTA) && previous) {
        for (uint64_t i = 0; i < layout.DecodedSize(); ++i)
            if (!opaque || (i & 3) != 3)
                out[i] ^= previous[i];
    }
    return true;
}

// A file whose header, palette, frame records and anchor all fit: what a record is made of.
struct PpsFile {
    PpsHeader header;
    PpsFrameLayout layout;
    const uint8_t* paletteData;
    uint64_t paletteBytes;
    std::vector<FrameInput> frames;
    uint32_t anchor;
};

// Checks every size of the file against it before anything is decoded or allocated.
bool ReadPpsFile(const uint8_t* data, uint64_t size, PpsFile* file)
{
    if (!data || size < sizeof(PpsHeader) || std::memcmp(data, "pps", 3) != 0)
        return false;
    PpsHeader& header = file->header;
    std::memcpy(&header, data, sizeof header);
    if (header.fileSize < sizeof(PpsHeader) || header.fileSize > size || header.frameCount == 0)
        return false;
    const uint64_t limit = header.fileSize;

    file->layout = PpsFrameLayout::Of(header.flags, header.width, header.height);
    const uint64_t frameBytes = file->layout.DecodedSize();
    if (frameBytes == 0 || header.decodedSize != frameBytes * header.frameCount || header.decodedSize > kMaxDecodedSize)
        return false;

    uint64_t at = sizeof(PpsHeader);
    file->paletteBytes = 0;
    if (header.flags & IMAGE_PPS_BLOCK) {
        file->paletteBytes = PPS_BLOCK_SIZE;
    } else if (header.flags & IMAGE_PALETTE) {
        if (header.paletteCount > 256)
            return false;
        file->paletteBytes = 3ull * header.paletteCount;
    }
    if (file->paletteBytes > limit - at)
        return false;
    file->paletteData = data + at;
    at += file->paletteBytes;

    file->frames.resize(header.frameCount);
    for (FrameInput& frame : file->frames) {
        if (sizeof(PpsFrameRecord) > limit - at)
            return false;
        std::memcpy(&frame.record, data + at, sizeof frame.record);
        at += sizeof(PpsFrameRecord);
        const uint64_t parts = uint64_t(frame.record.part1Size) + frame.record.part2Size;
        if (parts > limit - at || frame.record.decodedSize != frameBytes)
            return false;
        frame.part1 = data + at;
        frame.part2 = frame.part1 + frame.record.part1Size;
        at += parts;
    }
    file->anchor = 0;
    if (header.flags & IMAGE_ANCHOR) {
        if (4 > limit - at)
            return false;
        std::memcpy(&file->anchor, data + at, 4);
    }
    return true;
}

// Every frame's pixels (malloc), or null when a plane does not decode.
uint8_t* DecodePpsPixels(const PpsFile& file)
{
    const uint64_t frameBytes = file.layout.DecodedSize();
    uint8_t* pixels = static_cast<uint8_t*>(std::calloc(file.header.decodedSize, 1));
    if (!pixels)
        return nullptr;
    for (uint32_t f = 0; f < file.header.frameCount; ++f) {
        const uint8_t* previous = f ? pixels + (f - 1) * frameBytes : nullptr;
        if (!PpsDecodeFrame(file.frames[f], previous, pixels + f * frameBytes, file.layout, file.header.mode)) {
            std::free(pixels);
            return nullptr;
        }
    }
    return pixels;
}

// Fills out from the file's fields around the pixels, which it takes (null: none yet).
bool MakePpsRecord(const PpsFile& file, uint8_t* pixels, ImageRecord* out)
{
    const PpsHeader& header = file.header;
    ImageRecord record{};
    record.width = header.width;
    record.height = header.height;
    record.byteSize = header.decodedSize;
    record.colorKey = header.colorKey;
    record.frameCount = header.frameCount;
    record.flags = header.flags;
    record.paletteCount = header.paletteCount;
    record.pixels = pixels;
    record.framesPerRow = 1;
    if (file.paletteBytes) {
        record.palette = static_cast<uint8_t*>(std::malloc(file.paletteBytes));
        if (record.palette)
            std::memcpy(record.palette, file.paletteData, file.paletteBytes);
    }
    if ((header.flags & IMAGE_PPS_BLOCK) && !(header.flags & IMAGE_TRANSPARENT))
        record.colorKey = NO_KEY_INDEX;
    if (header.flags & IMAGE_DURATIONS) {
        record.durations = static_cast<uint32_t*>(std::malloc(4ull * header.frameCount));
        if (record.durations)
            for (uint32_t f = 0; f < header.frameCount; ++f)
                record.durations[f] = file.frames[f].record.duration;
    }
    if (header.flags & IMAGE_ANCHOR) {
        record.anchorX = int16_t(file.anchor >> 16);
        record.anchorY = int16_t(file.anchor & 0xFFFF);
    }
    if ((file.paletteBytes && !record.palette) || ((header.flags & IMAGE_DURATIONS) && !record.durations)) {
        FreeImageRecord(&record);
        return false;
    }
    *out = record;
    return true;
}

} // namespace

uint32_t PpsDecode(const uint8_t* data, uint64_t size, ImageRecord* out)
{
    PpsFile file;
    if (!ReadPpsFile(data, size, &file))
        return 0;
    uint8_t* pixels = DecodePpsPixels(file);
    if (!pixels || !MakePpsRecord(file, pixels, out))
        return 0;
    return file.header.decodedSize;
}

uint32_t PpsDecodeLater(const uint8_t* data, uint64_t size, ImageRecord* out)
{
    PpsFile file;
    if (!ReadPpsFile(data, size, &file))
        return 0;
    PendingPixels* pending = MakePendingPixels(data, file.header.fileSize, PendingDecode::Format::Pps);
    if (!pending || !MakePpsRecord(file, nullptr, out)) {
        delete pending;
        return 0;
    }
    out->pending = pending;
    return file.header.decodedSize;
}
