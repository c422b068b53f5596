#include "engine/modules/paint/RepeatedDraws.h"

#include <algorithm>
#include <cstring>

#include "engine/modules/paint/RasterFamilies.h"
#include "engine/modules/paint/Rasterizer.h"
#include "engine/modules/paint/ScaledImageCache.h"

namespace {

// The draws whose every pixel follows the full alpha rule without tint: an unscaled true
// colour picture with alpha, at full strength, turned (if at all) by nearest pixels.
bool FullAlphaRule(const ImageRecord& image, const DrawTransform& t, int32_t sw, int32_t sh, double opacity,
                   uint32_t tint)
{
    constexpr DWORD kOtherRules =
        DRAW_FLAG_OVER_OPAQUE | DRAW_FLAG_SMOOTH_ROTATE | DRAW_FLAG_INVERT | DRAW_FLAG_SMOOTH_SCALE;
    return (image.flags & IMAGE_ALPHA) && !(image.flags & (IMAGE_PALETTE | IMAGE_PPS_BLOCK)) && image.serial > 1 &&
           image.pixels && opacity >= 1.0 && tint == NO_COLOR_KEY && !(t.flags & kOtherRules) && t.width == sw &&
           t.height == sh;
}

// Every pixel a draw may touch, whichever family draws it: the unturned rectangle and the
// square of the turned ones, with a margin for their rounding.
RECT TouchedBound(const DrawTransform& t)
{
    DrawTransform unturned = t;
    unturned.angle = 0.0;
    DrawTransform turned = t;
    turned.angle = 1.0;
    turned.radius = std::max(t.radius, RotationRadius(t.width, t.height));
    const RECT a = ImageBoundRect(&unturned), b = ImageBoundRect(&turned);
    constexpr LONG kMargin = 2;
    return RECT{std::min(a.left, b.left) - kMargin, std::min(a.top, b.top) - kMargin,
                std::max(a.right, b.right) + kMargin, std::max(a.bottom, b.bottom) + kMargin};
}

bool Overlap(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

bool RepeatedDraws::Draw::operator==(const Draw& o) const
{
    return image == o.image && serial == o.serial && sx == o.sx && sy == o.sy && sw == o.sw && sh == o.sh &&
           t.angle == o.t.angle && t.cx == o.t.cx && t.cy == o.t.cy && t.viewX == o.t.viewX && t.viewY == o.t.viewY &&
           t.width == o.t.width && t.height == o.t.height && t.radius == o.t.radius && t.flags == o.t.flags &&
           SameRect(t.clip, o.t.clip) && opacity == o.opacity && tint == o.tint;
}

RepeatedDraws::~RepeatedDraws()
{
    for (auto& [record, twin] : m_twins)
        FreeImageRecord(&twin);
}

const ImageRecord& RepeatedDraws::Choose(const ImageRecord& image, const DrawTransform& t, int32_t sx, int32_t sy,
                                         int32_t sw, int32_t sh, double opacity, uint32_t tint, ScaledImageCache& cache)
{
    DecodePendingPixels(image);
    const Draw draw{&image, image.serial, sx, sy, sw, sh, t, opacity, tint};
    const RECT bound = TouchedBound(t);
    int count = 1;
    // What this draw may cover is no longer left alone since the draws there before it; the
    // same draw goes to the back with its count.
    std::erase_if(m_recent, [&](const Recent& recent) {
        if (recent.draw == draw) {
            count = recent.count + 1;
            return true;
        }
        return Overlap(recent.bound, bound);
    });
    const bool full = FullAlphaRule(image, t, sw, sh, opacity, tint);
    if (full) {
        if (m_recent.size() == kMaxRecent)
            m_recent.erase(m_recent.begin());
        m_recent.push_back({draw, bound, count});
    }
    if (count < 3 || !full)
        return image;
    const ImageRecord* twin = TwinOf(image, cache);
    return twin ? *twin : image;
}

const ImageRecord* RepeatedDraws::TwinOf(const ImageRecord& image, ScaledImageCache& cache)
{
    auto it = m_twins.find(&image);
    if (it != m_twins.end() && it->second.serial == image.serial && it->second.byteSize == image.byteSize)
        return &it->second;
    if (it != m_twins.end())
        Forget(&image, cache);
    ImageRecord twin{};
    CopyImageRecord(&image, &twin, true);
    if (!twin.pixels)
        return nullptr;
    for (uint32_t at = 0; at + 4 <= twin.byteSize; at += 4) {
        const uint8_t alpha = twin.pixels[at + 3];
        if (alpha == 0 || alpha == 255)
            std::memset(twin.pixels + at, 0, 4);
    }
    return &m_twins.emplace(&image, twin).first->second;
}

void RepeatedDraws::Forget(const ImageRecord* record, ScaledImageCache& cache)
{
    auto it = m_twins.find(record);
    if (it == m_twins.end())
        return;
    cache.Forget(&it->second);
    FreeImageRecord(&it->second);
    m_twins.erase(it);
}

void RepeatedDraws::Clear(ScaledImageCache& cache)
{
    for (auto& [record, twin] : m_twins) {
        cache.Forget(&twin);
        FreeImageRecord(&twin);
    }
    m_twins.clear();
}
