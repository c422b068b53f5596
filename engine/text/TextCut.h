#pragma once

#include <string>

class FontRenderer;

// The text as it fits `width` pixels on one line in the renderer's current style: whole when
// it fits; else its longest start of whole characters (a double-byte character is never cut
// in half, a tag never cut open), trailing blanks dropped, followed by "..."; where not even
// the dots fit, the whole characters that do. The renderer's style is as before afterwards.
std::string CutTextToWidth(FontRenderer& renderer, const char* text, int width);
