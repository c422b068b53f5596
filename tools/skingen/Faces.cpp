// The chat emoticons: "pqf" + name is the animation (48 x 48 cells), "pqfs" + name the
// picker's 32 x 32 picture; the face index lists every name with its frame count. Each
// name has its own expression, or an object where the name is one.

#include "tools/skingen/Faces.h"

#include "platform/win/Gbk.h"
#include "tools/skingen/FaceParts.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

using namespace emoticon;

// One row of the table below. When mark is an object, the eyes and mouth are not read, so the Dot
// and Smile in those rows are only fillers.
struct FaceSpec {
    const char8_t* name;
    Eyes eyes;
    Mouth mouth;
    Mark mark;
};

// The chat bar's emoticon codes without their '#', in the card table's order.
// clang-format off
const FaceSpec kFaces[] = {
    {u8"嗯哈", Happy, Open, None},        {u8"白眼", Sideways, Flat, None},   {u8"坏笑", Happy, Grin, Blush},
    {u8"抽烟", Shut, Flat, Cigarette},    {u8"呲牙", Happy, Grin, None},      {u8"大哭", Shut, Open, Tears},
    {u8"调皮", Happy, Tongue, None},      {u8"发怒", Dot, Frown, Angry},      {u8"飞吻", Happy, Pout, Kiss},
    {u8"流汗", Dot, Flat, Sweat},         {u8"惊吓", Wide, Open, Exclaim},    {u8"囧囧", Dot, Frown, Sweat},
    {u8"耍酷", Cool, Smile, None},        {u8"犯困", Shut, Small, Zzz},       {u8"鼻血", Hearts, Open, Bleed},
    {u8"拍砖", Dot, Frown, Brick},        {u8"爱钱", Stars, Grin, Coins},     {u8"好色", Hearts, Open, None},
    {u8"好衰", Shut, Wavy, Tears},        {u8"呕吐", Shut, Open, Green},      {u8"微笑", Happy, Smile, None},
    {u8"委屈", Dot, Pout, Tears},         {u8"疑问", Dot, Small, Question},   {u8"头晕", Spiral, Wavy, None},
    {u8"再见", Happy, Smile, Wave},       {u8"安静", Dot, Small, Finger},     {u8"鄙视", Sideways, Frown, None},
    {u8"害羞", Happy, Small, Blush},      {u8"魂魄", Cross, Open, Ghost},     {u8"加油", Dot, Open, Fire},
    {u8"抠鼻", Shut, Flat, Nose},         {u8"佩服", Wide, Smile, Thumb},     {u8"睡觉", Shut, Small, Zzz},
    {u8"捂耳", Shut, Frown, Ear},         {u8"邪恶", Sideways, Grin, Angry},  {u8"不行", Dot, Frown, NoSign},
    {u8"好的", Happy, Smile, Thumb},      {u8"爱心", Dot, Smile, ObjHeart},   {u8"安慰", Happy, Smile, HeartMark},
    {u8"抱歉", Shut, Frown, Sweat},       {u8"闭嘴", Dot, Zip, None},         {u8"便便", Dot, Smile, ObjPoo},
    {u8"财神", Happy, Grin, Hat},         {u8"打牌", Dot, Smile, ObjCards},   {u8"大兵", Dot, Flat, Helmet},
    {u8"呆住", Wide, Flat, None},         {u8"电话", Dot, Smile, ObjPhone},   {u8"凋谢", Dot, Smile, ObjWilted},
    {u8"恭喜", Happy, Grin, Hands},       {u8"鼓掌", Happy, Open, Clap},      {u8"胡牌", Dot, Smile, ObjWinHand},
    {u8"饥饿", Dot, Open, Sweat},         {u8"惊愕", Wide, Open, None},       {u8"礼物", Dot, Smile, ObjGift},
    {u8"没钱", Shut, Frown, Tears},       {u8"玫瑰", Dot, Smile, ObjRose},    {u8"敲打", Dot, Frown, Hammer},
    {u8"庆祝", Happy, Open, Party},       {u8"弱小", Dot, Pout, Sweat},       {u8"生病", Shut, Wavy, Sick},
    {u8"生气", Dot, Frown, Angry},        {u8"胜利", Happy, Grin, Thumb},     {u8"时间", Dot, Smile, ObjClock},
    {u8"太阳", Dot, Smile, ObjSun},       {u8"偷笑", Happy, Small, Blush},    {u8"投降", Shut, Frown, WhiteFlag},
    {u8"握手", Dot, Smile, Hands},        {u8"无聊", Sideways, Flat, None},   {u8"无奈", Shut, Wavy, Sweat},
    {u8"羡慕", Stars, Open, None},        {u8"心碎", Dot, Smile, ObjBroken},  {u8"摇头", Shut, Frown, Wave},
    {u8"有钱", Dot, Smile, ObjGold},      {u8"月亮", Dot, Smile, ObjMoon},    {u8"炸弹", Dot, Smile, ObjBomb},
    {u8"咒骂", Dot, Grin, Angry},         {u8"猪头", Dot, Smile, ObjPig},
};
// clang-format on
constexpr int kFaceFrames = 3;

// One face in a square of `size` at (x, y): frame 1 bobs up, frame 2 blinks.
void FaceFrame(cairo_t* cr, double x, double y, double size, const FaceSpec& face, int frame)
{
    // Relies on the enum's order: ObjHeart is the first object and all values after it are
    // objects. A new face mark must be added before ObjHeart, or it would be sent to ObjectOf and
    // lose its face.
    if (face.mark >= ObjHeart) {
        ObjectOf(cr, face.mark, x, y, size, frame);
        return;
    }
    const double r = size * 0.4;
    // Size 40 at (4, 4) gives r = 16 and a centre of (24, 25), raised to 23.4 in frame 1. The
    // eyes, mouth and mark are placed from this centre, so they all rise together.
    const double cx = x + size / 2, cy = y + size / 2 + 1 + (frame == 1 ? -size * 0.04 : 0);
    Circle(cr, cx, cy, r);
    const bool angry = face.mark == Angry, sick = face.mark == Sick || face.mark == Green;
    // The mark also chooses the skin: reddish for Angry, greenish for Sick and Green, yellow for
    // the rest.
    const Rgb outer = angry ? Hex(0xF06A3A) : sick ? Hex(0xC8D87A) : Hex(0xF7B733);
    // The inner circle sits up and to the left, so the pale highlight is off centre. The outer
    // circle is the face itself, so the skin colour reaches full strength exactly at its edge.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.4, r * 0.1, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.97, 0.78);
    cairo_pattern_add_color_stop_rgb(p, 1, outer.r, outer.g, outer.b);
    cairo_set_source(cr, p);
    // The circle is kept for the outline stroked below. The pattern can be destroyed straight
    // after because cairo_set_source holds its own reference to it.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColor(cr, Hex(0xA8700A));
    // The minimum matters for the small picture: 32 * 0.03 is 0.96, which becomes 1, while size 40
    // gives 1.2.
    cairo_set_line_width(cr, std::max(1.0, size * 0.03));
    cairo_stroke(cr);
    const double er = r * 0.16;
    Eye(cr, face.eyes, cx - r * 0.38, cy - r * 0.15, er, frame == 2, true);
    Eye(cr, face.eyes, cx + r * 0.38, cy - r * 0.15, er, frame == 2, false);
    MouthOf(cr, face.mouth, cx, cy + r * 0.35, r, frame);
    // Must come last, since some marks are meant to hide part of the face, such as the band of
    // Sick over the mouth.
    MarkOf(cr, face.mark, cx, cy, r, frame);
}

// Turns a UTF-8 name into the GBK bytes the index uses. A name that cannot be converted throws,
// which stops the run instead of leaving a broken entry in the index.
std::string Gbk(const char8_t* text)
{
    std::string gbk;
    if (!Utf8ToGbk(Str(text), gbk))
        throw std::runtime_error(std::string("no GBK form: ") + Str(text));
    return gbk;
}

} // namespace

// Goes through the table once, writing two pictures and adding one index entry for each row, and
// stores the index after the loop, when it is complete. The table's order is therefore the order
// of the index.
void DrawFaces(SkinOutput& out)
{
    std::string index;
    for (const FaceSpec& face : kFaces) {
        // Picture names are built from the UTF-8 text as it stands; only the index entry is
        // converted to GBK.
        const Text name = face.name;
        // The face alone, nothing written under it: the picker writes the code beside it.
        Picture animation(48, 48, kFaceFrames, [&face](cairo_t* cr, int f) { FaceFrame(cr, 4, 4, 40, face, f); });
        // One delay for each of the kFaceFrames frames: the rest pose is held longest, then the
        // raised one, and the blink is shortest. Changing the frame count means changing this list
        // as well.
        animation.SetDelays({400, 300, 200});
        out.Image(Pack::Faces, u8"pqf" + name, animation);
        // A still picture, so it uses frame 0, with the eyes open and nothing raised. It has no
        // margin: the face gets the whole 32 pixel square.
        Picture small(32, 32, 1, [&face](cairo_t* cr, int) { FaceFrame(cr, 0, 0, 32, face, 0); });
        out.Image(Pack::SmallFaces, u8"pqfs" + name, small);
        // An entry has the form name=3| and the last one ends in a bar too. The number comes from
        // kFaceFrames, so it follows the animation's real length.
        index += Gbk(name.c_str()) + "=" + std::to_string(kFaceFrames) + "|";
    }
    // The string is copied byte for byte, with no terminator or length added. It goes into the
    // pack of the small pictures, not the one with the animations.
    out.Data(Pack::SmallFaces, u8"表情索引.text", std::vector<uint8_t>(index.begin(), index.end()));
}
