#pragma once
// The person the character pictures show.

#include "tools/skingen/Draw.h"

// The figure is drawn in the full picture's own pixels, 135 x 270.
constexpr double kFigureWidth = 135, kFigureHeight = 270;
constexpr int kCharacters = 2;

// The whole person of a character (0 or 1), head at the top, shoes at the bottom of the figure.
void DrawPerson(cairo_t* cr, int character);
