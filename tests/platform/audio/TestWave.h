#pragma once
// A PCM wave image of a given length, for the audio tests: silent, or held at one 8-bit
// level (0x80 is silence).

#include <cstdint>
#include <cstring>
#include <vector>

inline std::vector<uint8_t> MakeTestWave(uint32_t milliseconds, uint32_t sampleRate = 8000, uint8_t level = 0x80)
{
    const uint32_t dataBytes = sampleRate * milliseconds / 1000; // 8-bit mono
    std::vector<uint8_t> image(44 + dataBytes, level);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            image[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    auto put16 = [&](size_t at, uint16_t v) {
        image[at] = static_cast<uint8_t>(v);
        image[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    std::memcpy(&image[0], "RIFF", 4);
    put32(4, 36 + dataBytes);
    std::memcpy(&image[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1); // PCM
    put16(22, 1); // mono
    put32(24, sampleRate);
    put32(28, sampleRate); // byte rate
    put16(32, 1);          // block align
    put16(34, 8);          // bits per sample
    std::memcpy(&image[36], "data", 4);
    put32(40, dataBytes);
    return image;
}
