#pragma once
// A replay file's bytes in the tests: read whole, words at their offsets, the body inflated,
// and a file packed again from a header and a body.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/util/ZlibBuffer.h"

inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline int32_t WordAt(const std::string& bytes, size_t at)
{
    int32_t value = 0;
    if (at + 4 <= bytes.size())
        std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

inline void PutWord(std::string& bytes, size_t at, int32_t value) { std::memcpy(bytes.data() + at, &value, 4); }

inline std::string Inflate(const std::string& file, size_t nHeader)
{
    DWORD n = static_cast<DWORD>(WordAt(file, nHeader == 108 ? 64 : 60));
    const auto body = UncompressBuffer(&n, file.data() + nHeader, static_cast<DWORD>(file.size() - nHeader));
    return body ? std::string(reinterpret_cast<const char*>(body.get()), n) : std::string();
}

// A file of the ordinary layout from a header and a body; with `fit` the header's body length
// becomes the body's.
inline std::string MakeFile(std::string header, const std::string& body, bool fit)
{
    if (fit)
        PutWord(header, 64, static_cast<int32_t>(body.size()));
    DWORD n = 0;
    const auto packed = CompressBuffer(&n, body.data(), static_cast<DWORD>(body.size()));
    return header + std::string(reinterpret_cast<const char*>(packed.get()), n);
}
