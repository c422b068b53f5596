/*
 * Converts the whole text at once when GBK can hold it, and goes through it sequence by sequence
 * only when that fails.
 */
#include "platform/display/TextCodec.h"

#include "platform/win/Gbk.h"

#include <algorithm>

namespace {

// Bytes of the UTF-8 sequence that starts with lead (1 for a stray byte).
size_t SequenceLength(unsigned char lead)
{
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    if (lead >= 0xE0)
        return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2)
        return 2;
    return 1;
}

} // namespace

std::string Utf8ToGbkReplacing(std::string_view utf8)
{
    std::string whole;
    if (Utf8ToGbk(utf8, whole))
        return whole;
    std::string gbk;
    for (size_t at = 0; at < utf8.size();) {
        // A sequence cut off by the end of the text takes what is left: lead byte 0xE4 with one
        // byte after it gives min(3, 2) = 2.
        size_t length = std::min(SequenceLength(static_cast<unsigned char>(utf8[at])), utf8.size() - at);
        std::string one;
        if (Utf8ToGbk(utf8.substr(at, length), one))
            gbk += one;
        else
            gbk += '?';
        at += length;
    }
    return gbk;
}
