#pragma once
// A table of pictures drawn by one function each, for the skin's plainer pictures.

#include "tools/skingen/SkinOutput.h"
#include "tools/skingen/Widgets.h"

#include <functional>
#include <vector>

using BoardDraw = std::function<void(cairo_t*, int width, int height, int frame)>;

struct BoardPicture {
    Pack pack;
    const char8_t* name;
    int width;
    int height;
    int frames;
    BoardDraw draw;
    // For a picture stretched along its longer side: the length of each end kept whole, the
    // middle between them stretched (0: the engine's halves, nothing between them).
    int cap = 0;
};

// Draws every picture of the table and hands it to the output.
void DrawBoardList(SkinOutput& out, const std::vector<BoardPicture>& boards);

// A board with a title strip over a cream well for the client's dark text.
BoardDraw Panel(const char8_t* title, double titleHeight = 28);
// A plain vertical gradient strip.
BoardDraw Bar(uint32_t top, uint32_t bottom);
// An icon of the widget set, centred.
BoardDraw IconOf(Icon icon, uint32_t color);
// A round badge with a glyph.
BoardDraw Role(const char8_t* glyph, uint32_t color);
