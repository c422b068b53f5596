#include "engine/modules/paint/GdiPaintModule.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameCore.h"
#include "engine/modules/paint/Rasterizer.h"
#include "engine/modules/paint/RenderFrame.h"
#include "engine/modules/paint/RenderFrameRelease.h"
#include "engine/modules/paint/Sprite.h"
#include "engine/modules/resource/ResourceModule.h"
#include "engine/util/EngineLog.h"

GdiPaintModule::GdiPaintModule() = default;

GdiPaintModule::~GdiPaintModule() = default;

int GdiPaintModule::Load()
{
    const int result = PaintModule::Load();
    if (result)
        WriteRunLog("GDI PaintModule Load!");
    if (GameCore* core = GetCore())
        core->SetIntProperty(CORE_PROP_GDI_PAINTER, 1);
    return result;
}

void GdiPaintModule::Unload()
{
    FreeBuffers();
    PaintModule::Unload();
    m_repeats.Clear(m_scaled);
    m_scaled.Clear();
}

void GdiPaintModule::FreeBuffers()
{
    m_prefault.Wait();
    for (ZeroedVector<BYTE>* buffer : {&m_background, &m_composition, &m_output, &m_bitmap})
        *buffer = ZeroedVector<BYTE>();
    m_repeats.Break();
}

void GdiPaintModule::SetScreenDepth(DWORD bits)
{
    if (bits == m_dwScreenDepth)
        return;
    m_dwScreenDepth = bits;
    m_bitmap = ZeroedVector<BYTE>(bits == 32 ? 0 : size_t(m_nWidth) * m_nHeight * (bits / 8));
}

void GdiPaintModule::SetSize(int32_t width, int32_t height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == m_nWidth && height == m_nHeight)
        return;
    m_nWidth = width;
    m_nHeight = height;
    FreeBuffers();
    const size_t pixels = size_t(width) * size_t(height);
    m_background = ZeroedVector<BYTE>(pixels * 4);
    m_composition = ZeroedVector<BYTE>(pixels * 4);
    m_output = ZeroedVector<BYTE>(pixels * 4);
    m_bitmap = ZeroedVector<BYTE>(m_dwScreenDepth == 32 ? 0 : pixels * (m_dwScreenDepth / 8));
    if (pixels > 0)
        m_prefault.Start({{m_background.data(), m_background.size()}, {m_composition.data(), m_composition.size()}});
}

bool GdiPaintModule::CoversSurface(const RECT* rects, int32_t count) const
{
    for (int32_t i = 0; i < count; ++i)
        if (rects[i].left <= 0 && rects[i].top <= 0 && rects[i].right >= m_nWidth && rects[i].bottom >= m_nHeight)
            return true;
    return false;
}

void GdiPaintModule::ClampRect(RECT* r) const
{
    r->left = std::max<LONG>(r->left, 0);
    r->right = std::min<LONG>(r->right, m_nWidth);
    r->top = std::max<LONG>(r->top, 0);
    r->bottom = std::min<LONG>(r->bottom, m_nHeight);
    r->left = std::min(r->left, r->right);
    r->top = std::min(r->top, r->bottom);
}

void GdiPaintModule::CopyRectRows(RECT* r, const ZeroedVector<BYTE>& source, ZeroedVector<BYTE>& destination) const
{
    ClampRect(r);
    const size_t rowBytes = size_t(r->right - r->left) * 4;
    if (rowBytes == 0)
        return;
    for (LONG y = r->top; y < r->bottom; ++y) {
        const size_t at = (size_t(y) * m_nWidth + r->left) * 4;
        std::memcpy(destination.data() + at, source.data() + at, rowBytes);
    }
}

std::vector<RECT> GdiPaintModule::DistinctDirtyRects(RECT* rects, int32_t count) const
{
    for (int32_t i = 0; i < count; ++i)
        ClampRect(&rects[i]);
    auto inside = [](const RECT& a, const RECT& b) {
        return a.left >= b.left && a.top >= b.top && a.right <= b.right && a.bottom <= b.bottom;
    };
    auto empty = [](const RECT& r) { return r.left >= r.right || r.top >= r.bottom; };
    // A rectangle inside another (or equal to an earlier one) adds nothing but copies;
    // empty ones cost nothing and stay.
    std::vector<RECT> distinct;
    for (int32_t i = 0; i < count; ++i) {
        const RECT& r = rects[i];
        bool redundant = false;
        for (int32_t j = 0; j < count && !redundant && !empty(r); ++j)
            redundant = j != i && inside(r, rects[j]) && (!inside(rects[j], r) || j < i);
        if (!redundant)
            distinct.push_back(r);
    }
    return distinct;
}

void GdiPaintModule::RenderFrame(struct RenderFrame* frame)
{
    if (!frame)
        return;
    // The composition may leave for the screen below, no longer this module's to keep.
    m_prefault.Wait();
    m_nViewCenterX = frame->viewCenterX;
    m_nViewCenterY = frame->viewCenterY;
    const int32_t count = frame->pDirtyRects ? std::max(frame->dirtyCount, 0) : 0;
    std::vector<RECT> dirty = DistinctDirtyRects(frame->pDirtyRects, count);
    const RECT overwritten = FirstDrawOverwrites(frame->pFirst);
    for (RECT& r : dirty) {
        const bool covered = r.left >= overwritten.left && r.top >= overwritten.top && r.right <= overwritten.right &&
                             r.bottom <= overwritten.bottom;
        if (!covered)
            CopyRectRows(&r, m_background, m_composition);
    }
    m_repeats.Break();
    for (DrawRecord* record = frame->pFirst; record; record = record->pNext)
        DrawSprite(record, record->pSprite);
    if (CoversSurface(dirty.data(), int32_t(dirty.size()))) {
        // The whole surface is dirty: the composition becomes the output. What the old
        // output leaves in the composition lies outside every later dirty rectangle until
        // that rectangle is restored from the background, so nothing of it is ever shown.
        m_composition.swap(m_output);
    } else {
        for (RECT& r : dirty)
            CopyRectRows(&r, m_composition, m_output);
    }
    Present();
    m_invalidRects.insert(m_invalidRects.end(), dirty.begin(), dirty.end());

    m_repeats.Break();
    ReleaseRenderFrame(frame);
    m_scaled.EndFrame();
}

RECT GdiPaintModule::FirstDrawOverwrites(DrawRecord* first)
{
    const RECT none{0, 0, 0, 0};
    Sprite* sprite = first ? first->pSprite : nullptr;
    if (!sprite || !sprite->IsValid() || sprite->HasCustomDraw() != 0 || m_composition.empty())
        return none;
    const ImageRecord& image = *sprite->GetRecord();
    const ImageRef& ref = sprite->Ref();
    const PixelTarget target{m_composition.data(), m_nWidth, m_nHeight, m_dwScreenDepth / 8, NO_COLOR_KEY};
    return DrawOverwriteRect(target, MakeTransform(*first), image, ref.x, int32_t(image.height) * ref.frame + ref.y,
                             ref.width, ref.height, first->geometry.alpha);
}

void GdiPaintModule::DrawSprite(DrawRecord* record, Sprite* sprite)
{
    if (!sprite || !record)
        return;
    if (!sprite->IsValid() && !ReloadSprite(sprite))
        return;
    if (sprite->HasCustomDraw() == 0) {
        RasterizeSprite(record, sprite);
    } else {
        m_repeats.Break();
    }
}

DrawTransform GdiPaintModule::MakeTransform(const DrawRecord& record) const
{
    const GeometryBlock& g = record.geometry;
    DrawTransform t{};
    t.angle = g.angle;
    t.cx = int32_t(g.x - m_nViewCenterX + (m_nWidth / 2));
    t.cy = int32_t(g.y - m_nViewCenterY + (m_nHeight / 2));
    t.viewX = int32_t(g.x);
    t.viewY = int32_t(g.y);
    t.width = int32_t(g.width);
    t.height = int32_t(g.height);
    t.radius = g.width > 0 && g.height > 0
                   ? int32_t(std::sqrt((g.width * 0.5) * (g.width * 0.5) + (g.height * 0.5) * (g.height * 0.5)))
                   : 0;
    t.flags = g.dwFlags;
    t.clip = g.rcClip;
    return t;
}

void GdiPaintModule::RasterizeSprite(DrawRecord* record, Sprite* sprite)
{
    const ImageRecord* image = sprite->GetRecord();
    if (!image || m_composition.empty())
        return;
    const PixelTarget target{m_composition.data(), m_nWidth, m_nHeight, m_dwScreenDepth / 8, NO_COLOR_KEY};
    const ImageRef& ref = sprite->Ref();
    DrawTransform t = MakeTransform(*record);
    const int32_t sy = int32_t(image->height) * ref.frame + ref.y;
    const ImageRecord& drawn =
        m_repeats.Choose(*image, t, ref.x, sy, ref.width, ref.height, record->geometry.alpha, ref.tint, m_scaled);
    DrawImage(target, &t, drawn, ref.x, sy, ref.width, ref.height, record->geometry.alpha, ref.tint, &m_scaled);
}

void GdiPaintModule::Present()
{
    const size_t pixels = size_t(m_nWidth) * m_nHeight;
    const BYTE* out = m_output.data();
    switch (m_dwScreenDepth) {
    case 32:
        break; // the output buffer is the bitmap
    case 24:
        for (size_t i = 0; i < pixels; ++i)
            std::memcpy(&m_bitmap[i * 3], out + i * 4, 3);
        break;
    case 16:
        for (size_t i = 0; i < pixels; ++i) {
            DWORD p;
            std::memcpy(&p, out + i * 4, 4);
            const uint16_t v = uint16_t((((p >> 16) & 0xF8) << 8) | (((p >> 8) & 0xFC) << 3) | ((p >> 3) & 0x1F));
            std::memcpy(&m_bitmap[i * 2], &v, 2);
        }
        break;
    default:
        SendCoreMessage(MODULE_ID_FAULT_LISTENER, FAULT_SCREEN_DEPTH, 0, 0);
        break;
    }
}

void GdiPaintModule::RecycleOutput()
{
    if (!m_invalidRects.empty())
        return;
    m_composition.swap(m_output);
    m_repeats.Break();
}

std::vector<RECT> GdiPaintModule::TakeInvalidRects()
{
    std::vector<RECT> rects;
    rects.swap(m_invalidRects);
    return rects;
}

int GdiPaintModule::LoadImage(const ResourceKey& key)
{
    ResourceModule* resources = GetResources();
    if (!resources || !resources->Exists(key))
        return 0;
    const ResourceEntry* entry = resources->GetEntry(key);
    if (!entry || !entry->GetData())
        return 0;
    ImageRecord record{};
    const bool decoded = DecodeImage(entry->GetData(), entry->dwSize, entry->dwExtHash, &record);
    resources->FreeData(key); // the decoded record is all that is kept
    if (!decoded)
        return 0;
    record.framesPerRow = 1;
    record.serial = 0;
    record.addedAt = 0;
    AddImage(key, &record);
    return 1;
}

void GdiPaintModule::DrawImageToBackground(const ImageRef& ref, int32_t x, int32_t y, int32_t width, int32_t height,
                                           double angle)
{
    if (!ref.record || m_background.empty())
        return;
    const PixelTarget target{m_background.data(), m_nWidth, m_nHeight, m_dwScreenDepth / 8, NO_COLOR_KEY};
    DrawTransform t{};
    t.angle = angle;
    t.cx = x + width / 2;
    t.cy = y + height / 2;
    t.width = width;
    t.height = height;
    DrawImage(target, &t, *ref.record, ref.x, int32_t(ref.record->height) * ref.frame + ref.y, ref.width, ref.height,
              1.0, ref.tint, &m_scaled);
}

void GdiPaintModule::ClearBackground(COLORREF c)
{
    const DWORD pixel = ((c >> 16) & 0xFF) | (((c >> 8) & 0xFF) << 8) | ((c & 0xFF) << 16) | 0xFF000000u;
    for (size_t i = 0; i < m_background.size(); i += 4)
        std::memcpy(&m_background[i], &pixel, 4);
}

PixelTarget* GdiPaintModule::GetBackground(PixelTarget* out)
{
    *out = PixelTarget{m_background.data(), m_nWidth, m_nHeight, m_dwScreenDepth, NO_COLOR_KEY};
    return out;
}

void GdiPaintModule::CloneImage(ImageRecord* destination, const ImageRecord* source)
{
    CopyImageRecord(source, destination, true);
}

void GdiPaintModule::ReleaseImage(ImageRecord* record)
{
    m_repeats.Forget(record, m_scaled);
    m_scaled.Forget(record);
    FreeImageRecord(record);
}
