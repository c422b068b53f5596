// The chat emoticons: "pqf" + name is the animation (48 x 48 cells), "pqfs" + name the
// picker's 32 x 32 picture; the face index lists every name with its frame count.

#include "tools/skingen/Faces.h"

#include "tools/skingen/Widgets.h"
#include "platform/win/Gbk.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

// The chat bar's emoticon codes without their '#', in the card table's order.
const char8_t* const kFaceNames[] = {
    u8"嗯哈", u8"白眼", u8"坏笑", u8"抽烟", u8"呲牙", u8"大哭", u8"调皮", u8"发怒", u8"飞吻", u8"流汗", u8"惊吓",
    u8"囧囧", u8"耍酷", u8"犯困", u8"鼻血", u8"拍砖", u8"爱钱", u8"好色", u8"好衰", u8"呕吐", u8"微笑", u8"委屈",
    u8"疑问", u8"头晕", u8"再见", u8"安静", u8"鄙视", u8"害羞", u8"魂魄", u8"加油", u8"抠鼻", u8"佩服", u8"睡觉",
    u8"捂耳", u8"邪恶", u8"不行", u8"好的", u8"爱心", u8"安慰", u8"抱歉", u8"闭嘴", u8"便便", u8"财神", u8"打牌",
    u8"大兵", u8"呆住", u8"电话", u8"凋谢", u8"恭喜", u8"鼓掌", u8"胡牌", u8"饥饿", u8"惊愕", u8"礼物", u8"没钱",
    u8"玫瑰", u8"敲打", u8"庆祝", u8"弱小", u8"生病", u8"生气", u8"胜利", u8"时间", u8"太阳", u8"偷笑", u8"投降",
    u8"握手", u8"无聊", u8"无奈", u8"羡慕", u8"心碎", u8"摇头", u8"有钱", u8"月亮", u8"炸弹", u8"咒骂", u8"猪头",
};
constexpr int kFaceFrames = 3;

enum Eyes { Dot, Arc, Cross, Heart, Line, Wide };
enum Mouth { Smile, Frown, Open, Flat, Grin, Small };

struct Look {
    Eyes eyes;
    Mouth mouth;
    uint32_t skin;
    bool tears;
    bool blush;
};

Look LookOf(int index)
{
    static const Eyes kEyes[] = {Dot, Arc, Dot, Line, Wide, Cross, Dot, Heart, Arc, Dot, Wide};
    static const Mouth kMouths[] = {Smile, Grin, Frown, Open, Flat, Small};
    static const uint32_t kSkins[] = {0xFFD23C, 0xFFC83C, 0xFFDA5A, 0xFFB84A};
    Look look{kEyes[index % 11], kMouths[index % 6], kSkins[index % 4], index % 7 == 5, index % 5 == 2};
    return look;
}

void Eye(cairo_t* cr, Eyes eyes, double x, double y, double r, bool closed)
{
    SetColor(cr, Hex(0x3A2410));
    cairo_set_line_width(cr, std::max(1.0, r * 0.45));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (closed || eyes == Line) {
        cairo_move_to(cr, x - r, y);
        cairo_line_to(cr, x + r, y);
        cairo_stroke(cr);
        return;
    }
    switch (eyes) {
    case Arc:
        cairo_arc(cr, x, y + r * 0.4, r, M_PI * 1.15, M_PI * 1.85);
        cairo_stroke(cr);
        break;
    case Cross:
        cairo_move_to(cr, x - r, y - r);
        cairo_line_to(cr, x + r, y + r);
        cairo_move_to(cr, x + r, y - r);
        cairo_line_to(cr, x - r, y + r);
        cairo_stroke(cr);
        break;
    case Heart:
        SetColor(cr, Palette::kRed);
        cairo_arc(cr, x - r * 0.45, y - r * 0.2, r * 0.5, 0, 2 * M_PI);
        cairo_arc(cr, x + r * 0.45, y - r * 0.2, r * 0.5, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_move_to(cr, x - r * 0.95, y);
        cairo_line_to(cr, x + r * 0.95, y);
        cairo_line_to(cr, x, y + r);
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
    case Wide:
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        SetColor(cr, Palette::kWhite);
        cairo_fill_preserve(cr);
        SetColor(cr, Hex(0x3A2410));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_arc(cr, x, y, r * 0.45, 0, 2 * M_PI);
        cairo_fill(cr);
        break;
    default:
        cairo_arc(cr, x, y, r * 0.6, 0, 2 * M_PI);
        cairo_fill(cr);
        break;
    }
}

void MouthOf(cairo_t* cr, Mouth mouth, double cx, double cy, double r)
{
    SetColor(cr, Hex(0x3A2410));
    cairo_set_line_width(cr, std::max(1.0, r * 0.09));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    switch (mouth) {
    case Smile:
        cairo_arc(cr, cx, cy, r * 0.35, M_PI * 0.15, M_PI * 0.85);
        cairo_stroke(cr);
        break;
    case Frown:
        cairo_arc(cr, cx, cy + r * 0.5, r * 0.32, M_PI * 1.2, M_PI * 1.8);
        cairo_stroke(cr);
        break;
    case Open:
        cairo_arc(cr, cx, cy + r * 0.2, r * 0.2, 0, 2 * M_PI);
        SetColor(cr, Hex(0x8A2010));
        cairo_fill(cr);
        break;
    case Flat:
        cairo_move_to(cr, cx - r * 0.3, cy + r * 0.25);
        cairo_line_to(cr, cx + r * 0.3, cy + r * 0.25);
        cairo_stroke(cr);
        break;
    case Grin:
        cairo_move_to(cr, cx - r * 0.4, cy + r * 0.05);
        cairo_curve_to(cr, cx - r * 0.3, cy + r * 0.55, cx + r * 0.3, cy + r * 0.55, cx + r * 0.4, cy + r * 0.05);
        cairo_close_path(cr);
        SetColor(cr, Palette::kWhite);
        cairo_fill_preserve(cr);
        SetColor(cr, Hex(0x3A2410));
        cairo_stroke(cr);
        break;
    case Small:
        cairo_arc(cr, cx, cy + r * 0.25, r * 0.08, 0, 2 * M_PI);
        cairo_fill(cr);
        break;
    }
}

// One face in a square of `size` at (x, y): frame 1 bobs up, frame 2 blinks.
void FaceFrame(cairo_t* cr, double x, double y, double size, int index, int frame)
{
    const Look look = LookOf(index);
    const double r = size * 0.44;
    const double cx = x + size / 2, cy = y + size / 2 + (frame == 1 ? -size * 0.04 : 0);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.4, r * 0.1, cx, cy, r);
    const Rgb skin = Hex(look.skin);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.97, 0.8);
    cairo_pattern_add_color_stop_rgb(p, 1, skin.r, skin.g, skin.b * 0.8);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColor(cr, Hex(0xB07A10));
    cairo_set_line_width(cr, std::max(1.0, size * 0.03));
    cairo_stroke(cr);
    const double er = r * 0.16;
    Eye(cr, look.eyes, cx - r * 0.38, cy - r * 0.18, er, frame == 2);
    Eye(cr, look.eyes, cx + r * 0.38, cy - r * 0.18, er, frame == 2);
    MouthOf(cr, look.mouth, cx, cy + r * 0.22, r);
    if (look.blush) {
        SetColor(cr, Hex(0xFF6A6A), 0.45);
        cairo_arc(cr, cx - r * 0.6, cy + r * 0.2, r * 0.15, 0, 2 * M_PI);
        cairo_arc(cr, cx + r * 0.6, cy + r * 0.2, r * 0.15, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    if (look.tears) {
        SetColor(cr, Hex(0x4AA8FF));
        cairo_arc(cr, cx - r * 0.4, cy + r * (0.15 + 0.1 * frame), r * 0.1, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

std::string Gbk(const char8_t* text)
{
    std::string gbk;
    if (!Utf8ToGbk(Str(text), gbk))
        throw std::runtime_error(std::string("no GBK form: ") + Str(text));
    return gbk;
}

} // namespace

void DrawFaces(SkinOutput& out)
{
    std::string index;
    for (int i = 0; i < int(std::size(kFaceNames)); ++i) {
        const Text name = kFaceNames[i];
        Picture animation(48, 48, kFaceFrames, [i, &name](cairo_t* cr, int f) {
            FaceFrame(cr, 4, 0, 38, i, f);
            TextStyle style;
            style.size = 10;
            style.bold = true;
            style.color = Palette::kWhite;
            style.outline = 1.2;
            style.outlineColor = Hex(0x3A2410);
            CentredText(cr, Str(name), 24, 42, style);
        });
        animation.SetDelays({400, 300, 200});
        out.Image(Pack::Faces, u8"pqf" + name, animation);
        Picture small(32, 32, 1, [i](cairo_t* cr, int) { FaceFrame(cr, 0, 0, 32, i, 0); });
        out.Image(Pack::SmallFaces, u8"pqfs" + name, small);
        index += Gbk(name.c_str()) + "=" + std::to_string(kFaceFrames) + "|";
    }
    out.Data(Pack::SmallFaces, u8"表情索引.text", std::vector<uint8_t>(index.begin(), index.end()));
}
