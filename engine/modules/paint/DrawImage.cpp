// DrawImage: clamps the source, places, scales and hands the draw to one family.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/modules/paint/ImageSampler.h"
#include "engine/modules/paint/RasterFamilies.h"
#include "engine/modules/paint/Rasterizer.h"
#include "engine/modules/paint/ScaledImageCache.h"
#include "engine/util/EngineLog.h"

namespace {

struct FreeOnExit {
    uint8_t* pixels = nullptr;
    ~FreeOnExit() { std::free(pixels); }
};

// Rows of the strip that the pixel buffer really holds, so that no draw reads past it.
int32_t StripHeight(const ImageRecord& image, uint32_t bytesPerPixel)
{
    const int64_t frames = image.frameCount > 1 ? image.frameCount : 1;
    const int64_t rowBytes = int64_t(image.width) * bytesPerPixel;
    if (!image.pixels || rowBytes == 0)
        return 0;
    return int32_t(std::min<int64_t>(image.height * frames, image.byteSize / rowBytes));
}

RECT TargetClip(const PixelTarget& target, const DrawTransform& t)
{
    if (t.flags & DRAW_FLAG_CLIP)
        return DrawClipRect(target, t);
    return RECT{0, 0, target.width, target.height};
}

void BuildPalette(const ImageRecord& image, RasterPalette* pal)
{
    const uint32_t count = ImagePaletteEntries(image);
    for (uint32_t i = 0; i < 256; ++i) {
        const uint8_t* rgb = image.palette + i * 3;
        pal->colors[i] = i < count ? (rgb[2] | (rgb[1] << 8) | (rgb[0] << 16) | 0xFF000000u) : 0xFF000000u;
    }
    pal->key = image.colorKey;
}

// The scaled source from the cache, or made now (and kept when the image is cached).
const uint8_t* ScaledSource(const ImageRecord& image, const ScaledImageKey& key, uint32_t bytesPerPixel, int32_t strip,
                            ScaledImageCache* cache, FreeOnExit* owned)
{
    // Cached images have serials from 2; a canvas (serial 1) changes its pixels in place.
    const bool cacheable = cache && image.serial > 1;
    if (cacheable) {
        if (const uint8_t* hit = cache->Find(key))
            return hit;
    }
    uint8_t* scaled;
    if (bytesPerPixel != 4) {
        scaled = ScalePaletteImage(image.pixels, image.width, strip, key.x, key.y, key.width, key.height, key.drawWidth,
                                   key.drawHeight, image.flags);
    } else if (key.smooth) {
        scaled = ScaleImageBilinear(image.pixels, image.width, strip, key.x, key.y, key.width, key.height,
                                    key.drawWidth, key.drawHeight);
    } else {
        scaled = ScaleImage32(image.pixels, image.width, strip, key.x, key.y, key.width, key.height, key.drawWidth,
                              key.drawHeight);
    }
    if (!scaled)
        return nullptr;
    if (cacheable)
        return cache->Store(key, scaled, uint64_t(key.drawWidth) * key.drawHeight * bytesPerPixel);
    owned->pixels = scaled;
    return scaled;
}

// The nearest rotation of src made once and kept when the image is cached; null otherwise.
const RotatedImage* CachedRotation(const ImageRecord& image, const ScaledImageKey& source, const RasterSource& src,
                                   double angle, ScaledImageCache* cache)
{
    if (!cache || image.serial <= 1)
        return nullptr;
    const RotatedImageKey key{source, src.pixels != image.pixels, angle};
    if (const RotatedImage* hit = cache->FindRotated(key))
        return hit;
    return cache->StoreRotated(key, MakeRotatedImage(src, angle));
}

} // namespace

RECT ImageBoundRect(DrawTransform* t)
{
    if (t->angle == 0.0) {
        const int32_t left = t->cx - (t->width + 1) / 2, top = t->cy - (t->height + 1) / 2;
        return RECT{left, top, left + t->width, top + t->height};
    }
    if (t->radius <= 0)
        t->radius = RotationRadius(t->width, t->height);
    return RECT{t->cx - t->radius, t->cy - t->radius, t->cx + t->radius, t->cy + t->radius};
}

RECT DrawClipRect(const PixelTarget& target, const DrawTransform& t)
{
    const int32_t dx = t.viewX - t.cx, dy = t.viewY - t.cy;
    RECT r{std::max(0, t.clip.left + dx), std::max(0, t.clip.top + dy), std::min(target.width, t.clip.right + dx),
           std::min(target.height, t.clip.bottom + dy)};
    if (r.left >= r.right || r.top >= r.bottom)
        r = RECT{0, 0, 0, 0};
    return r;
}

RECT DrawOverwriteRect(const PixelTarget& target, const DrawTransform& t, const ImageRecord& image, int32_t sx,
                       int32_t sy, int32_t sw, int32_t sh, double opacity)
{
    DecodePendingPixels(image);
    // The conditions under which DrawImage ends in BlitCopy with a source to copy.
    const RECT none{0, 0, 0, 0};
    if ((image.flags & (IMAGE_PPS_BLOCK | IMAGE_PALETTE | IMAGE_ALPHA | IMAGE_TRANSPARENT)) || t.angle != 0.0 ||
        !(opacity >= 1.0) || sx < 0 || sy < 0 || t.width <= 0 || t.height <= 0)
        return none;
    const int32_t strip = StripHeight(image, 4);
    const bool scaled = t.width != sw || t.height != sh;
    sh = std::min(sh, strip - sy);
    sw = std::min(sw, int32_t(image.width) - sx);
    if (sw <= 0 || sh <= 0)
        return none;
    const int32_t left = t.cx - (t.width + 1) / 2, top = t.cy - (t.height + 1) / 2;
    const RECT clip = TargetClip(target, t);
    RECT r{std::max(left, clip.left), std::max(top, clip.top), std::min(left + (scaled ? t.width : sw), clip.right),
           std::min(top + (scaled ? t.height : sh), clip.bottom)};
    return (r.left < r.right && r.top < r.bottom) ? r : none;
}

void DrawImage(const PixelTarget& target, DrawTransform* t, const ImageRecord& image, int32_t sx, int32_t sy,
               int32_t sw, int32_t sh, double opacity, uint32_t tint, ScaledImageCache* cache)
{
    DecodePendingPixels(image);
    const bool palette = (image.flags & (IMAGE_PPS_BLOCK | IMAGE_PALETTE)) != 0;
    const bool alpha = (image.flags & IMAGE_ALPHA) != 0;
    const uint32_t bytesPerPixel = palette ? (alpha ? 2 : 1) : 4;
    const int32_t strip = StripHeight(image, bytesPerPixel);
    const int32_t requestedW = sw, requestedH = sh;
    if (sx < 0 || sy < 0)
        return;
    sh = std::min(sh, strip - sy);
    sw = std::min(sw, int32_t(image.width) - sx);
    if (sw < 0 || sh < 0 || !target.pixels)
        return;

    const int32_t w = t->width, h = t->height;
    const RasterParams params{opacity, tint, t->angle};
    RasterDest dest{target.pixels, target.width, 0, 0, {}};

    if (palette && !image.palette) {
        EngineLog("256color pic without rgbquad!");
        return;
    }
    int32_t x0, y0;
    if (palette) {
        const RECT bound = ImageBoundRect(t);
        x0 = bound.left, y0 = bound.top;
    } else if (t->angle == 0.0) {
        x0 = t->cx - (w + 1) / 2, y0 = t->cy - (h + 1) / 2;
    } else {
        if (t->radius <= 0)
            t->radius = RotationRadius(w, h);
        x0 = t->cx - t->radius, y0 = t->cy - t->radius;
    }

    RasterSource src{image.pixels, image.width, sx, sy, sw, sh, w, h};
    const bool smoothScale = !palette && (t->flags & DRAW_FLAG_SMOOTH_SCALE);
    const ScaledImageKey key{&image, image.serial, sx, sy, sw, sh, w, h, smoothScale};
    FreeOnExit owned;
    if (w != requestedW || h != requestedH) {
        if (w <= 0 || h <= 0)
            return;
        if (palette || sw != w || sh != h) {
            const uint8_t* scaled = ScaledSource(image, key, bytesPerPixel, strip, cache, &owned);
            if (!scaled)
                return;
            src = RasterSource{scaled, w, 0, 0, w, h, w, h};
        }
    }
    dest.clip = TargetClip(target, *t);
    const bool sizeMatches = src.width == w && src.height == h;
    const bool invert = (t->flags & DRAW_FLAG_INVERT) && (image.flags & IMAGE_TRANSPARENT);
    const bool smoothRotate = (t->flags & DRAW_FLAG_SMOOTH_ROTATE) != 0;
    const bool overOpaque = (t->flags & DRAW_FLAG_OVER_OPAQUE) != 0;
    const bool unturned = std::trunc(t->angle) == 0.0;
    auto atSquare = [&] { dest.x0 = t->cx - t->radius, dest.y0 = t->cy - t->radius; };
    auto atCorner = [&] { dest.x0 = x0, dest.y0 = y0; };
    auto rotation = [&] { return CachedRotation(image, key, src, t->angle, cache); };

    if (!palette) {
        if (invert) {
            atSquare();
            RotateInvert(dest, src, params, rotation());
        } else if (alpha) {
            if (t->angle != 0.0) {
                atSquare();
                smoothRotate ? RotateSmooth(dest, src, params) : RotateAlpha(dest, src, params, rotation());
            } else if (sizeMatches) {
                atCorner();
                overOpaque ? BlitAlphaOverOpaque(dest, src, params) : BlitAlpha(dest, src, params);
            }
        } else if (unturned) {
            atCorner();
            if ((image.flags & IMAGE_TRANSPARENT) || opacity < 1.0) {
                BlitMasked(dest, src, params);
            } else {
                BlitCopy(dest, src);
            }
        } else {
            atSquare();
            smoothRotate ? RotateSmooth(dest, src, params) : RotateMasked(dest, src, params, rotation());
        }
        return;
    }

    RasterPalette pal;
    BuildPalette(image, &pal);
    if (invert) {
        atSquare();
        RotatePaletteInvert(dest, src, pal, params, alpha);
    } else if (alpha) {
        if (!sizeMatches)
            return;
        if (t->angle == 0.0) {
            atCorner();
            overOpaque ? BlitPalette16OverOpaque(dest, src, pal, params) : BlitPalette16(dest, src, pal, params);
        } else {
            atSquare();
            smoothRotate ? RotatePalette16Smooth(dest, src, pal, params) : RotatePalette16(dest, src, pal, params);
        }
    } else if (unturned) {
        atCorner();
        BlitPalette8(dest, src, pal, params);
    } else {
        atSquare();
        smoothRotate ? RotatePalette8Smooth(dest, src, pal, params) : RotatePalette8(dest, src, pal, params);
    }
}
