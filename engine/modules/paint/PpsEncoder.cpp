#include <cstring>

#include "engine/modules/paint/PpsCodec.h"
#include "engine/modules/paint/PpsFrameLayout.h"
#include "engine/modules/paint/PpsPlanes.h"

namespace {

struct CodedFrame {
    uint32_t coding = 0;
    PpsBytes part1, part2;
    size_t Size() const { return part1.size() + part2.size(); }
};

bool ModeStoresPlanes(uint8_t mode)
{
    return mode == PPS_MODE_RAW || mode == PPS_MODE_RLE || mode == PPS_MODE_RLE_ZLIB || mode == PPS_MODE_ZLIB ||
           mode == PPS_MODE_BEST;
}

// Codes one frame's pixels (already XORed for a delta) with the file's mode.
CodedFrame PpsEncodeFrame(const uint8_t* pixels, const PpsFrameLayout& layout, uint8_t mode, uint32_t coding)
{
    CodedFrame coded;
    coded.coding = coding;
    if (!ModeStoresPlanes(mode))
        return coded;
    const uint32_t n = uint32_t(layout.pixelCount);
    if (mode == PPS_MODE_RAW) {
        coded.part1.assign(pixels, pixels + layout.DecodedSize());
        return coded;
    }
    PpsBytes first, alpha;
    if (layout.bytesPerPixel == 1) {
        first.assign(pixels, pixels + n);
    } else {
        PpsSplitPlanes(pixels, n, layout.bytesPerPixel, &first, &alpha);
    }
    const bool withAlpha = (coding & PPS_CODING_ALPHA) && layout.bytesPerPixel > 1;
    auto rle = [&](const PpsBytes& plane, uint32_t unit) {
        return unit == 3 ? PpsRleColors(plane.data(), n) : PpsRleBytes(plane.data(), uint32_t(plane.size()));
    };
    switch (mode) {
    case PPS_MODE_RLE:
        coded.part1 = rle(first, layout.unitSize);
        if (withAlpha)
            coded.part2 = rle(alpha, 1);
        break;
    case PPS_MODE_RLE_ZLIB:
        coded.part1 = rle(first, layout.unitSize);
        if (withAlpha)
            coded.part2 = PpsDeflate(alpha.data(), n);
        break;
    case PPS_MODE_ZLIB:
        coded.part1 = PpsDeflate(first.data(), uint32_t(first.size()));
        if (withAlpha)
            coded.part2 = PpsDeflate(alpha.data(), n);
        break;
    default: // PPS_MODE_BEST
        coded.part1 = PpsPackBest(first.data(), n, layout.unitSize, &coded.coding);
        if (withAlpha)
            coded.part2 = PpsDeflate(alpha.data(), n);
        break;
    }
    return coded;
}

template <typename T> void Append(PpsBytes& out, const T& value)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof value);
}

} // namespace

std::vector<uint8_t> PpsEncode(const ImageRecord& record, const uint8_t* block, uint8_t mode)
{
    DecodePendingPixels(record);
    const PpsFrameLayout layout = PpsFrameLayout::Of(record.flags, record.width, record.height);
    const uint64_t frameBytes = layout.DecodedSize();
    const uint64_t total = frameBytes * record.frameCount;
    if (record.frameCount == 0 || total > record.byteSize || total > UINT32_MAX || !record.pixels)
        return {};

    std::vector<CodedFrame> frames;
    PpsBytes delta(frameBytes);
    const uint8_t* previous = nullptr;
    for (uint32_t f = 0; f < record.frameCount; ++f) {
        const uint8_t* current = record.pixels + f * frameBytes;
        CodedFrame best = PpsEncodeFrame(current, layout, mode, layout.PlainCoding());
        if (previous) {
            for (uint64_t i = 0; i < frameBytes; ++i)
                delta[i] = current[i] ^ previous[i];
            CodedFrame xored = PpsEncodeFrame(delta.data(), layout, mode, layout.PlainCoding() | PPS_CODING_DELTA);
            if (xored.Size() < best.Size())
                best = std::move(xored);
        }
        frames.push_back(std::move(best));
        previous = current;
    }

    PpsHeader header{};
    std::memcpy(header.magic, "pps", 3);
    header.mode = mode;
    header.flags = record.flags;
    header.frameCount = record.frameCount;
    header.width = record.width;
    header.height = record.height;
    header.colorKey = record.colorKey;
    header.decodedSize = uint32_t(total);
    header.paletteCount = record.paletteCount;
    uint64_t fileSize = sizeof(PpsHeader);
    if (record.flags & IMAGE_PPS_BLOCK) {
        fileSize += PPS_BLOCK_SIZE;
    } else if (record.flags & IMAGE_PALETTE) {
        fileSize += 3ull * record.paletteCount;
    }
    for (const CodedFrame& frame : frames)
        fileSize += sizeof(PpsFrameRecord) + frame.Size();
    if (record.flags & IMAGE_ANCHOR)
        fileSize += 4;
    if (fileSize > UINT32_MAX)
        return {};
    header.fileSize = uint32_t(fileSize);

    PpsBytes out;
    out.reserve(fileSize);
    Append(out, header);
    if (record.flags & IMAGE_PPS_BLOCK) {
        const uint8_t zeros[PPS_BLOCK_SIZE] = {};
        const uint8_t* source = block ? block : zeros;
        out.insert(out.end(), source, source + PPS_BLOCK_SIZE);
    } else if (record.flags & IMAGE_PALETTE) {
        const size_t bytes = 3ull * record.paletteCount;
        if (record.palette) {
            out.insert(out.end(), record.palette, record.palette + bytes);
        } else {
            out.resize(out.size() + bytes, 0);
        }
    }
    const bool timed = record.frameCount > 1 && (record.flags & IMAGE_DURATIONS) && record.durations;
    for (uint32_t f = 0; f < frames.size(); ++f) {
        const CodedFrame& frame = frames[f];
        const PpsFrameRecord fr{frame.coding, timed ? record.durations[f] : 0, uint32_t(frame.part1.size()),
                                uint32_t(frame.part2.size()), uint32_t(frameBytes)};
        Append(out, fr);
        out.insert(out.end(), frame.part1.begin(), frame.part1.end());
        out.insert(out.end(), frame.part2.begin(), frame.part2.end());
    }
    if (record.flags & IMAGE_ANCHOR) {
        const uint32_t anchor = (uint32_t(uint16_t(record.anchorX)) << 16) | uint16_t(record.anchorY);
        Append(out, anchor);
    }
    return out;
}
