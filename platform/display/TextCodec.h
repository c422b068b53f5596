#pragma once

#include <string>
#include <string_view>

// Text between SDL (UTF-8) and the program (GBK), internal to platform/display/.

// UTF-8 to GBK, character by character: a character GBK lacks, or a broken sequence, becomes
// '?', as Windows' ANSI conversion does, so the rest of the text still arrives.
std::string Utf8ToGbkReplacing(std::string_view utf8);
