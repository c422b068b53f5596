#include "platform/web/PageFetch.h"

#include <algorithm>
#include <cctype>
#include <time.h>

#include "platform/inet/HttpGet.h"
#include "platform/win/Gbk.h"

namespace web {

namespace {

constexpr int kMaxHops = 5;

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

long RealClockMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long>(now.tv_sec) * 1000L + now.tv_nsec / 1000000L;
}

bool FetchResource(const std::string& url, size_t cap, std::vector<unsigned char>* bytes,
                   const std::atomic<bool>* cancel, long totalMs)
{
    const long deadline = RealClockMs() + totalMs;
    std::string next = url;
    for (int hop = 0; hop <= kMaxHops; ++hop) {
        long status = 0;
        std::string location;
        const long left = deadline - RealClockMs();
        if (left <= 0 || !InetHttpGet(next, cap, bytes, &status, &location, cancel, left))
            return false;
        if (status >= 200 && status < 300)
            return true;
        if (status < 300 || status >= 400 || location.empty())
            break;
        next = location;
    }
    bytes->clear();
    return false;
}

std::string PageTextToUtf8(const std::vector<unsigned char>& bytes)
{
    std::string text(bytes.begin(), bytes.end());
    const std::string head = text.substr(0, 1024);
    if (ValidUtf8(text) && !NamesGbk(head))
        return text;
    std::string utf8;
    if (GbkToUtf8(text, utf8))
        return utf8;
    return GbkToUtf8Lossy(text);
}

} // namespace web
