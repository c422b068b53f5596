#pragma once

#include "engine/core/GeometryBlock.h"
#include "platform/win/Types.h"

// Degrees to radians as the engine has always converted them: 3.14159 / 180.
constexpr double DegreesToRadians = 0.01745327777777778;

RECT MakeRect(LONG left, LONG top, LONG right, LONG bottom);

// The screen rectangle that encloses the object; a turned object gets the square around
// its centre whose half side is its half diagonal.
RECT GetGeometryBoundRect(const GeometryBlock& block);

// 1 when x, y, width, height and angle are equal (two NaNs count as equal), else 0.
int GeometryEquals(const GeometryBlock& a, const GeometryBlock& b);

// Nonzero when the rectangle meets the object's area (its enclosing square when turned;
// touching edges count for a turned object). An unturned object takes one intersection.
int RectMeetsGeometry(const RECT& rect, const GeometryBlock& block);

// Turns (x, y) about (cx, cy) by `angle` degrees counter-clockwise on the screen
// (`forward` nonzero), or maps a screen point into the unturned frame (`forward` 0).
POINT RotatePoint(LONG x, LONG y, LONG cx, LONG cy, double angle, int forward);

// (bx - ax) * (cy - ay) - (cx - ax) * (by - ay)
double Cross2D(double ax, double ay, double bx, double by, double cx, double cy);
// (bx - ax) * (cx - ax) + (by - ay) * (cy - ay)
double Dot2D(double ax, double ay, double bx, double by, double cx, double cy);
