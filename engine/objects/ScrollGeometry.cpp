/*
 * Converts between scroll positions and pixels along the track: two functions turn a position into
 * the thumb's length and centre, and two turn mouse input back into a position.
 */
#include "engine/objects/ScrollGeometry.h"

#include "engine/objects/WidgetMath.h"

#include <cmath>

double ScrollThumbLength(double track, double page, double range, double minimum)
{
    double length = track * page / range;
    if (length > track)
        length = track;
    // The minimum is applied last and wins over the track: a track of 10 with a minimum of 15
    // gives 15.
    if (!std::isfinite(length) || length < minimum)
        return minimum;
    return length;
}

double ScrollThumbCentre(double track, double e0, double e1, double length, double position, double page, double range)
{
    double c = (track - length) * position / (range - page) + e0 + length / 2;
    if (!std::isfinite(c))
        return e1 - length / 2;
    if (e0 + 1.0 > c - length / 2)
        c = e0 + length / 2 + 1.0;
    // The end is cut last, so a thumb as long as the track ends on e1 and not one pixel past it.
    if (e1 < c + length / 2)
        c = e1 - length / 2;
    return c;
}

double ScrollDragPosition(double thumbStart, double delta, double trackStart, double track, double thumb, double page,
                          double range)
{
    double position = (thumbStart + delta - trackStart) * (range - page) / (track - thumb);
    if (std::isnan(position))
        return 0.0;
    if (position < 0.0)
        position = 0.0;
    if (position > range - page)
        position = range - page;
    return position;
}

double ScrollPressPosition(double at, double trackStart, double track, double page, double range)
{
    // Written as a negation so that a track that is not a number also gives 0.
    if (!(track > 0.0))
        return 0.0;
    double position = WholePart((at - trackStart) * range / track);
    if (position < 0.0)
        position = 0.0;
    if (position > range - page)
        position = WholePart(range - page);
    return position;
}
