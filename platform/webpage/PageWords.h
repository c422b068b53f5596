#pragma once
// A page's text as the words and blanks litehtml lays out: a line may end only between two of
// them, so a word holds what the line-break rule keeps together.

#include <functional>

namespace web {

// Hands each word and each blank of the UTF-8 text to onWord and onSpace, in order (UTF-8).
// A word ends at a blank and around each CJK character, unless LineBreakRule keeps the two
// characters together: closing punctuation with the character before it, opening punctuation
// with the one after it, a number whole with its sign, decimals and unit. Other runs (Latin
// words, digits) stay whole up to a blank.
void SplitPageText(const char* text, const std::function<void(const char*)>& onWord,
                   const std::function<void(const char*)>& onSpace);

} // namespace web
