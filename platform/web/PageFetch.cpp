/*
 * Fetches one resource through its redirects, with a single deadline for all hops together. Each
 * hop's address passes the filter before it is requested, and on failure the caller's buffer is
 * emptied, so no error body is left in it.
 */
#include "platform/web/PageFetch.h"

#include "platform/inet/HttpGet.h"
#include "platform/webpage/PageWire.h"

namespace web {

namespace {

constexpr int kMaxHops = 5;

} // namespace

bool FetchResource(const std::string& url, size_t cap, std::vector<unsigned char>* bytes,
                   const std::atomic<bool>* cancel, long totalMs, const FetchFilter& filter)
{
    const long deadline = PageClockMs() + totalMs;
    std::string next = url;
    // Hops 0 to 5 make six requests at most: the first address and five redirects.
    for (int hop = 0; hop <= kMaxHops; ++hop) {
        long status = 0;
        std::string location;
        const long left = deadline - PageClockMs();
        if (left <= 0 || (filter && !filter(next)) || !InetHttpGet(next, cap, bytes, &status, &location, cancel, left))
            break;
        if (status >= 200 && status < 300)
            return true;
        if (status < 300 || status >= 400 || location.empty())
            break;
        next = location;
    }
    bytes->clear();
    return false;
}

} // namespace web
