#pragma once

// The logical font that CreateFontA asks for: what a font handle stands for.

#include <string>

namespace gdi {

struct FontRequest {
    int height = 0;   // < 0 character height, > 0 cell height, 0 default (pixels)
    int weight = 400; // 0 means normal
    bool italic = false;
    bool underline = false;
    std::string face; // GBK, at most 31 bytes

    bool operator==(const FontRequest&) const = default;
};

} // namespace gdi
