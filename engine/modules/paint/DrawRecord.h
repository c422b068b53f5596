#pragma once

#include "engine/core/GeometryBlock.h"

class Sprite;

// One object to draw in a render frame: its geometry block with x and y in view
// coordinates (the clip rectangle stays in scene coordinates), its picture handle and
// the next record in drawing order. An item of the frame's draw-record pool.
struct DrawRecord {
    GeometryBlock geometry;
    Sprite* pSprite;   // the object's handle; not owned
    DrawRecord* pNext; // null for the last
};
