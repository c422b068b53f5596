#pragma once
// The images and style sheets of a page, fetched with their redirects followed (a few
// hops at most); pages themselves go hop by hop through the browser's navigation.

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace web {

// The time all of a page's style sheets and images may take to arrive.
constexpr long PAGE_MAX_LOAD_MS = 30000;

// Whether an address (UTF-8) may be fetched at all.
using FetchFilter = std::function<bool(const std::string& url)>;

// The body of a 2xx answer; false otherwise, also once *cancel turns true, when the hops
// together take longer than totalMs, or when the filter (if any) refuses a hop's address.
bool FetchResource(const std::string& url, size_t cap, std::vector<unsigned char>* bytes,
                   const std::atomic<bool>* cancel = nullptr, long totalMs = PAGE_MAX_LOAD_MS,
                   const FetchFilter& filter = nullptr);

} // namespace web
