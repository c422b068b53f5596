#include <cstring>

#include "engine/modules/paint/PpsFormat.h"
#include "engine/modules/paint/PpsPlanes.h"

namespace {

void PutBlockHeader(PpsBytes& out, bool literal, uint32_t length)
{
    const uint8_t literalBit = literal ? 1 : 0;
    if (length < 64) {
        out.push_back(uint8_t((length << 2) | literalBit));
    } else {
        out.push_back(uint8_t(((length & 63) << 2) | 2 | literalBit));
        out.push_back(uint8_t(length >> 6));
    }
}

PpsBytes RleEncode(const uint8_t* units, uint32_t n, uint32_t unitSize)
{
    auto same = [&](uint32_t a, uint32_t b) {
        return std::memcmp(units + a * unitSize, units + b * unitSize, unitSize) == 0;
    };
    auto isMember = [&](uint32_t i) { return (i > 0 && same(i, i - 1)) || (i + 1 < n && same(i, i + 1)); };
    PpsBytes out;
    uint32_t i = 0;
    while (i < n) {
        const bool run = isMember(i);
        uint32_t end = i + 1;
        if (run) {
            while (end < n && end - i < PPS_MAX_RUN && same(end, i))
                ++end;
        } else {
            while (end < n && end - i < PPS_MAX_RUN && !isMember(end))
                ++end;
        }
        const uint32_t length = end - i;
        PutBlockHeader(out, !run, length);
        const uint8_t* first = units + size_t(i) * unitSize;
        out.insert(out.end(), first, first + size_t(run ? 1 : length) * unitSize);
        i = end;
    }
    return out;
}

} // namespace

PpsBytes PpsRleBytes(const uint8_t* units, uint32_t n) { return RleEncode(units, n, 1); }
PpsBytes PpsRleColors(const uint8_t* units, uint32_t n) { return RleEncode(units, n, 3); }

bool PpsRleDecode(const uint8_t* data, uint64_t size, uint32_t unitSize, uint8_t* out, uint64_t outSize)
{
    uint64_t in = 0, written = 0;
    while (written < outSize) {
        if (in >= size)
            return false;
        const uint8_t h = data[in++];
        uint64_t length = h >> 2;
        if (h & 2) {
            if (in >= size)
                return false;
            length |= uint64_t(data[in++]) << 6;
        }
        const uint64_t bytes = length * unitSize;
        if (bytes > outSize - written)
            return false;
        if (h & 1) {
            if (bytes > size - in)
                return false;
            std::memcpy(out + written, data + in, bytes);
            in += bytes;
        } else {
            if (unitSize > size - in)
                return false;
            for (uint64_t k = 0; k < length; ++k)
                std::memcpy(out + written + k * unitSize, data + in, unitSize);
            in += unitSize;
        }
        written += bytes;
    }
    return true;
}
