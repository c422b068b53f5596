/*
 * Checks the geometry helpers for bounding rectangles, point rotation, overlap and equality
 * against results worked out by hand. Blocks are given by their centre, size and angle in degrees,
 * on a screen where y grows downwards.
 */
#include "engine/core/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Sets alpha to 1 and leaves the depth at 0.
GeometryBlock Block(double x, double y, double width, double height, double angle)
{
    GeometryBlock block{};
    block.x = x;
    block.y = y;
    block.width = width;
    block.height = height;
    block.angle = angle;
    block.alpha = 1.0;
    return block;
}

void ExpectRect(const RECT& r, LONG left, LONG top, LONG right, LONG bottom)
{
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}

} // namespace

TEST(Geometry, BoundRectsOfPlainAndTurnedObjects)
{
    const struct {
        GeometryBlock block;
        RECT expected;
    } cases[] = {
        {Block(100.0, 50.0, 5.7, 4.0, 0), {97, 48, 102, 52}}, {Block(100.0, 50.0, 5.7, 4.0, 30), {96, 46, 103, 53}},
        {Block(100.5, 50.5, 0, 8, 45), {100, 50, 100, 50}},   {Block(10, 10, 4, 4, 0), {8, 8, 12, 12}},
        {Block(-10.5, 0, 3, 3, 0), {-12, -2, -9, 1}},
    };
    // Edges are the centre plus or minus half the size, rounded down: 100 - 2.85 gives 97, 100 +
    // 2.85 gives 102, and 0 - 1.5 gives -2. A block without width shrinks to its centre point.
    for (const auto& c : cases)
        ExpectRect(GetGeometryBoundRect(c.block), c.expected.left, c.expected.top, c.expected.right, c.expected.bottom);
    ExpectRect(MakeRect(1, 2, 3, 4), 1, 2, 3, 4);
}

TEST(Geometry, RotatePointTurnsCounterClockwiseOnTheScreen)
{
    const struct {
        LONG x, y, cx, cy;
        double angle;
        int forward;
        LONG ex, ey;
    } cases[] = {
        {10, 0, 0, 0, 90, 1, 0, -10},    {0, -10, 0, 0, 90, 0, 10, 0},   {7, 3, 100, 200, 0, 1, 7, 3},
        {20, 10, 10, 10, 180, 1, 0, 10}, {11, 10, 10, 10, 45, 1, 11, 9},
    };
    // A forward value of 0 turns the other way and undoes the first row. Results round to the
    // nearest pixel: (11, 10) turned by 45 about (10, 10) is near (10.7, 9.3) and gives (11, 9).
    for (const auto& c : cases) {
        const POINT p = RotatePoint(c.x, c.y, c.cx, c.cy, c.angle, c.forward);
        EXPECT_EQ(p.x, c.ex) << c.x << "," << c.y << " by " << c.angle;
        EXPECT_EQ(p.y, c.ey) << c.x << "," << c.y << " by " << c.angle;
    }
}

TEST(Geometry, RectanglesMeetingObjects)
{
    const struct {
        const char* what;
        RECT rect;
        GeometryBlock block;
        int meets;
    } cases[] = {
        {"overlap", {0, 0, 10, 10}, Block(10, 10, 4, 4, 0), 1},
        {"right edge on left edge", {12, 0, 20, 20}, Block(10, 10, 4, 4, 0), 0},
        {"far away", {100, 100, 110, 110}, Block(10, 10, 4, 4, 0), 0},
        {"turned, touching an edge", {13, 0, 20, 20}, Block(10, 10, 4, 4, 45), 1},
        {"turned, apart", {20, 0, 30, 30}, Block(10, 10, 4, 4, 45), 0},
        {"turned, inside the rect", {0, 0, 100, 100}, Block(50, 50, 4, 4, 30), 1},
        {"rect inside the turned object", {49, 49, 51, 51}, Block(50, 50, 40, 40, 30), 1},
    };
    // The plain block spans 8 to 12, and a shared edge at 12 is no meeting. Turned by 45 its
    // corner reaches about 12.83, yet a rectangle starting at 13 counts as meeting it.
    for (const auto& c : cases)
        EXPECT_EQ(RectMeetsGeometry(c.rect, c.block) != 0, c.meets != 0) << c.what;
}

TEST(Geometry, EqualityIgnoresDepthAndAlphaAndTakesNaNsAsEqual)
{
    GeometryBlock a = Block(1, 2, 3, 4, 5);
    GeometryBlock b = a;
    b.depth = 9;
    b.alpha = 0.5;
    EXPECT_EQ(GeometryEquals(a, b), 1);
    b.angle = 6;
    EXPECT_EQ(GeometryEquals(a, b), 0);
    // Depth and alpha still differ here, and x is NaN in both blocks.
    a.x = b.x = std::numeric_limits<double>::quiet_NaN();
    b.angle = 5;
    EXPECT_EQ(GeometryEquals(a, b), 1);
    EXPECT_EQ(Cross2D(0, 0, 1, 0, 0, 1), 1.0);
    EXPECT_EQ(Dot2D(0, 0, 1, 0, 2, 5), 2.0);
}
