#pragma once
// Screenshots written as PNG files for a person to open (the gallery's pictures).

#include <string>

#include "tests/support/XServerShot.h"

// The part [left, right) x [top, bottom) of the screenshot, cut to the screen, as an 8-bit RGB
// PNG file; false when nothing could be written.
bool WritePng(const XScreenshot& shot, const std::string& file, int left, int top, int right, int bottom);
