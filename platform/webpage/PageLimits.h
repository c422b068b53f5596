#pragma once
// A page's markup measured before the layout engine sees it: its elements and their
// nesting, told from the tags alone, the way the HTML parser nests them closely enough
// to bound its work.

#include <string>

namespace web {

// Whether the markup stays within PAGE_MAX_ELEMENTS, PAGE_MAX_DEPTH and PAGE_MAX_TABLE_DEPTH.
bool PageWithinLimits(const std::string& html);

} // namespace web
