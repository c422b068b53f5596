#pragma once
// A page's or style sheet's bytes as the text the layout engine reads.

#include <string>
#include <vector>

namespace web {

// The bytes as UTF-8: kept when they are valid UTF-8 and name no GBK charset, read as GBK
// otherwise (the platform's older pages).
std::string PageTextToUtf8(const std::vector<unsigned char>& bytes);

} // namespace web
