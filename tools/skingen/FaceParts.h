#pragma once
// The parts the emoticons are drawn from: eyes, mouths, the marks beside a face and the
// objects that some emoticons show instead of a face.

#include "tools/skingen/Draw.h"

namespace emoticon {

enum Eyes { Dot, Happy, Cross, Hearts, Shut, Wide, Cool, Sideways, Spiral, Stars };
enum Mouth { Smile, Frown, Open, Flat, Grin, Small, Tongue, Zip, Wavy, Pout };
// What is drawn with the face, or instead of it.
enum Mark {
    None,
    Tears,
    Sweat,
    Blush,
    Angry,
    Question,
    Exclaim,
    Zzz,
    Nose,
    Cigarette,
    Bleed,
    Brick,
    Coins,
    Kiss,
    Ghost,
    Finger,
    Thumb,
    NoSign,
    HeartMark,
    Helmet,
    Hat,
    WhiteFlag,
    Hands,
    Clap,
    Wave,
    Hammer,
    Party,
    Sick,
    Fire,
    Green,
    Ear,
    // Objects (no face).
    ObjHeart,
    ObjBroken,
    ObjRose,
    ObjWilted,
    ObjMoon,
    ObjSun,
    ObjBomb,
    ObjGift,
    ObjPoo,
    ObjPhone,
    ObjClock,
    ObjPig,
    ObjCards,
    ObjWinHand,
    ObjGold
};

const Rgb kInkBrown = Hex(0x3A2410);

void Circle(cairo_t* cr, double x, double y, double r);
void HeartShape(cairo_t* cr, double cx, double cy, double s);
// A bold glyph with a white outline centred on (x, y).
void TextMark(cairo_t* cr, const char8_t* text, double x, double y, double size, Rgb color);
void Coin(cairo_t* cr, double x, double y, double r);
// One eye of radius r at (x, y); blinking closes the eyes that can close.
void Eye(cairo_t* cr, Eyes eyes, double x, double y, double r, bool blink, bool left);
// The mouth of a face of radius r, its centre at (cx, cy); frame 1 opens it wider.
void MouthOf(cairo_t* cr, Mouth mouth, double cx, double cy, double r, int frame);
// A mark drawn over (or beside) the face of radius r centred on (cx, cy).
void MarkOf(cairo_t* cr, Mark mark, double cx, double cy, double r, int frame);
// An object emoticon filling the square of `size` at (x, y).
void ObjectOf(cairo_t* cr, Mark mark, double x, double y, double size, int frame);

} // namespace emoticon
