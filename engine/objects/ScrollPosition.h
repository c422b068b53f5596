#pragma once

// What a scroll bar (and a progress bar's drag) reports with EVENT_SCROLL_FIRST (19840362):
// the offset of the visible part, the visible length and the whole length, in the owner's
// units. Sent by pointer, valid only during the call.
struct ScrollPosition {
    double position;
    double page;
    double range;
};
static_assert(sizeof(ScrollPosition) == 24);
