#pragma once

// The font instances shared by every font handle that resolves to the same face and size.

#include "platform/gdi/FontRequest.h"

#include <memory>
#include <mutex>

struct HFONT__;

namespace gdi {

class FontInstance;

// Held around every use of a font instance (FreeType is not thread-safe).
std::mutex& FontLock();

// The instance that draws a font, made on first use; the caller holds FontLock().
FontInstance& InstanceOf(HFONT__* font);

// Drops every cached glyph (the next text renders its glyphs afresh).
void EmptyGlyphCaches();

} // namespace gdi
