#pragma once

#include <cstdint>

// Splitting a GBK string into the characters of a bitmap font: a byte above 0x80 leads a
// double-byte character keyed lead x 256 + trail; any other byte is a character of its own,
// keyed by its value. Bytes are read unsigned.
struct GlyphChar {
    uint32_t key;
    bool wide; // a double-byte character
};

// Reads the character at *cursor and moves past it; false at the end of the string. A lead
// byte with no trail byte before the terminator ends the string.
bool NextGlyphChar(const char** cursor, GlyphChar* out);
