#include "engine/util/ZlibBuffer.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Smallest output block and growth step, for empty or tiny inputs.
constexpr DWORD kMinGrowth = 64;

} // namespace

std::unique_ptr<BYTE[]> CompressBuffer(DWORD* outLength, const void* input, DWORD n)
{
    *outLength = 0;
    // zlib wants a real output block, so an empty input still gets a small one.
    const DWORD step = std::max(n, kMinGrowth);
    std::vector<BYTE> work(step);
    for (;;) {
        uLongf produced = static_cast<uLongf>(work.size());
        const int result = compress(work.data(), &produced, static_cast<const Bytef*>(input), n);
        if (result == Z_OK) {
            std::unique_ptr<BYTE[]> block(new BYTE[produced]);
            std::memcpy(block.get(), work.data(), produced);
            *outLength = static_cast<DWORD>(produced);
            return block;
        }
        if (result != Z_BUF_ERROR || work.size() + step > 0xFFFFFFFFu)
            return nullptr;
        work.resize(work.size() + step);
    }
}

std::unique_ptr<BYTE[]> UncompressBuffer(DWORD* length, const void* input, DWORD n)
{
    const DWORD expected = *length;
    *length = 0;
    if (expected > kMaxUncompressedSize)
        return nullptr;
    // One byte more than expected, so that an empty result still has a block.
    std::unique_ptr<BYTE[]> block(new BYTE[expected + 1]());
    uLongf produced = expected;
    if (uncompress(block.get(), &produced, static_cast<const Bytef*>(input), n) != Z_OK)
        return nullptr;
    *length = static_cast<DWORD>(produced);
    return block;
}
