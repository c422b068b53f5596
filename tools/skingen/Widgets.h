#pragma once
// Buttons, icons, panels and labels: the parts most skin pictures are made of.

#include "tools/skingen/Draw.h"

// By the box a button stands on (docs/skin.md): a dialog's are Green, Sage and Light (Light
// for those whose dark caption the client draws on), a board's Gold and Board; Red closes.
enum class Tone { Green, Gold, Red, Blue, Wood, Sage, Light, Board };
enum class Icon {
    None,
    Close,
    Minimise,
    Maximise,
    Restore,
    Left,
    Right,
    Up,
    Down,
    Face,
    Voice,
    Check,
    Play,
    Stop,
    Reset,
    Previous,
    Next,
    Open,
    Help,
    Settings,
    Shop,
    Clear,
    Camera,
    Complain,
    Safe
};

// The button states of a 4-frame strip.
enum ButtonState { kNormal = 0, kHover = 1, kPressed = 2, kDisabled = 3 };

Rgb ToneColor(Tone tone);
// The rounded body of a button in a state.
void ButtonBody(cairo_t* cr, double w, double h, int state, Tone tone);
// A button: its body and a caption or an icon (both may be empty), in a state; a caption keeps
// clear of the slot, the pixels at the right end where the client draws.
void ButtonFace(cairo_t* cr, double w, double h, int state, Tone tone, const char* caption, Icon icon, double slot = 0);
// A symbol filling a square of `size` centred on (cx, cy).
void DrawIcon(cairo_t* cr, Icon icon, double cx, double cy, double size, Rgb color);

// A text on a transparent ground, in bright ink with a dark outline, fitted to the width.
void LabelText(cairo_t* cr, double w, double h, const char* text, Rgb color, double size);
// A horizontal bar: a soft gradient strip with a thin light top line.
void BarStrip(cairo_t* cr, double w, double h, Rgb top, Rgb bottom);
// A round badge: a coloured disc with a white rim and a glyph.
void RoundBadge(cairo_t* cr, double w, double h, const char* glyph, Rgb color);
