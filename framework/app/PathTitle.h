#pragma once
// Whether a text from outside can name one folder or one registry key as it stands.

// Non-empty GBK, no '\' or '/' (a trail byte of a double-byte character is no separator),
// no control character, no ':', and neither "." nor "..".
bool IsPlainPathComponent(const char* pszText);
