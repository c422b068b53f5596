// The checksum, the cipher and the coder, each beside its anchor: zlib's crc32 and OpenSSL's AES.

#include "net/Aes.h"
#include "net/Crc32.h"
#include "net/PacketCoder.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <random>
#include <vector>

namespace {

// Runs the project's checksum, block cipher and packet coder over pseudo-random input, with zlib
// and OpenSSL doing the same work as the first two for comparison. RandomBytes always starts from
// seed 1, so benchmarks given the same size process the same bytes.
std::vector<uint8_t> RandomBytes(size_t n)
{
    std::mt19937 random(1);
    std::vector<uint8_t> bytes(n);
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(random());
    return bytes;
}

const uint8_t kKey[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

void BM_Crc32(benchmark::State& state)
{
    std::vector<uint8_t> data = RandomBytes(static_cast<size_t>(state.range(0)));
    CCrc32 crc;
    for (auto _ : state)
        benchmark::DoNotOptimize(crc.Compute(data.data(), data.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Crc32)->Arg(4060)->Arg(65536);

void BM_Crc32_zlib(benchmark::State& state)
{
    std::vector<uint8_t> data = RandomBytes(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32(0, data.data(), static_cast<uInt>(data.size())));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Crc32_zlib)->Arg(4060)->Arg(65536);

void BM_Aes128Ecb(benchmark::State& state)
{
    std::vector<uint8_t> data = RandomBytes(static_cast<size_t>(state.range(0)));
    std::vector<uint8_t> out(data.size());
    CAesKey key;
    // The key is expanded once, before the loop, as in the OpenSSL benchmark, so only the block
    // encryption is timed.
    key.Init(kKey, 128);
    for (auto _ : state) {
        // The length is given in 16-byte blocks, 65536 / 16 = 4096, so sizes passed to Arg should
        // be multiples of 16.
        AesEncryptBlocks(key, data.data(), out.data(), data.size() / 16);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Aes128Ecb)->Arg(65536);

void BM_Aes128Ecb_OpenSSL(benchmark::State& state)
{
    std::vector<uint8_t> data = RandomBytes(static_cast<size_t>(state.range(0)));
    std::vector<uint8_t> out(data.size() + 16);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, kKey, nullptr);
    // With padding off and whole blocks as input, each update encrypts everything it is given and
    // carries nothing into the next.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    for (auto _ : state) {
        int nOut = 0;
        EVP_EncryptUpdate(ctx, out.data(), &nOut, data.data(), static_cast<int>(data.size()));
        benchmark::ClobberMemory();
    }
    EVP_CIPHER_CTX_free(ctx);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Aes128Ecb_OpenSSL)->Arg(65536);

// Encode and decode of one message with the game connection's settings: cipher on, no compression.
void BM_CoderRoundTrip(benchmark::State& state)
{
    std::vector<uint8_t> message = RandomBytes(static_cast<size_t>(state.range(0)));
    CNetBuffer buffer;
    for (auto _ : state) {
        // Coding works in place, so the buffer is emptied and refilled for each round. The copy
        // counts in the time, as does constructing the coder.
        buffer.Clear();
        buffer.Append(message.data(), static_cast<uint32_t>(message.size()));
        CPacketCoder coder(kKey, 128, PACKET_CIPHER_AES, 0);
        // Decoding takes what encoding left in the buffer, and is skipped if encoding failed.
        if (!coder.Code(buffer, PACKET_MODE_ENCODE) || !coder.Code(buffer, PACKET_MODE_DECODE))
            state.SkipWithError("coder failed");
    }
    // Each message is counted once, although it passes through the coder twice.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_CoderRoundTrip)->Arg(1024)->Arg(65536);

} // namespace
