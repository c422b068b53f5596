#pragma once

#include "platform/win/Types.h"

// An object's placement, copied whole between objects and the object module.
struct GeometryBlock {
    double x;     // centre x in scene pixels
    double y;     // centre y, growing downwards
    double depth; // order within a layer, larger in front
    double angle; // degrees, counter-clockwise on the screen
    double alpha; // opacity, 1.0 opaque
    double width;
    double height;
    DWORD dwFlags;
    DWORD dwLayer;
    DWORD dwShown; // 1 shown, 0 hidden
    RECT rcClip;   // in force only while object flag 0x2 is set
};
