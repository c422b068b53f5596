#pragma once

#include "platform/win/Types.h"

// Where and how the rasteriser puts one image: built by the painter from a DrawRecord.
struct DrawTransform {
    double angle; // degrees, counter-clockwise on the screen
    int32_t cx;   // screen centre
    int32_t cy;
    int32_t viewX; // the DrawRecord's view position, truncated
    int32_t viewY;
    int32_t width; // destination size
    int32_t height;
    int32_t radius; // half diagonal; computed by the rasteriser when 0 or less
    DWORD flags;    // object flags (DRAW_FLAG_*)
    RECT clip;      // the object's clip rectangle
};

// Object flags that change drawing.
constexpr DWORD DRAW_FLAG_CLIP = 0x2;            // clip to the object's rectangle too
constexpr DWORD DRAW_FLAG_OVER_OPAQUE = 0x8;     // alpha images touch only opaque pixels
constexpr DWORD DRAW_FLAG_SMOOTH_ROTATE = 0x20;  // rotations sample bilinearly
constexpr DWORD DRAW_FLAG_INVERT = 0x800;        // invert under transparent-keyed images
constexpr DWORD DRAW_FLAG_SMOOTH_SCALE = 0x4000; // true-colour scaling samples bilinearly
