#pragma once

#include <cstdint>

class CanvasObject;

// The height a canvas needs to draw `text` wrapped to `width` with its style. The canvas's
// measure counts an empty line 1 pixel high, while drawing gives it the font's height and
// leaves out every line that does not fit, so a box sized by the measure alone loses the
// lines after a blank one.
int32_t MeasureDrawnTextHeight(CanvasObject* canvas, const char* text, int32_t width);
