/*
 * Converts between GBK and UTF-8 through one iconv loop, and splits and compares GBK text without
 * cutting double-byte characters. The strict and lossy conversions differ only in how that loop
 * treats input iconv rejects. Split and compare step over a lead byte and its trail together, as a
 * trail byte can have the value of an ASCII letter or a backslash.
 */
#include "platform/win/Gbk.h"

#include <iconv.h>

#include <cerrno>

namespace {

// Converts with iconv; on a bad sequence either fails or (lossy) writes '?' and skips a byte.
bool Convert(const char* to, const char* from, std::string_view in, std::string& out, bool lossy)
{
    out.clear();
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char buffer[256];
    bool ok = true;
    while (srcLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buffer, static_cast<size_t>(dst - buffer));
        // E2BIG means only that the 256-byte buffer filled up: its bytes are already appended and
        // src has moved on, so the loop carries on with the rest.
        if (r != static_cast<size_t>(-1) || errno == E2BIG)
            continue;
        if (!lossy) {
            ok = false;
            break;
        }
        // iconv leaves src at the start of the bad sequence, so skipping one byte makes progress
        // and lets the next byte start a character. A lead byte cut off at the end of the input
        // also becomes '?'.
        out.push_back('?');
        ++src;
        --srcLeft;
    }
    iconv_close(cd);
    if (!ok)
        out.clear();
    return ok;
}

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

bool GbkToUtf8(std::string_view gbk, std::string& utf8) { return Convert("UTF-8", "GBK", gbk, utf8, false); }

bool Utf8ToGbk(std::string_view utf8, std::string& gbk) { return Convert("GBK", "UTF-8", utf8, gbk, false); }

std::string GbkToUtf8Lossy(std::string_view gbk)
{
    std::string out;
    Convert("UTF-8", "GBK", gbk, out, true);
    return out;
}

std::vector<std::string> SplitGbk(std::string_view text, std::string_view separators)
{
    // Starting with one part makes empty text give one empty part, not none.
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < text.size(); ++i) {
        // A lead byte that ends the text has no trail, so it is handled as a single byte.
        if (IsDBCSLeadByte(static_cast<BYTE>(text[i])) && i + 1 < text.size()) {
            parts.back().append(text.substr(i, 2));
            ++i;
        } else if (separators.find(text[i]) != std::string_view::npos) {
            parts.emplace_back();
        } else {
            parts.back().push_back(text[i]);
        }
    }
    return parts;
}

bool GbkEqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (IsDBCSLeadByte(static_cast<BYTE>(a[i])) && i + 1 < a.size()) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1])
                return false;
            ++i;
        } else if (FoldAscii(a[i]) != FoldAscii(b[i])) {
            return false;
        }
    }
    return true;
}
