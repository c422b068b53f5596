#pragma once
// The images and style sheets of a page, fetched with their redirects followed (a few
// hops at most); pages themselves go hop by hop through the browser's navigation.

#include <cstddef>
#include <string>
#include <vector>

namespace web {

constexpr size_t PAGE_CAP = 2 * 1024 * 1024;
constexpr size_t STYLE_CAP = 512 * 1024;
constexpr size_t IMAGE_CAP = 4 * 1024 * 1024;

// The body of a 2xx answer; false otherwise.
bool FetchResource(const std::string& url, size_t cap, std::vector<unsigned char>* bytes);

// A page's bytes as UTF-8: kept when they are valid UTF-8 and name no GBK charset,
// read as GBK otherwise (the platform's older pages).
std::string PageTextToUtf8(const std::vector<unsigned char>& bytes);

} // namespace web
