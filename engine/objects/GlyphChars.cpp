/*
 * Steps through a GBK string one character at a time, advancing the caller's cursor by one or two
 * bytes.
 */
#include "engine/objects/GlyphChars.h"

bool NextGlyphChar(const char** cursor, GlyphChar* out)
{
    const auto* p = reinterpret_cast<const unsigned char*>(*cursor);
    if (p[0] == 0)
        return false;
    if (p[0] > 0x80) {
        // Returning false leaves both *cursor and *out as they were.
        if (p[1] == 0)
            return false;
        *out = GlyphChar{static_cast<uint32_t>(p[0]) * 256 + p[1], true};
        *cursor += 2;
        return true;
    }
    *out = GlyphChar{p[0], false};
    *cursor += 1;
    return true;
}
