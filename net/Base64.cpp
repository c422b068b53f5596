/*
 * Turns bytes into Base64 text and back. Both encoders run through EncodeText and differ only in
 * line breaks and output type; both decoders hand a pointer and a length to Decode. Decoding looks
 * each character up in a per-object table that the first decode fills, while encoding needs no
 * such preparation.
 */
#include "net/Base64.h"

#include <cstring>

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr size_t kLineLength = 72;

} // namespace

// INVALID goes in first, so whatever the two loops do not name is refused. This also makes entry 0
// non-zero, which is how Decode knows that the table is built.
void CBase64::BuildDecodeTable()
{
    std::memset(m_decodeTable, INVALID, sizeof(m_decodeTable));
    for (uint8_t i = 0; i < 64; ++i)
        m_decodeTable[static_cast<uint8_t>(kAlphabet[i])] = i;
    for (uint8_t c : {'\t', '\n', '\r', ' '})
        m_decodeTable[c] = SKIP;
}

std::string CBase64::EncodeText(const std::vector<uint8_t>& bytes, bool bLineBreaks) const
{
    std::string text;
    text.reserve(bytes.size() / 3 * 4 + bytes.size() / 54 * 2 + 4);
    size_t nChars = 0;
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t group = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6)
            text += kAlphabet[(group >> shift) & 0x3F];
        nChars += 4;
        // nChars leaves out the line breaks, so the test holds at 72, 144 and so on; 54 bytes give
        // 72 characters, a break and then the closing '='.
        if (bLineBreaks && nChars % kLineLength == 0)
            text += "\r\n";
    }
    size_t nLeft = bytes.size() - i;
    if (nLeft == 1) {
        text += kAlphabet[bytes[i] >> 2];
        text += kAlphabet[(bytes[i] & 0x03) << 4];
        text += "==";
    } else if (nLeft == 2) {
        text += kAlphabet[bytes[i] >> 2];
        text += kAlphabet[((bytes[i] & 0x03) << 4) | (bytes[i + 1] >> 4)];
        text += kAlphabet[(bytes[i + 1] & 0x0F) << 2];
        text += '=';
    } else {
        text += '=';
    }
    return text;
}

bool CBase64::Encode(const std::vector<uint8_t>& bytes, std::string& strOutput)
{
    strOutput = EncodeText(bytes, true);
    return true;
}

bool CBase64::EncodeToBytes(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& output)
{
    std::string text = EncodeText(bytes, false);
    output.assign(text.begin(), text.end());
    return true;
}

bool CBase64::Decode(const uint8_t* pText, size_t nLength, std::vector<uint8_t>& output)
{
    if (m_decodeTable[0] == 0)
        BuildDecodeTable();
    output.clear();
    output.reserve(nLength / 4 * 3 + 1);
    uint32_t bits = 0;
    int nBits = 0;
    for (size_t i = 0; i < nLength; ++i) {
        if (pText[i] == '=')
            return true;
        uint8_t value = m_decodeTable[pText[i]];
        if (value == SKIP)
            continue;
        if (value == INVALID) {
            output.clear();
            return false;
        }
        // After 'T' (19) and 'W' (22), bits is 19 * 64 + 22 = 1238, 12 bits long: 1238 >> 4 gives
        // the byte 77, and the mask keeps the low 4 bits, 6, for the next byte.
        bits = (bits << 6) | value;
        nBits += 6;
        if (nBits >= 8) {
            nBits -= 8;
            output.push_back(static_cast<uint8_t>(bits >> nBits));
            bits &= (1u << nBits) - 1;
        }
    }
    return false;
}

bool CBase64::DecodeString(const std::string& strText, std::vector<uint8_t>& output)
{
    return Decode(reinterpret_cast<const uint8_t*>(strText.data()), strText.size(), output);
}

bool CBase64::DecodeBytes(const std::vector<uint8_t>& text, std::vector<uint8_t>& output)
{
    return Decode(text.data(), text.size(), output);
}
