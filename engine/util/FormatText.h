#pragma once
// printf-style formatting into a string of whatever length the result needs.

#include <string>

std::string FormatText(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));
