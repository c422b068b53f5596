/*
 * Reads the values of markup style keys without reporting errors: malformed numbers and hex digits
 * count as 0. A reader finds the end of a key with FindMarkupKey, then cuts out the value with
 * MarkupValueAfter or parses it in place.
 */
#include "engine/richtext/MarkupValues.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

} // namespace

int64_t ReadMarkupNumber(const char* text)
{
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    int64_t value = 0;
    // Capping at every step keeps the next value * 10 + 9 far inside int64_t, however many digits
    // follow.
    for (; IsDigit(*text); ++text)
        value = std::min<int64_t>(value * 10 + (*text - '0'), int64_t{1} << 40);
    return negative ? -value : value;
}

COLORREF ReadMarkupHexColor(const std::string& body, size_t at)
{
    int digits[6] = {};
    for (size_t i = 0; i < 6 && at + i < body.size(); ++i)
        digits[i] = HexDigit(body[at + i]);
    // Red goes to the low byte: "FF8000" gives 255 + 128 * 256 + 0 * 65536, or 0x0080FF.
    return static_cast<COLORREF>((digits[0] * 16 + digits[1]) | (digits[2] * 16 + digits[3]) << 8 |
                                 (digits[4] * 16 + digits[5]) << 16);
}

size_t FindMarkupKey(const std::string& body, const char* key)
{
    const size_t at = body.find(key);
    return at == std::string::npos ? at : at + std::strlen(key);
}

std::string MarkupValueAfter(const std::string& body, size_t keyEnd)
{
    // For the body "size=12;x" and the key "size=", keyEnd is 5 and the stop is 7, so the value is
    // "12".
    const size_t stop = body.find(';', keyEnd);
    return body.substr(keyEnd, stop == std::string::npos ? std::string::npos : stop - keyEnd);
}

bool MarkupLetterColor(char letter, COLORREF* color)
{
    static constexpr struct {
        char letter;
        COLORREF color;
    } kColors[] = {{'w', 0xFFFFFF}, {'b', 0xFF0000}, {'k', 0x000000},
                   {'r', 0x0000FF}, {'g', 0x00FF00}, {'y', 0x00FFFF}};
    const bool letterByte = (letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z');
    if (!letterByte)
        return false;
    for (const auto& entry : kColors)
        if (entry.letter == static_cast<char>(letter | 0x20)) {
            *color = entry.color;
            return true;
        }
    return false;
}
