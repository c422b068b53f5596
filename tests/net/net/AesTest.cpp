#include "net/Aes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<uint8_t> Hex(const std::string& text)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return bytes;
}

std::vector<AesForm> Forms()
{
    std::vector<AesForm> forms{AesForm::Table};
    if (AesBestForm() == AesForm::Instructions)
        forms.push_back(AesForm::Instructions);
    return forms;
}

} // namespace

// FIPS-197 appendices B and C, through both forms.
TEST(Aes, Fips197VectorsInBothForms)
{
    struct Case {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    const Case cases[] = {
        {"2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734", "3925841d02dc09fbdc118597196a0b32"},
        {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {"000102030405060708090a0b0c0d0e0f1011121314151617", "00112233445566778899aabbccddeeff",
         "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "00112233445566778899aabbccddeeff",
         "8ea2b7ca516745bfeafc49904b496089"},
    };
    for (AesForm form : Forms()) {
        for (const Case& c : cases) {
            std::vector<uint8_t> key = Hex(c.key);
            CAesKey aes;
            ASSERT_TRUE(aes.Init(key.data(), static_cast<int>(key.size() * 8)));
            std::vector<uint8_t> block = Hex(c.plain);
            AesEncryptBlocks(aes, block.data(), block.data(), 1, form);
            EXPECT_EQ(block, Hex(c.cipher)) << c.key << " form " << int(form);
            AesDecryptBlocks(aes, block.data(), block.data(), 1, form);
            EXPECT_EQ(block, Hex(c.plain)) << c.key << " form " << int(form);
        }
    }
}

// Many blocks at once (the instruction form works in groups of eight) give the same blocks as
// one at a time in the table form.
TEST(Aes, FormsAgreeOnManyBlocks)
{
    std::mt19937 random(3);
    std::vector<uint8_t> key(16), data(16 * 37);
    for (uint8_t& b : key)
        b = static_cast<uint8_t>(random());
    for (uint8_t& b : data)
        b = static_cast<uint8_t>(random());
    CAesKey aes;
    ASSERT_TRUE(aes.Init(key.data(), 128));

    std::vector<uint8_t> oneByOne(data.size());
    for (size_t i = 0; i < 37; ++i)
        AesEncryptBlocks(aes, data.data() + 16 * i, oneByOne.data() + 16 * i, 1, AesForm::Table);
    for (AesForm form : Forms()) {
        std::vector<uint8_t> out(data.size());
        AesEncryptBlocks(aes, data.data(), out.data(), 37, form);
        EXPECT_EQ(out, oneByOne);
        AesDecryptBlocks(aes, out.data(), out.data(), 37, form);
        EXPECT_EQ(out, data);
    }
}

TEST(Aes, KeyLengthsOtherThan128_192_256AreRefused)
{
    uint8_t key[32] = {};
    CAesKey aes;
    for (int bits : {0, 64, 96, 160, 224, 257, -8})
        EXPECT_FALSE(aes.Init(key, bits)) << bits;
    EXPECT_FALSE(aes.Init(nullptr, 128));
    // Lengths that round up to a supported word count.
    for (int bits : {97, 128, 161, 192, 225, 256})
        EXPECT_TRUE(aes.Init(key, bits)) << bits;
}

// The tables are built on first use; threads that start coding together all see whole tables
// (each test runs in a process of its own, so this is the process's first use).
TEST(Aes, FirstUseFromSeveralThreads)
{
    uint8_t key[16] = {};
    std::vector<uint8_t> expected = Hex("66e94bd4ef8a2c3b884cfa59ca342b2e"); // AES-128, zero key, zero block
    std::vector<std::thread> threads;
    std::atomic<int> nWrong{0};
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            CAesKey aes;
            aes.Init(key, 128);
            std::vector<uint8_t> block(16, 0);
            AesEncryptBlocks(aes, block.data(), block.data(), 1, AesForm::Table);
            if (block != expected)
                ++nWrong;
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(nWrong, 0);
}
