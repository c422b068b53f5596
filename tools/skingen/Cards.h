#pragma once

#include "tools/skingen/SkinOutput.h"

// Faces (54 frames, frame = card value), backs, corner tiles and marked cards.
void DrawCards(SkinOutput& out);

// One card face or back at the given size, for other pictures that show a card.
void DrawCardFace(cairo_t* cr, int width, int height, int value);
void DrawCardBack(cairo_t* cr, int width, int height);
