#pragma once
// GBK (code page 936), the system's narrow character set, and UTF-8, the one of
// the POSIX side (file names, standard error).

#include <string>
#include <string_view>
#include <vector>

#include "platform/win/Types.h"

// 0x81..0xFE start a double-byte character.
constexpr BOOL IsDBCSLeadByte(BYTE c) { return c >= 0x81 && c <= 0xFE; }

// Strict conversions: FALSE (out cleared) when the input is not valid in its set
// or has a character the other set lacks.
bool GbkToUtf8(std::string_view gbk, std::string& utf8);
bool Utf8ToGbk(std::string_view utf8, std::string& gbk);
// For logs: invalid bytes become '?'.
std::string GbkToUtf8Lossy(std::string_view gbk);

// Splits at any byte of separators that is not the trail byte of a double-byte
// character; empty parts are kept ("a\\b" gives "a", "", "b").
std::vector<std::string> SplitGbk(std::string_view text, std::string_view separators);

// Equal when they differ only in ASCII letter case; the trail byte of a
// double-byte character is never folded.
bool GbkEqualNoCase(std::string_view a, std::string_view b);
