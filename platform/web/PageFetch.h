#pragma once
// The images and style sheets of a page, fetched with their redirects followed (a few
// hops at most); pages themselves go hop by hop through the browser's navigation.

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

namespace web {

constexpr size_t PAGE_CAP = 2 * 1024 * 1024;
constexpr size_t STYLE_CAP = 512 * 1024;
constexpr size_t IMAGE_CAP = 4 * 1024 * 1024;

// What one page may hold: style sheets (linked or imported, each address once), images
// (each address once) and their decoded pixels, elements and their nesting (tables count
// on their own: each nested table multiplies the layout's work).
constexpr int PAGE_MAX_STYLES = 16;
constexpr int PAGE_MAX_IMAGES = 64;
constexpr size_t PAGE_MAX_IMAGE_BYTES = 32 * 1024 * 1024;
constexpr int PAGE_MAX_ELEMENTS = 10000;
constexpr int PAGE_MAX_DEPTH = 128;
constexpr int PAGE_MAX_TABLE_DEPTH = 8;

// The time all of a page's style sheets and images may take to arrive.
constexpr long PAGE_MAX_LOAD_MS = 30000;

// The real monotonic clock in milliseconds: the network's deadlines follow no test clock.
long RealClockMs();

// The body of a 2xx answer; false otherwise, also once *cancel turns true or when the
// hops together take longer than totalMs.
bool FetchResource(const std::string& url, size_t cap, std::vector<unsigned char>* bytes,
                   const std::atomic<bool>* cancel = nullptr, long totalMs = PAGE_MAX_LOAD_MS);

// A page's bytes as UTF-8: kept when they are valid UTF-8 and name no GBK charset,
// read as GBK otherwise (the platform's older pages).
std::string PageTextToUtf8(const std::vector<unsigned char>& bytes);

} // namespace web
