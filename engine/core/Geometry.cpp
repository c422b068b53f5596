#include "engine/core/Geometry.h"

#include <cmath>

namespace {

constexpr double kNearZero = 1e-7;

LONG Truncate(double v) { return static_cast<LONG>(v); }

// Halves go away from zero.
LONG Round(double v) { return static_cast<LONG>(v > 0 ? v + 0.5 : v - 0.5); }

int Sign(double v)
{
    if (std::fabs(v) < kNearZero)
        return 0;
    return v > 0 ? 1 : -1;
}

bool PointInRect(const RECT& r, double x, double y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

bool RectsIntersect(const RECT& a, const RECT& b)
{
    const LONG left = a.left > b.left ? a.left : b.left;
    const LONG right = a.right < b.right ? a.right : b.right;
    const LONG top = a.top > b.top ? a.top : b.top;
    const LONG bottom = a.bottom < b.bottom ? a.bottom : b.bottom;
    return left < right && top < bottom;
}

bool SameValue(double a, double b) { return !(a < b) && !(a > b); }

struct Point2 {
    double x;
    double y;
};

// Corners in the order (left, top), (left, bottom), (right, bottom), (right, top).
void Corners(const RECT& r, Point2 out[4])
{
    out[0] = {double(r.left), double(r.top)};
    out[1] = {double(r.left), double(r.bottom)};
    out[2] = {double(r.right), double(r.bottom)};
    out[3] = {double(r.right), double(r.top)};
}

double Cross(const Point2& a, const Point2& b, const Point2& c) { return Cross2D(a.x, a.y, b.x, b.y, c.x, c.y); }
double Dot(const Point2& a, const Point2& b, const Point2& c) { return Dot2D(a.x, a.y, b.x, b.y, c.x, c.y); }

// Whether the edges p0-p1 and q0-q1 cross or touch.
bool EdgesTouch(const Point2& p0, const Point2& p1, const Point2& q0, const Point2& q1)
{
    const int s1 = Sign(Cross(p0, p1, q0));
    const int s2 = Sign(Cross(p0, p1, q1));
    const int s3 = Sign(Cross(q0, q1, p0));
    const int s4 = Sign(Cross(q0, q1, p1));
    if (s1 * s2 < 0 && s3 * s4 < 0)
        return true;
    // A point on the other edge: the dot product from it to both ends is not positive.
    const auto onEdge = [](const Point2& point, const Point2& a, const Point2& b) {
        const double d = Dot(point, a, b);
        return std::fabs(d) < kNearZero || d < 0;
    };
    return (s1 == 0 && onEdge(q0, p0, p1)) || (s2 == 0 && onEdge(q1, p0, p1)) || (s3 == 0 && onEdge(p0, q0, q1)) ||
           (s4 == 0 && onEdge(p1, q0, q1));
}

} // namespace

RECT MakeRect(LONG left, LONG top, LONG right, LONG bottom) { return RECT{left, top, right, bottom}; }

RECT GetGeometryBoundRect(const GeometryBlock& block)
{
    if (block.angle == 0.0) {
        const LONG halfWidth = (Truncate(block.width) + 1) / 2;
        const LONG halfHeight = (Truncate(block.height) + 1) / 2;
        const LONG left = Truncate(block.x - halfWidth);
        const LONG top = Truncate(block.y - halfHeight);
        return MakeRect(left, top, Truncate(left + block.width), Truncate(top + block.height));
    }
    double r = 0;
    if (block.width > 0 && block.height > 0)
        r = std::sqrt((block.width * 0.5) * (block.width * 0.5) + (block.height * 0.5) * (block.height * 0.5));
    return MakeRect(Truncate(block.x - r), Truncate(block.y - r), Truncate(block.x + r), Truncate(block.y + r));
}

int GeometryEquals(const GeometryBlock& a, const GeometryBlock& b)
{
    return SameValue(a.x, b.x) && SameValue(a.y, b.y) && SameValue(a.width, b.width) && SameValue(a.height, b.height) &&
                   SameValue(a.angle, b.angle)
               ? 1
               : 0;
}

int RectMeetsGeometry(const RECT& rect, const GeometryBlock& block)
{
    const RECT bound = GetGeometryBoundRect(block);
    if (block.angle == 0.0)
        return RectsIntersect(bound, rect) ? 1 : 0;

    const LONG cx = Truncate(block.x);
    const LONG cy = Truncate(block.y);
    Point2 p[4];
    Point2 q[4];
    Corners(bound, p);
    Corners(rect, q);
    for (Point2& corner : p) {
        const POINT turned = RotatePoint(LONG(corner.x), LONG(corner.y), cx, cy, block.angle, 1);
        corner = {double(turned.x), double(turned.y)};
    }
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (EdgesTouch(p[i], p[(i + 1) % 4], q[j], q[(j + 1) % 4]))
                return 1;

    if (PointInRect(rect, cx, cy))
        return 1;
    const POINT centre =
        RotatePoint((rect.left + rect.right + 1) / 2, (rect.top + rect.bottom + 1) / 2, cx, cy, block.angle, 0);
    return PointInRect(bound, centre.x, centre.y) ? 1 : 0;
}

POINT RotatePoint(LONG x, LONG y, LONG cx, LONG cy, double angle, int forward)
{
    if (angle == 0.0)
        return POINT{x, y};
    const double a = angle * DegreesToRadians;
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double dx = double(x) - cx;
    const double dy = double(cy) - y;
    const double nx = forward ? dx * c - dy * s : dx * c + dy * s;
    const double ny = forward ? dx * s + dy * c : dy * c - dx * s;
    return POINT{cx + Round(nx), cy - Round(ny)};
}

double Cross2D(double ax, double ay, double bx, double by, double cx, double cy)
{
    return (bx - ax) * (cy - ay) - (cx - ax) * (by - ay);
}

double Dot2D(double ax, double ay, double bx, double by, double cx, double cy)
{
    return (bx - ax) * (cx - ax) + (by - ay) * (cy - ay);
}
