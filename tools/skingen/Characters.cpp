// The players' character pictures: skin images by id and kind, and the hall's loose files.

#include "tools/skingen/Characters.h"

#include "tools/skingen/BoardList.h"

#include <cmath>
#include <cstdio>

namespace {

void Character(cairo_t* cr, int w, int h, bool female)
{
    const bool portrait = w == h;
    const double s = portrait ? w / 100.0 : w / 135.0;
    if (portrait) {
        RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, w * 0.15);
        FillVertical(cr, 0, h, Hex(0xCFE8D6), Hex(0x8CC09E));
    }
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, portrait ? h * 0.4 : h * 0.2);
    cairo_scale(cr, s, s);
    const Rgb cloth = female ? Hex(0xC2457A) : Hex(0x2F67B5);
    // Head, hair, body.
    cairo_arc(cr, 0, 0, 24, 0, 2 * M_PI);
    SetColor(cr, Hex(0xF6D2B0));
    cairo_fill(cr);
    cairo_arc(cr, 0, -4, 25, M_PI, 2 * M_PI);
    SetColor(cr, Hex(0x2B1E16));
    cairo_fill(cr);
    if (female) {
        cairo_rectangle(cr, -26, -6, 9, 40);
        cairo_rectangle(cr, 17, -6, 9, 40);
        cairo_fill(cr);
    }
    cairo_arc(cr, -8, 4, 2.5, 0, 2 * M_PI);
    cairo_arc(cr, 8, 4, 2.5, 0, 2 * M_PI);
    SetColor(cr, Palette::kInk);
    cairo_fill(cr);
    cairo_arc(cr, 0, 10, 7, M_PI * 0.15, M_PI * 0.85);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_move_to(cr, -34, 40);
    cairo_curve_to(cr, -30, 26, 30, 26, 34, 40);
    cairo_line_to(cr, 40, 150);
    cairo_line_to(cr, -40, 150);
    cairo_close_path(cr);
    FillVertical(cr, 26, 124, Lighter(cloth, 0.2), Darker(cloth, 0.2));
    cairo_rectangle(cr, -32, 150, 26, 56);
    cairo_rectangle(cr, 6, 150, 26, 56);
    SetColor(cr, Hex(0x3A3A48));
    cairo_fill(cr);
    cairo_restore(cr);
}

constexpr int kCharacters = 2;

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
                              [id](cairo_t* cr, int w, int h, int) { Character(cr, w, h, id == 1); }});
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
            Picture picture(f.w, f.h, 1, [&](cairo_t* cr, int) { Character(cr, f.w, f.h, id == 1); });
            const Text folder = u8"Share/Image/Character/" + Text(id == 0 ? u8"0" : u8"1") + u8"/";
            out.HallPng(folder + f.file, picture);
        }
}
