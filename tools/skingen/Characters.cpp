// The players' character pictures: skin images by id and kind, and the hall's loose files.

#include "tools/skingen/Characters.h"

#include "tools/skingen/BoardList.h"
#include "tools/skingen/Person.h"

#include <cstdio>

namespace {

// The full figure, or for a square picture the head and shoulders on a rounded ground.
void Character(cairo_t* cr, int w, int h, int id)
{
    if (w != h) {
        cairo_scale(cr, w / kFigureWidth, h / kFigureHeight);
        DrawPerson(cr, id);
        return;
    }
    RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, w * 0.15);
    FillVertical(cr, 0, h, Hex(0xCFE8D6), Hex(0x8CC09E));
    RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, w * 0.15);
    cairo_clip(cr);
    // The head and shoulders: the figure's top 100 pixels, from just above the hair.
    const double crop = 100;
    cairo_scale(cr, w / crop, h / crop);
    cairo_translate(cr, crop / 2 - kFigureWidth / 2, -8);
    DrawPerson(cr, id);
}

} // namespace

void DrawCharacters(SkinOutput& out)
{
    static const int kSizes[3][2] = {{32, 32}, {48, 48}, {135, 270}};
    static char8_t names[kCharacters][3][32];
    std::vector<BoardPicture> boards;
    for (int id = 0; id < kCharacters; ++id)
        for (int kind = 1; kind <= 3; ++kind) {
            std::snprintf(reinterpret_cast<char*>(names[id][kind - 1]), 32, "Character%dType%d", id, kind);
            boards.push_back({Pack::Frame, names[id][kind - 1], kSizes[kind - 1][0], kSizes[kind - 1][1], 1,
                              [id](cairo_t* cr, int w, int h, int) { Character(cr, w, h, id); }});
        }
    DrawBoardList(out, boards);
}

void DrawCharacterFiles(SkinOutput& out)
{
    static const struct {
        const char8_t* file;
        int w, h;
    } kFiles[] = {{u8"32x32.png", 32, 32}, {u8"48x48.png", 48, 48}, {u8"135x270.png", 135, 270}};
    for (int id = 0; id < kCharacters; ++id)
        for (const auto& f : kFiles) {
            Picture picture(f.w, f.h, 1, [&](cairo_t* cr, int) { Character(cr, f.w, f.h, id); });
            const Text folder = u8"Share/Image/Character/" + Text(id == 0 ? u8"0" : u8"1") + u8"/";
            out.HallPng(folder + f.file, picture);
        }
}
