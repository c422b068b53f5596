#pragma once
// The skin's two kinds of box, one style each (docs/skin.md): dialogs, the windows the engine
// frames from a template, cream under a sage title band, for the engine's dark title and the
// client's dark text; and boards, drawn over the table, dark green in a gold rim with a gold
// title, with a cream well let in where the client writes in dark ink.

#include "tools/skingen/Draw.h"

// A dialog template: frame 0 the rim and title band around a transparent middle (the dialog
// stretches its edges), frame 1 the client's ground.
void DialogTemplate(cairo_t* cr, int w, int h, int frame);
// The ground behind a dialog's face picture.
void DialogFaceGround(cairo_t* cr, int w, int h);

// A board: its dark body and gold rim and, with a title, the title centred in gold in the top
// titleHeight pixels.
void BoardGround(cairo_t* cr, double w, double h, const char* title = "", double titleHeight = 0);
// A well let into a board: cream under the client's dark text, green under a picture.
enum class Well { Text, Picture };
void BoardWell(cairo_t* cr, double x, double y, double w, double h, Well well);
// A board with a title strip over a cream well that fills the rest inside its rim.
void TextBoard(cairo_t* cr, double w, double h, const char* title, double titleHeight);
// The rim a board's well keeps from its edges.
constexpr double kBoardRim = 6;
