#pragma once
// Copies a GBK text into a fixed field of a request body: at most nMaxText bytes, never half
// a double-byte character, always terminated. The field must be zeroed and larger than
// nMaxText.

#include <cstddef>

void CopyTextField(char* pszField, size_t nMaxText, const char* pszText);

// The same for a field of N bytes that the text may fill up to its terminator.
template <size_t N> void CopyTextField(char (&field)[N], const char* pszText) { CopyTextField(field, N - 1, pszText); }
