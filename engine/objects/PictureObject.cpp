/*
 * Shows an image through the embedded sprite and adds up the durations of its frames.
 */
#include "engine/objects/PictureObject.h"

void PictureObject::SetImage(const ImageRef* ref, BOOL resize)
{
    if (!ref)
        return;
    m_sprite.SetRef(*ref);
    if (resize)
        Resize(static_cast<double>(ref->width), static_cast<double>(ref->height));
    Refresh();
}

void PictureObject::SetTint(DWORD tint) { m_sprite.SetTint(tint); }

DWORD PictureObject::SumFrameDurations(DWORD from, DWORD to) const
{
    // With 8 frames, 6 to 2 becomes 6 to 10 and sums frames 6, 7, 0 and 1.
    if (from > to)
        to += static_cast<DWORD>(GetFrameCount());
    DWORD sum = 0;
    for (DWORD i = from; i < to; ++i)
        sum += GetFrameDuration(i);
    return sum;
}
