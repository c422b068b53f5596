/*
 * Turns a table of sizes, names and draw functions into pictures and passes each to the output;
 * the small factories below build draw functions for kinds that recur.
 */
#include "tools/skingen/BoardList.h"

#include "tools/skingen/Boxes.h"

void DrawBoardList(SkinOutput& out, const std::vector<BoardPicture>& boards)
{
    for (const BoardPicture& s : boards) {
        Picture picture(s.width, s.height, s.frames, [&s](cairo_t* cr, int f) { s.draw(cr, s.width, s.height, f); });
        if (s.cap > 0) {
            const bool tall = s.height >= s.width;
            // The cap's end measured from the half length, rounded up: a 20 x 101 picture with cap
            // 30 gets 30 - 51 = -21 in y. A square counts as tall.
            const int16_t anchor = int16_t(s.cap - ((tall ? s.height : s.width) + 1) / 2);
            picture.SetAnchor(tall ? 0 : anchor, tall ? anchor : 0);
        }
        out.Image(s.pack, s.name, picture);
    }
}

BoardDraw Panel(const char8_t* title, double titleHeight)
{
    // Only the pointer is captured, so the title must outlive the function, as a string literal
    // does.
    return [title, titleHeight](cairo_t* cr, int w, int h, int) { TextBoard(cr, w, h, Str(title), titleHeight); };
}

BoardDraw Bar(uint32_t top, uint32_t bottom)
{
    return [top, bottom](cairo_t* cr, int w, int h, int) { BarStrip(cr, w, h, Hex(top), Hex(bottom)); };
}

BoardDraw IconOf(Icon icon, uint32_t color)
{
    return [icon, color](cairo_t* cr, int w, int h, int) {
        DrawIcon(cr, icon, w / 2.0, h / 2.0, std::min(w, h) * 0.85, Hex(color));
    };
}

BoardDraw Role(const char8_t* glyph, uint32_t color)
{
    return [glyph, color](cairo_t* cr, int w, int h, int) { RoundBadge(cr, w, h, Str(glyph), Hex(color)); };
}
