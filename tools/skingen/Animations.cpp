/*
 * Draws the skin's animated pictures from a table and hands each to the skin output.
 * DrawAnimations makes one Picture per row, whose callback calls Frame with the frame number, and
 * Frame chooses the drawing by the row's Motion. Dots and Pulse put a caption on the shared Plate,
 * while Ring draws an alarm clock. A frame depends only on its row and number, so no state passes
 * from one to the next.
 */
#include "tools/skingen/Animations.h"

#include "tools/skingen/Widgets.h"

#include <cmath>

namespace {

enum class Motion { Dots, Pulse, Ring };

struct AnimationSpec {
    Pack pack;
    const char8_t* name;
    int width;
    int height;
    int frames;
    uint32_t delay; // ms per frame
    // Left empty for the Ring row, whose drawing never reads it.
    const char8_t* text;
    Motion motion;
};

// clang-format off
const AnimationSpec kAnimations[] = {
    {Pack::Frame, u8"animation_autoplaying", 150, 36, 4, 300, u8"托管中", Motion::Dots},
    {Pack::Frame, u8"animation_WaitArrangeTable", 300, 44, 4, 300, u8"正在配桌，请稍候", Motion::Dots},
    {Pack::Frame, u8"animation_WaitCaclRank", 300, 44, 4, 300, u8"正在计算排名", Motion::Dots},
    {Pack::Frame, u8"animation_WaitFinal", 300, 44, 4, 300, u8"等待其他桌结束", Motion::Dots},
    {Pack::Frame, u8"animation_NoSignUp", 300, 44, 4, 300, u8"报名尚未开始", Motion::Dots},
    {Pack::Frame, u8"animation_MatchBegin", 320, 90, 6, 120, u8"比赛开始", Motion::Pulse},
    {Pack::Frame, u8"animation_MatchEnd", 320, 90, 6, 120, u8"比赛结束", Motion::Pulse},
    {Pack::Common, u8"animation_AutoPlay", 64, 24, 4, 300, u8"托管", Motion::Dots},
    // Drawn frame by frame by the client, one frame a second.
    {Pack::Common, u8"等待玩家准备", 260, 36, 4, 1000, u8"等待其他玩家准备", Motion::Dots},
    {Pack::Common, u8"waitsolo", 280, 40, 4, 300, u8"正在为您安排座位", Motion::Dots},
    {Pack::Common, u8"animation_Offline", 64, 24, 2, 500, u8"断线", Motion::Pulse},
    {Pack::Common, u8"animation_Ready", 80, 36, 2, 500, u8"准备", Motion::Pulse},
    {Pack::Common, u8"Ani_Alert", 40, 40, 4, 150, u8"", Motion::Ring},
};
// clang-format on

void Plate(cairo_t* cr, double w, double h)
{
    RoundedRect(cr, 1, 1, w - 2, h - 2, h / 2);
    SetColor(cr, Hex(0x0A1F12), 0.75);
    // Keeps the path, which the gold outline below strokes again.
    cairo_fill_preserve(cr);
    SetColor(cr, Palette::kGold, 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void AlarmClock(cairo_t* cr, double w, double h, int frame)
{
    const double cx = w / 2, cy = h / 2 + 2, r = std::min(w, h) * 0.36;
    // Even frames lean one way and odd frames the other by 0.18 radians, about 10 degrees, so the
    // clock shakes when the frames loop.
    const double swing = (frame % 2 ? 1 : -1) * 0.18;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, swing);
    cairo_arc(cr, -r * 0.7, -r * 0.85, r * 0.35, 0, 2 * M_PI);
    // Cairo joins this circle to the one before with a straight line, which encloses no area and
    // so does not show in the fill.
    cairo_arc(cr, r * 0.7, -r * 0.85, r * 0.35, 0, 2 * M_PI);
    SetColor(cr, Palette::kGold);
    cairo_fill(cr);
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    SetColor(cr, frame < 2 ? Palette::kRed : Hex(0xFF7A3C));
    cairo_fill(cr);
    cairo_arc(cr, 0, 0, r * 0.75, 0, 2 * M_PI);
    SetColor(cr, Palette::kWhite);
    cairo_fill(cr);
    SetColor(cr, Palette::kInk);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 0, -r * 0.55);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, r * 0.4, 0);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void Frame(cairo_t* cr, const AnimationSpec& a, int frame)
{
    const double w = a.width, h = a.height;
    if (a.motion == Motion::Ring) {
        AlarmClock(cr, w, h, frame);
        return;
    }
    if (a.motion == Motion::Pulse) {
        const double t = double(frame) / std::max(1, a.frames - 1);
        // Six frames grow from 0.6 through 0.68 to 1.0; a two-frame picture only switches between
        // 0.92 and 1.0.
        const double scale = a.frames > 2 ? 0.6 + 0.4 * t : (frame ? 1.0 : 0.92);
        cairo_save(cr);
        // Moving the origin to the centre and back makes the scaling spread from the middle, not
        // from the top-left corner.
        cairo_translate(cr, w / 2, h / 2);
        cairo_scale(cr, scale, scale);
        cairo_translate(cr, -w / 2, -h / 2);
        Plate(cr, w, h);
        LabelText(cr, w, h, Str(a.text), frame % 2 && a.frames == 2 ? Hex(0xFFF4B0) : Palette::kGold, h * 0.6);
        cairo_restore(cr);
        return;
    }
    Plate(cr, w, h);
    // The text and a row of three dots, one more lit each frame.
    const double dots = h * 0.9;
    TextStyle style;
    style.size = h * 0.5;
    style.bold = true;
    style.color = Palette::kWhite;
    // Room for the dots and a margin is taken off first: at 150 by 36 that leaves 150 - 32.4 -
    // 21.6 = 96 for the text. Measuring must follow, as the fitted style sets the real width.
    style = FitText(cr, Str(a.text), w - dots - h * 0.6, style);
    double tw = 0, th = 0;
    MeasureText(cr, Str(a.text), style, &tw, &th);
    const double left = (w - tw - dots) / 2;
    LeftText(cr, Str(a.text), left, h / 2, style);
    for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, left + tw + dots * (0.25 + i * 0.28), h / 2 + h * 0.12, std::max(1.5, h * 0.07), 0, 2 * M_PI);
        // Frame 0 lights no dot and frame 3 all three, so a full cycle takes four frames.
        SetColor(cr, Palette::kGold, i < frame ? 1.0 : 0.25);
        cairo_fill(cr);
    }
}

} // namespace

void DrawAnimations(SkinOutput& out)
{
    for (const AnimationSpec& a : kAnimations) {
        Picture picture(a.width, a.height, a.frames, [&a](cairo_t* cr, int f) { Frame(cr, a, f); });
        picture.SetDelays({a.delay});
        out.Image(a.pack, a.name, picture);
    }
}
