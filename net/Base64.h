#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Base64 with the alphabet of RFC 4648 and '=' as the pad, in this library's own form: the
// text always ends with at least one '=' (a length divisible by 3 gets a single '=', an empty
// input gives "="), and the decoders report success only when they meet a '='.
// The proxy's HTTP credentials need the standard form and do not use this coder's ending.
class CBase64 {
public:
    CBase64() { m_decodeTable[0] = 0; }

    virtual void BuildDecodeTable();
    virtual ~CBase64() = default;
    // Both decoders skip tab, line feed, carriage return and blank. True when a '=' ends the
    // text (the bytes before it are kept). An invalid character empties the output and gives
    // false; the end of the text without '=' keeps the bytes decoded and gives false.
    virtual bool DecodeString(const std::string& strText, std::vector<uint8_t>& output);
    virtual bool DecodeBytes(const std::vector<uint8_t>& text, std::vector<uint8_t>& output);
    // A carriage return and line feed after every 72 characters. Always true.
    virtual bool Encode(const std::vector<uint8_t>& bytes, std::string& strOutput);
    // The same characters and ending without line breaks.
    virtual bool EncodeToBytes(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& output);

private:
    static constexpr uint8_t SKIP = 0xFE;
    static constexpr uint8_t INVALID = 0xFF;

    std::string EncodeText(const std::vector<uint8_t>& bytes, bool bLineBreaks) const;
    bool Decode(const uint8_t* pText, size_t nLength, std::vector<uint8_t>& output);

    uint8_t m_decodeTable[256];
};
