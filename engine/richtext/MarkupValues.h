#pragma once
// The values of the chat markup's style keys, read the same way by every reader of the
// markup (the engine's rich text box and the readers that derive from it).

#include "platform/win/Types.h"

#include <cstddef>
#include <cstdint>
#include <string>

// atoi of the bytes at `text` (leading blanks, a sign, digits), saturated at ±2^40 instead
// of overflowing.
int64_t ReadMarkupNumber(const char* text);

// The six characters from `at` as hexadecimal pairs RR, GG, BB (any other or missing
// character counts as 0), as the COLORREF RR + GG × 256 + BB × 65536.
COLORREF ReadMarkupHexColor(const std::string& body, size_t at);

// Where the value of the first `key` in the body starts, or npos without the key.
size_t FindMarkupKey(const std::string& body, const char* key);

// The value of a key: the bytes from keyEnd up to the first ';' (or the end of the body).
std::string MarkupValueAfter(const std::string& body, size_t keyEnd);

// The colour of a '#' letter code (w, b, k, r, g, y in either case); false for any other byte.
bool MarkupLetterColor(char letter, COLORREF* color);
