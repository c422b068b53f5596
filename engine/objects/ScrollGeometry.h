#pragma once

#include <cstdint>

// The arithmetic of a scroll bar along its track, in the track's direction (y for a vertical
// bar, x for a horizontal one). Pure functions, so the bar and its tests share them.

// The thumb's length for a page within a range on a track `track` long: at least `minimum`,
// and no longer than the track (a page larger than the range fills it). A length with no
// finite value is the minimum.
double ScrollThumbLength(double track, double page, double range, double minimum);

// The thumb's centre for a position, keeping one pixel from the track's start (edge e0) and
// letting the thumb touch its end (e1). A position with no finite place (page equal to the
// range) puts the thumb's end on e1.
double ScrollThumbCentre(double track, double e0, double e1, double length, double position, double page, double range);

// The position a drag of the thumb gives: its start edge moved by `delta`, cut to
// 0 .. range - page; a result that is not a number (a thumb as long as the track) is 0.
double ScrollDragPosition(double thumbStart, double delta, double trackStart, double track, double thumb, double page,
                          double range);

// The position a press on the track at `at` gives: whole units proportional to the place,
// cut to 0 .. whole part of range - page. An empty track gives 0.
double ScrollPressPosition(double at, double trackStart, double track, double page, double range);
