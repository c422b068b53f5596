#pragma once

#include "platform/win/Types.h"

// Object flags: the flags word of an object's geometry block.
constexpr DWORD OBJECT_FLAG_INPUT = 0x1;       // can be hit and receives input events
constexpr DWORD OBJECT_FLAG_CLIP = 0x2;        // the clip rectangle is in force
constexpr DWORD OBJECT_FLAG_PIXEL_HIT = 0x4;   // only opaque sprite pixels are hit
constexpr DWORD OBJECT_FLAG_OPAQUE_DEST = 0x8; // alpha images touch only opaque pixels
constexpr DWORD OBJECT_FLAG_SMOOTH_ROTATE = 0x20;
constexpr DWORD OBJECT_FLAG_TOP = 0x40;             // stays on the top layer with its children
constexpr DWORD OBJECT_FLAG_HIT_TRANSPARENT = 0x80; // skipped by hit tests
constexpr DWORD OBJECT_FLAG_FOCUSABLE = 0x100;
constexpr DWORD OBJECT_FLAG_FOCUSED = 0x200;
constexpr DWORD OBJECT_FLAG_CLIP_FOLLOWS = 0x400; // the clip rectangle moves with the object
constexpr DWORD OBJECT_FLAG_INVERT = 0x800;
constexpr DWORD OBJECT_FLAG_NOT_DRAWN = 0x1000;
constexpr DWORD OBJECT_FLAG_SMOOTH_SCALE = 0x4000;
constexpr DWORD OBJECT_FLAG_CONFINE_CURSOR = 0x8000; // cursor kept in the clip while pressed

// Child link flags: which changes of the owner a child follows.
constexpr DWORD LINK_DELETE = 0x1;
constexpr DWORD LINK_ROTATE = 0x2;
constexpr DWORD LINK_ALPHA = 0x8;
constexpr DWORD LINK_INPUT = 0x10;
constexpr DWORD LINK_REFRESH = 0x20;
constexpr DWORD LINK_SCALE = 0x40;
constexpr DWORD LINK_SIZE = 0x80;
constexpr DWORD LINK_REMEMBER_SHOWN = 0x1000;
constexpr DWORD LINK_HIDDEN_BY_OWNER = 0x2000; // the owner's mark, used with 0x1000
constexpr DWORD LINK_CLIP = 0x4000;
constexpr DWORD LINK_DEPTH = 0x8000;
constexpr DWORD LINK_POSITION = 0x10000;
constexpr DWORD LINK_BROADCAST = 0x20000;
constexpr DWORD LINK_BINDINGS = 0x40000;
constexpr DWORD LINK_SHOW = 0x80000;
constexpr DWORD LINK_HIDE = 0x100000;
// What controls and the framework use to glue a part to its owner.
constexpr DWORD LINK_PART = 0x1BC0EB;

// Layers and depths.
constexpr DWORD LAYER_MAX = 1000000; // the highest layer SetLayer gives
constexpr DWORD LAYER_TOP = 1000100; // BringToTop's layer, above every settable one
constexpr double DEPTH_MAX = 999989.0;
constexpr double POSITION_UNPLACED = -100000.0;
