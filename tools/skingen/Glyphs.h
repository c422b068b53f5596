#pragma once

#include "tools/skingen/SkinOutput.h"

// Digit and word strips, one frame per glyph.
void DrawGlyphStrips(SkinOutput& out);
// Text pictures: tips, waiting notes, match notes, place marks.
void DrawLabels(SkinOutput& out);
