// The packet decoder over arbitrary bytes: it must refuse or decode, never crash or read
// outside the buffer, whatever the layer headers claim.

#include "net/PacketCoder.h"

#include <cstddef>
#include <cstdint>

namespace {
const uint8_t kKey[16] = {0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6,
                          0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    CNetBuffer buffer;
    buffer.Append(data, static_cast<uint32_t>(size));
    CPacketCoder coder(kKey, 128, PACKET_CIPHER_AES, PACKET_COMPRESS_ZLIB);
    coder.Code(buffer, PACKET_MODE_DECODE);
    return 0;
}
