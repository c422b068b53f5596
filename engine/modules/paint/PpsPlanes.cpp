#include "engine/modules/paint/PpsPlanes.h"

#include <zlib.h>

#include "engine/modules/paint/PpsFormat.h"

PpsBytes PpsDeflate(const uint8_t* data, uint32_t size)
{
    // Grow by the input's length while zlib says the output did not fit.
    uLongf step = size ? size : 1;
    PpsBytes out(step);
    for (;;) {
        uLongf length = out.size();
        const int rc = compress(out.data(), &length, data, size);
        if (rc == Z_OK) {
            out.resize(length);
            out.shrink_to_fit();
            return out;
        }
        if (rc != Z_BUF_ERROR)
            return {};
        out.resize(out.size() + step);
    }
}

PpsBytes PpsPackBest(const uint8_t* units, uint32_t n, uint32_t unitSize, uint32_t* coding)
{
    PpsBytes rle = unitSize == 3 ? PpsRleColors(units, n) : PpsRleBytes(units, n);
    PpsBytes zipped = PpsDeflate(units, n * unitSize);
    if (rle.size() <= zipped.size()) {
        *coding |= PPS_CODING_RLE;
        return rle;
    }
    *coding |= PPS_CODING_ZLIB;
    return zipped;
}

bool PpsUnpackPlane(const uint8_t* data, uint64_t size, uint8_t* out, uint64_t outSize)
{
    if (size > UINT32_MAX || outSize > UINT32_MAX)
        return false;
    uLongf length = uLongf(outSize);
    // zlib wants a non-null destination even for an empty plane.
    uint8_t empty = 0;
    if (uncompress(outSize ? out : &empty, &length, data, uLong(size)) != Z_OK)
        return false;
    return length == outSize;
}

void PpsSplitPlanes(const uint8_t* pixels, uint32_t n, uint32_t bytesPerPixel, PpsBytes* first, PpsBytes* alpha)
{
    const uint32_t firstBytes = bytesPerPixel - 1;
    first->resize(size_t(n) * firstBytes);
    alpha->resize(n);
    uint8_t* f = first->data();
    for (uint32_t i = 0; i < n; ++i, pixels += bytesPerPixel, f += firstBytes) {
        for (uint32_t c = 0; c < firstBytes; ++c)
            f[c] = pixels[c];
        (*alpha)[i] = pixels[firstBytes];
    }
}

namespace {

// The merge with the first plane's width known to the compiler, which then unrolls and
// vectorises it: every picture of a skin is decoded through here at start-up.
template <uint32_t FirstBytes>
void MergePlanesOf(const uint8_t* first, const uint8_t* alpha, uint32_t n, uint8_t* pixels)
{
    for (uint32_t i = 0; i < n; ++i, pixels += FirstBytes + 1, first += FirstBytes) {
        for (uint32_t c = 0; c < FirstBytes; ++c)
            pixels[c] = first[c];
        pixels[FirstBytes] = alpha ? alpha[i] : 255;
    }
}

} // namespace

void PpsMergePlanes(const uint8_t* first, const uint8_t* alpha, uint32_t n, uint32_t bytesPerPixel, uint8_t* pixels)
{
    if (bytesPerPixel == 4)
        MergePlanesOf<3>(first, alpha, n, pixels);
    else if (bytesPerPixel == 2)
        MergePlanesOf<1>(first, alpha, n, pixels);
}
