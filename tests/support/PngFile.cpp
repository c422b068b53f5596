/*
 * Encodes a rectangle of a screenshot as a PNG in memory, then writes it out in one go. WritePng
 * cuts the rectangle to the screen, lays out the raw rows, compresses them and wraps the result
 * with PutChunk, which uses PutWord for lengths and checksums. The file is opened only after the
 * compression has succeeded, so an empty rectangle leaves an existing file as it was.
 */
#include "tests/support/PngFile.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <fstream>

namespace {

void PutWord(std::string& out, uint32_t n)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((n >> shift) & 0xFF));
}

void PutChunk(std::string& out, const char* type, const std::string& data)
{
    PutWord(out, static_cast<uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    PutWord(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

} // namespace

bool WritePng(const XScreenshot& shot, const std::string& file, int left, int top, int right, int bottom)
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, shot.Width());
    bottom = std::min(bottom, shot.Height());
    if (right <= left || bottom <= top)
        return false;
    const int w = right - left, h = bottom - top;
    std::string raw;
    // Three bytes a pixel and one filter byte a row: 10 x 2 pixels take 2 * 31 = 62 bytes.
    raw.reserve(static_cast<size_t>(h) * (w * 3 + 1));
    for (int y = top; y < bottom; ++y) {
        raw.push_back(0); // no filter
        for (int x = left; x < right; ++x)
            for (int c : shot.Rgb(x, y))
                raw.push_back(static_cast<char>(c));
    }
    // The bound is the worst case; compress2 replaces it with the size really used, to which the
    // buffer is then cut.
    uLongf packedSize = compressBound(raw.size());
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  raw.size(), 6) != Z_OK)
        return false;
    packed.resize(packedSize);
    std::string header;
    PutWord(header, static_cast<uint32_t>(w));
    PutWord(header, static_cast<uint32_t>(h));
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, no filter, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", "");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    // A failed open shows here too, as the write then does nothing and the stream stays failed.
    return static_cast<bool>(out);
}
