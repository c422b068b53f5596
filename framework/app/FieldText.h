#pragma once
// Texts of fixed-width record fields, which may fill their field without a terminator.

#include <cstddef>
#include <cstring>
#include <string>

// The text of the field, read no further than its end.
template <size_t N> std::string FieldText(const char (&field)[N]) { return std::string(field, strnlen(field, N)); }

// Copies a text into a field, cut to leave room for the terminator.
template <size_t N> void SetFieldText(char (&field)[N], const std::string& text)
{
    const size_t n = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(field, text.data(), n);
    std::memset(field + n, 0, N - n);
}
