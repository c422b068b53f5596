/*
 * Checks the two layers a message passes through on its way to the wire and back. Encoding puts
 * the compression layer around the message and then the cipher layer around that; decoding strips
 * them in the reverse order. Each layer has a 20-byte header with flags, the length of its input
 * and the length of its payload, and decoding goes by these flags, not by those of the coder. The
 * tests run the coder whole, run single layers on hand-made bytes, and call the block cipher
 * beneath directly.
 */
#include "net/PacketCoder.h"
#include "net/NetLimits.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// Sixteen bytes, to match the key length of 128 bits passed along with it.
const uint8_t kKey[16] = {0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6,
                          0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c};

std::vector<uint8_t> Contents(const CNetBuffer& buffer)
{
    return std::vector<uint8_t>(buffer.GetPtr(), buffer.GetPtr() + buffer.GetSize());
}

void Fill(CNetBuffer& buffer, const std::vector<uint8_t>& bytes)
{
    // Append adds to what is there, so the buffer is emptied first.
    buffer.Clear();
    buffer.Append(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

PacketLayerHeader HeaderAt(const CNetBuffer& buffer, uint32_t nOffset)
{
    PacketLayerHeader header;
    // Copying the header out avoids any demand on the alignment of the offset.
    std::memcpy(&header, buffer.GetPtr(nOffset), sizeof(header));
    return header;
}

std::vector<uint8_t> Message(size_t n, bool bCompressible)
{
    // The length is the seed, so a given n yields the same bytes in each call and a test can
    // rebuild its expected data. The random bytes hardly compress, whereas the 17-character phrase
    // repeats and compresses well.
    std::mt19937 random(static_cast<unsigned>(n));
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = bCompressible ? static_cast<uint8_t>("table chair card "[i % 17]) : static_cast<uint8_t>(random());
    return bytes;
}

// A layer with the header flags given, around the payload.
std::vector<uint8_t> Layer(uint32_t dwFlags, uint32_t nInput, const std::vector<uint8_t>& payload)
{
    // The payload length is the true one here; a test that needs a wrong length changes the bytes
    // afterwards.
    PacketLayerHeader header{dwFlags, nInput, {0, 0}, static_cast<uint32_t>(payload.size())};
    std::vector<uint8_t> bytes(sizeof(header) + payload.size());
    std::memcpy(bytes.data(), &header, sizeof(header));
    if (!payload.empty())
        std::memcpy(bytes.data() + sizeof(header), payload.data(), payload.size());
    return bytes;
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& input, int flush)
{
    z_stream stream{};
    deflateInit(&stream, Z_DEFAULT_COMPRESSION);
    // A single deflate call has to hold the whole output. deflateBound is meant for a finished
    // stream, and the 64 bytes more leave room for a flush marker.
    std::vector<uint8_t> out(deflateBound(&stream, static_cast<uLong>(input.size())) + 64);
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, flush);
    // avail_out counts the unused bytes at the end, which are cut off here.
    out.erase(out.end() - stream.avail_out, out.end());
    // After a sync flush the stream is unfinished and deflateEnd reports that as an error, but it
    // still frees the state, so the result isn't checked.
    deflateEnd(&stream);
    return out;
}

} // namespace

TEST(PacketCoder, CodedLengths)
{
    struct Case {
        uint32_t dwCipher;
        uint32_t n;
        uint32_t coded;
    };
    // With the cipher off, each layer just adds its header: 28 + 20 + 20 = 68. With it on, 11 and
    // 12 lie on either side of a block limit: 31 bytes round down to 16, giving 16 + 16 + 20 = 52,
    // while 32 stay 32, giving 32 + 16 + 20 = 68. An input of whole blocks thus still gains one
    // more.
    const Case cases[] = {
        {0, 0, 40},
        {0, 28, 68},
        {0, 5000, 5040},
        // Cipher on: the compression layer's n + 20 bytes, rounded down to 16, plus 16, plus 20.
        {0x100, 28, 84},
        {0x100, 0, 52},
        {0x100, 11, 52},
        {0x100, 12, 68},
        {0x100, 4000, 4052},
    };
    for (const Case& c : cases) {
        CPacketCoder coder(kKey, 128, c.dwCipher, 0);
        CNetBuffer buffer;
        std::vector<uint8_t> message = Message(c.n, false);
        Fill(buffer, message);
        ASSERT_TRUE(coder.Code(buffer, PACKET_MODE_ENCODE));
        EXPECT_EQ(buffer.GetSize(), c.coded) << c.dwCipher << " " << c.n;

        PacketLayerHeader outer = HeaderAt(buffer, 0);
        EXPECT_EQ(outer.dwFlags, c.dwCipher);
        // The outer layer's input is the inner layer with its header. Decoding needs this length
        // to drop the padding: for n = 11 the cipher yields 32 bytes, of which 31 count.
        EXPECT_EQ(outer.dwInputLength, c.n + 20);
        EXPECT_EQ(outer.dwReserved[0] | outer.dwReserved[1], 0u);
        EXPECT_EQ(outer.dwPayloadLength, c.coded - 20);

        ASSERT_TRUE(coder.Code(buffer, PACKET_MODE_DECODE));
        EXPECT_EQ(Contents(buffer), message);
    }
}

TEST(PacketCoder, PlainLayersShowTheMessage)
{
    CPacketCoder coder(kKey, 128, 0, 0);
    CNetBuffer buffer;
    Fill(buffer, {'h', 'i'});
    ASSERT_TRUE(coder.Code(buffer, PACKET_MODE_ENCODE));
    // The outer header is at 0, the inner one at 20 and the message at 40.
    PacketLayerHeader outer = HeaderAt(buffer, 0), inner = HeaderAt(buffer, 20);
    EXPECT_EQ(outer.dwFlags, 0u);
    EXPECT_EQ(outer.dwInputLength, 22u);
    EXPECT_EQ(inner.dwFlags, 0u);
    EXPECT_EQ(inner.dwInputLength, 2u);
    EXPECT_EQ(inner.dwPayloadLength, 2u);
    EXPECT_EQ(*buffer.GetPtr(40), 'h');
}

TEST(PacketCoder, RoundTripsThroughBothLayers)
{
    for (bool bCompressible : {true, false}) {
        // With pieces of 32 KiB, 40000 takes two pieces, 65536 fills exactly two and 200000 needs
        // seven, so both full and partly filled last pieces occur.
        for (size_t n : {1, 28, 1024, 4000, 40000, 65536, 200000}) {
            CPacketCoder coder(kKey, 128, PACKET_CIPHER_AES, PACKET_COMPRESS_ZLIB);
            std::vector<uint8_t> message = Message(n, bCompressible);
            CNetBuffer buffer;
            Fill(buffer, message);
            ASSERT_TRUE(coder.Code(buffer, PACKET_MODE_ENCODE));
            if (bCompressible) {
                // The fixed 100 covers headers, padding and stream overhead, which outweigh the
                // message when n is 1.
                EXPECT_LT(buffer.GetSize(), n / 4 + 100) << n;
            }
            // Any coder with the same key decodes it, whatever its own flags.
            CPacketCoder other(kKey, 128, 0, 0);
            ASSERT_TRUE(other.Code(buffer, PACKET_MODE_DECODE)) << n;
            EXPECT_EQ(Contents(buffer), message) << n;
        }
    }
}

// The compression layer sends a stream that ends at a sync-flush point, unfinished.
TEST(PacketCoder, CompressionWritesSyncFlushedStream)
{
    CPacketCoder coder(kKey, 128, 0, PACKET_COMPRESS_ZLIB);
    std::vector<uint8_t> message = Message(100000, true);
    CNetBuffer buffer;
    Fill(buffer, message);
    ASSERT_TRUE(coder.CompressionLayer(buffer, PACKET_MODE_ENCODE));
    PacketLayerHeader header = HeaderAt(buffer, 0);
    EXPECT_EQ(header.dwFlags, PACKET_COMPRESS_ZLIB);
    EXPECT_EQ(header.dwInputLength, 100000u);
    ASSERT_EQ(header.dwPayloadLength, buffer.GetSize() - 20);
    // A sync flush ends in an empty stored block, whose lengths are these four bytes. The receiver
    // can inflate everything up to there without an end of stream.
    const uint8_t* pEnd = buffer.GetPtr(buffer.GetSize() - 4);
    EXPECT_EQ(std::vector<uint8_t>(pEnd, pEnd + 4), (std::vector<uint8_t>{0x00, 0x00, 0xFF, 0xFF}));

    // The first 32 KiB piece ends in a flush marker of its own: the stream of that piece alone
    // is a prefix of the whole.
    std::vector<uint8_t> firstPiece(message.begin(), message.begin() + 32768);
    // The bytes match only while the coder deflates with settings that give the same output as the
    // helper, so a changed compression level there can fail this test.
    std::vector<uint8_t> prefix = Deflate(firstPiece, Z_SYNC_FLUSH);
    EXPECT_EQ(std::memcmp(buffer.GetPtr(20), prefix.data(), prefix.size()), 0);

    ASSERT_TRUE(coder.CompressionLayer(buffer, PACKET_MODE_DECODE));
    EXPECT_EQ(Contents(buffer), message);
}

TEST(PacketCoder, CompressionFailureSendsPlain)
{
    CPacketCoder coder(kKey, 128, 0, PACKET_COMPRESS_ZLIB);
    CNetBuffer buffer;
    ASSERT_TRUE(coder.CompressionLayer(buffer, PACKET_MODE_ENCODE)); // nothing to compress
    // Only the header is left, and its zero flags tell the receiver that no inflating is needed,
    // although this coder was set to compress.
    EXPECT_EQ(buffer.GetSize(), 20u);
    EXPECT_EQ(HeaderAt(buffer, 0).dwFlags, 0u);
}

TEST(PacketCoder, DecompressionAcceptsFinishedStream)
{
    std::vector<uint8_t> message = Message(5000, true);
    CPacketCoder coder(kKey, 128, 0, 0);
    CNetBuffer buffer;
    // The coder's own streams stay open, but a peer may close its stream with a final block and
    // checksum, and that must decode as well.
    Fill(buffer, Layer(PACKET_COMPRESS_ZLIB, 5000, Deflate(message, Z_FINISH)));
    ASSERT_TRUE(coder.CompressionLayer(buffer, PACKET_MODE_DECODE));
    EXPECT_EQ(Contents(buffer), message);
}

TEST(PacketCoder, DecodedPayloadIsCutToTheRecordedLength)
{
    std::vector<uint8_t> plain = Message(32, false);
    // 32 bytes are whole blocks, so the cipher adds one more: 32 + 16 = 48.
    std::vector<uint8_t> cipher(48);
    uint32_t n = 48;
    ASSERT_TRUE(
        CPacketCipher::Crypt(kKey, 128, plain.data(), 32, cipher.data(), &n, PACKET_CIPHER_AES | PACKET_ENCODE));
    CPacketCoder coder(kKey, 128, 0, 0);
    CNetBuffer buffer;
    // The header claims 7 bytes of input, so of the decoded blocks only the first 7 may remain.
    Fill(buffer, Layer(PACKET_CIPHER_AES, 7, cipher));
    ASSERT_TRUE(coder.CipherLayer(buffer, PACKET_MODE_DECODE));
    EXPECT_EQ(Contents(buffer), std::vector<uint8_t>(plain.begin(), plain.begin() + 7));
}

TEST(PacketCoder, DecodingRefusesMalformedLayers)
{
    // Three whole blocks, so that the rows using it are refused for their header alone.
    std::vector<uint8_t> cipher48(48, 0x5A);
    std::vector<uint8_t> deflated = Deflate(Message(5000, true), Z_SYNC_FLUSH);
    std::vector<uint8_t> truncated(deflated.begin(), deflated.begin() + deflated.size() / 2);
    std::vector<uint8_t> finished = Deflate(Message(5000, true), Z_FINISH);
    std::vector<uint8_t> trailing = finished;
    trailing.push_back(0);
    // Zeros shrink to very little, so a small packet would inflate to one byte more than the cap.
    std::vector<uint8_t> bomb = Deflate(std::vector<uint8_t>(NET_MAX_MESSAGE_SIZE + 1), Z_SYNC_FLUSH);
    std::vector<uint8_t> corrupt = deflated;
    // The zlib header takes two bytes, so index 2 is the first byte of deflate data. Its bits 1
    // and 2 hold the block type, and 0xFF sets both, which is the reserved type.
    corrupt[2] = 0xFF; // an invalid block type
    std::vector<uint8_t> plainTooShort = Layer(0, 3, {1, 2, 3});
    // The header still says 3 while 2 bytes are left.
    plainTooShort.pop_back();

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool bCipherLayer;
    };
    const Case cases[] = {
        {"shorter than a header", std::vector<uint8_t>(19), true},
        {"empty", {}, false},
        {"cipher payload length not the rest", Layer(PACKET_CIPHER_AES, 40, std::vector<uint8_t>(32)), true},
        {"plain payload length not the rest", plainTooShort, false},
        {"cipher payload not whole blocks", Layer(PACKET_CIPHER_AES, 10, std::vector<uint8_t>(20)), true},
        {"recorded input longer than the payload", Layer(PACKET_CIPHER_AES, 49, cipher48), true},
        {"cipher header without the cipher bit", Layer(0x200, 48, cipher48), true},
        {"compression header without the zlib bit", Layer(0x100, 5000, deflated), false},
        {"corrupt deflate data", Layer(PACKET_COMPRESS_ZLIB, 5000, corrupt), false},
        {"stream cut inside a block", Layer(PACKET_COMPRESS_ZLIB, 5000, truncated), false},
        {"bytes after a finished stream", Layer(PACKET_COMPRESS_ZLIB, 5000, trailing), false},
        {"inflates beyond the message cap", Layer(PACKET_COMPRESS_ZLIB, 0, bomb), false},
        {"no bytes come out", Layer(PACKET_COMPRESS_ZLIB, 0, Deflate({}, Z_SYNC_FLUSH)), false},
        // A direction bit in the header must not turn decoding into encoding.
        {"direction bit in the header", Layer(PACKET_COMPRESS_ZLIB | PACKET_ENCODE, 4, {'a', 'b', 'c', 'd'}), false},
    };
    for (const Case& c : cases) {
        // Both flags are on here, so a row whose header lacks the bit shows that the coder's own
        // setting doesn't stand in for it.
        CPacketCoder coder(kKey, 128, PACKET_CIPHER_AES, PACKET_COMPRESS_ZLIB);
        CNetBuffer buffer;
        Fill(buffer, c.bytes);
        bool bOk = c.bCipherLayer ? coder.CipherLayer(buffer, PACKET_MODE_DECODE)
                                  : coder.CompressionLayer(buffer, PACKET_MODE_DECODE);
        EXPECT_FALSE(bOk) << c.what;
    }

    CPacketCoder coder(kKey, 128, 0, 0);
    CNetBuffer buffer;
    for (int nMode : {0, 3, -1})
        EXPECT_FALSE(coder.Code(buffer, nMode)) << nMode;
}

TEST(PacketCipher, LengthRules)
{
    struct Case {
        uint32_t n;
        uint32_t out;
    };
    // The output is n rounded down to 16, plus 16: 15 gives 16, 16 gives 32 and 20 gives 32.
    for (const Case& c : {Case{0, 16}, Case{1, 16}, Case{15, 16}, Case{16, 32}, Case{20, 32}, Case{32, 48}}) {
        uint32_t nOut = 0;
        std::vector<uint8_t> input = Message(c.n, false);
        // With no output buffer the call only reports the length needed, which sizes the buffer
        // for the second call.
        ASSERT_TRUE(
            CPacketCipher::Crypt(kKey, 128, input.data(), c.n, nullptr, &nOut, PACKET_CIPHER_AES | PACKET_ENCODE));
        EXPECT_EQ(nOut, c.out) << c.n;
        std::vector<uint8_t> out(nOut);
        ASSERT_TRUE(
            CPacketCipher::Crypt(kKey, 128, input.data(), c.n, out.data(), &nOut, PACKET_CIPHER_AES | PACKET_ENCODE));
        // The last block holds the tail padded with zeros.
        std::vector<uint8_t> back(nOut);
        uint32_t nBack = nOut;
        ASSERT_TRUE(
            CPacketCipher::Crypt(kKey, 128, out.data(), nOut, back.data(), &nBack, PACKET_CIPHER_AES | PACKET_DECODE));
        // Decoding reports its length by the same rule as encoding: 32 bytes in give 48, although
        // a buffer of 32 was room enough. The real length of a message therefore has to come from
        // the layer header.
        EXPECT_EQ(nBack, nOut + 16);
        std::vector<uint8_t> expected = input;
        // For n = 20 this adds 12 zeros, for n = 16 a whole block of them.
        expected.resize(nOut, 0);
        EXPECT_EQ(back, expected) << c.n;
    }

    uint8_t block[32] = {};
    // 32 is just enough for 16 bytes of input, so the first call is refused for its flags and not
    // for want of room.
    uint32_t nOut = sizeof(block);
    EXPECT_FALSE(CPacketCipher::Crypt(kKey, 128, block, 16, block, &nOut, PACKET_ENCODE));
    EXPECT_FALSE(CPacketCipher::Crypt(kKey, 128, block, 16, block, &nOut, PACKET_CIPHER_AES));
    // 17 bytes are no whole number of blocks, which decoding refuses even when only the length is
    // asked for.
    EXPECT_FALSE(CPacketCipher::Crypt(kKey, 128, block, 17, nullptr, &nOut, PACKET_CIPHER_AES | PACKET_DECODE));
    EXPECT_FALSE(CPacketCipher::Crypt(kKey, 100 * 8, block, 16, block, &nOut, PACKET_CIPHER_AES | PACKET_ENCODE));
    nOut = 31; // too little room for 16 bytes' output of 32
    EXPECT_FALSE(CPacketCipher::Crypt(kKey, 128, block, 16, block, &nOut, PACKET_CIPHER_AES | PACKET_ENCODE));
}
