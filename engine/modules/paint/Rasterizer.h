#pragma once
// The sprite rasteriser: puts one source rectangle of an image into a 32-bit buffer,
// placed, scaled, rotated and clipped by a DrawTransform, composed by colour key or
// alpha, opacity and tint. Every rounding is part of the drawn result.

#include <cstdint>

#include "engine/modules/paint/DrawTransform.h"
#include "engine/modules/paint/ImageRecord.h"
#include "engine/modules/paint/PixelTarget.h"
#include "platform/win/Types.h"

class ScaledImageCache;

// Draws (sx, sy, sw, sh) of image; source y selects the frame of a stacked strip. The
// transform's radius is computed and stored back when a rotation needs it. cache, when
// given, keeps scaled copies of images that have a cache serial.
void DrawImage(const PixelTarget& target, DrawTransform* transform, const ImageRecord& image, int32_t sx, int32_t sy,
               int32_t sw, int32_t sh, double opacity, uint32_t tint, ScaledImageCache* cache = nullptr);

// The rectangle whose every pixel the same DrawImage call overwrites regardless of what
// was there (the plain copy of an opaque image), or an empty rectangle.
RECT DrawOverwriteRect(const PixelTarget& target, const DrawTransform& transform, const ImageRecord& image, int32_t sx,
                       int32_t sy, int32_t sw, int32_t sh, double opacity);

// The destination rectangle of a transform (computes and stores the radius of a rotation).
RECT ImageBoundRect(DrawTransform* transform);

// The target intersected with the object's clip rectangle moved by (view - centre).
RECT DrawClipRect(const PixelTarget& target, const DrawTransform& transform);
