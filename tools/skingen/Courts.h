#pragma once
// The middle of the court cards: a framed, double-ended figure of the jack, queen or king.

#include "tools/skingen/Draw.h"

// Draws the figure panel of a J, Q or K (value mod 13 is 9, 10 or 11) on a w x h face.
void DrawCourtCentre(cairo_t* cr, double w, double h, int value);
