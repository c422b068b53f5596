/*
 * Turns a page's raw bytes into UTF-8 by testing the bytes first and the charset they name second.
 * Text that fails either test is converted from GBK, strictly at first and then with the lossy
 * conversion, so the caller gets a string back in each case.
 */
#include "platform/webpage/PageText.h"

#include <algorithm>
#include <cctype>

#include "platform/win/Gbk.h"

namespace web {

namespace {

bool NamesGbk(const std::string& head)
{
    std::string lower = head;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* name : {"charset=gb2312", "charset=gbk", "charset=gb18030", "charset=\"gb2312", "charset=\"gbk",
                             "charset=\"gb18030"}) {
        if (lower.find(name) != std::string::npos)
            return true;
    }
    return false;
}

bool ValidUtf8(const std::string& text)
{
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the sequence length, 0 meaning it cannot lead. GBK bytes D6 D0 fail
        // below: D6 announces two bytes, but D0 is no continuation byte.
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > text.size())
            return false;
        for (size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += n;
    }
    return true;
}

} // namespace

std::string PageTextToUtf8(const std::vector<unsigned char>& bytes)
{
    std::string text(bytes.begin(), bytes.end());
    const std::string head = text.substr(0, 1024);
    // Some GBK byte pairs are also valid UTF-8, so a GBK charset named in the first 1024 bytes
    // outweighs the validity test.
    if (ValidUtf8(text) && !NamesGbk(head))
        return text;
    std::string utf8;
    if (GbkToUtf8(text, utf8))
        return utf8;
    return GbkToUtf8Lossy(text);
}

} // namespace web
