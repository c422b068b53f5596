#include "engine/objects/CanvasObject.h"

#include "engine/core/GameCore.h"
#include "engine/modules/paint/PaintModule.h"
#include "engine/objects/CanvasObjectPixels.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// ImageRecord sizes are 16-bit.
int32_t ClampCanvasSize(int32_t size) { return std::clamp(size, 0, 0xFFFF); }

} // namespace

CanvasObject::~CanvasObject()
{
    if (!m_pRecord)
        return;
    m_sprite.SetRecord(nullptr);
    GameCore* core = GetCore();
    if (core && core->FindModule(MODULE_ID_PAINT)) {
        core->SendMessage(MODULE_ID_PAINT, PAINT_MSG_RELEASE_IMAGE, ParamOf(m_pRecord), 0);
    } else {
        FreeImageRecord(m_pRecord);
        delete m_pRecord;
    }
}

//---- Buffer and pixels ----

void CanvasObject::Create(int32_t width, int32_t height, COLORREF keyColor, FontRenderer* renderer)
{
    width = ClampCanvasSize(width);
    height = ClampCanvasSize(height);
    m_crKey = keyColor;
    m_pRenderer = renderer;
    m_style = TextStyle{};
    m_style.nHeight = height / 2;
    m_style.nWeight = 400;
    m_style.crColor = 0;
    m_style.bWrap = TRUE;
    m_style.nAlpha = 255;

    if (m_pRecord) {
        FreeImageRecord(m_pRecord);
    } else {
        m_pRecord = new ImageRecord{};
    }
    m_pPixels = static_cast<BYTE*>(std::calloc(static_cast<size_t>(width) * height + 1, 4));
    WriteRecord(width, height);
    ImageRef ref{};
    ref.serial = 1;
    ref.record = m_pRecord;
    ref.width = width;
    ref.height = height;
    ref.tint = NO_COLOR_KEY;
    m_sprite.SetRef(ref);

    GeometryBlock geometry;
    GetGeometry(&geometry);
    geometry.width = width;
    geometry.height = height;
    GameObject::SetGeometry(geometry);

    // The buffer comes zeroed from calloc: that is the cleared canvas unless the key colour
    // clears to another pixel, and its pages stay unmapped until something is drawn.
    if (ClearPixel() == 0) {
        TellErased(GetId(), 0, 0, width, height);
        MarkChanged();
    } else
        Clear();
    Refresh();
}

void CanvasObject::WriteRecord(int32_t width, int32_t height)
{
    *m_pRecord = ImageRecord{};
    m_pRecord->serial = 1;
    m_pRecord->width = static_cast<uint16_t>(width);
    m_pRecord->height = static_cast<uint16_t>(height);
    m_pRecord->pixels = m_pPixels;
    m_pRecord->byteSize = static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 4;
    m_pRecord->colorKey = NO_COLOR_KEY;
    m_pRecord->frameCount = 1;
    m_pRecord->flags = IMAGE_TRANSPARENT | IMAGE_ALPHA;
    m_pRecord->framesPerRow = 1;
}

DWORD CanvasObject::ToPixel(COLORREF color, COLORREF key) { return CanvasPixel(color, color == key ? 0 : 255); }

DWORD* CanvasObject::PixelAt(int32_t x, int32_t y)
{
    if (!m_pPixels || x < 0 || y < 0 || x >= GetCanvasWidth() || y >= GetCanvasHeight())
        return nullptr;
    return reinterpret_cast<DWORD*>(m_pPixels) + static_cast<size_t>(y) * GetCanvasWidth() + x;
}

void CanvasObject::MarkChanged()
{
    if (m_pRecord)
        m_sprite.MarkChanged();
}

template <typename F> void CanvasObject::ForEachOpaquePixel(F f)
{
    if (!m_pPixels)
        return;
    DWORD* p = reinterpret_cast<DWORD*>(m_pPixels);
    const size_t count = static_cast<size_t>(GetCanvasWidth()) * GetCanvasHeight();
    for (size_t i = 0; i < count; ++i) {
        if (PixelAlpha(p[i]) != 0)
            f(&p[i]);
    }
    MarkChanged();
}

void CanvasObject::ClearRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    const DWORD pixel = ToPixel(m_crKey, GetRecordKey());
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, GetCanvasWidth());
    bottom = std::min(bottom, GetCanvasHeight());
    for (int32_t y = top; y < bottom; ++y)
        std::fill_n(PixelAt(left, y), std::max(right - left, 0), pixel);
    TellErased(GetId(), left, top, right, bottom);
    MarkChanged();
}

DWORD CanvasObject::ClearPixel() { return m_crKey == GetRecordKey() ? 0 : ToPixel(m_crKey, GetRecordKey()); }

void CanvasObject::Clear()
{
    if (!m_pPixels)
        return;
    std::fill_n(reinterpret_cast<DWORD*>(m_pPixels), static_cast<size_t>(GetCanvasWidth()) * GetCanvasHeight(),
                ClearPixel());
    TellErased(GetId(), 0, 0, GetCanvasWidth(), GetCanvasHeight());
    MarkChanged();
}

void CanvasObject::SetPixel(int32_t x, int32_t y, COLORREF color)
{
    if (DWORD* p = PixelAt(x, y)) {
        *p = ToPixel(color, GetRecordKey());
        MarkChanged();
    }
}

void CanvasObject::SetPixelAlpha(int32_t x, int32_t y, double alpha)
{
    if (DWORD* p = PixelAt(x, y)) {
        *p = (*p & 0x00FFFFFF) | (static_cast<DWORD>(TruncateToByte(alpha * 255.0)) << 24);
        MarkChanged();
    }
}

void CanvasObject::DrawBorder(COLORREF color, int32_t thickness)
{
    const int32_t w = GetCanvasWidth(), h = GetCanvasHeight();
    for (int32_t y = 0; y < thickness; ++y)
        for (int32_t x = 0; x < w; ++x)
            SetPixel(x, y, color);
    for (int32_t x = 0; x < thickness; ++x)
        for (int32_t y = 0; y < h; ++y)
            SetPixel(x, y, color);
    for (int32_t x = w - 1; x >= w - thickness; --x)
        for (int32_t y = 0; y < h; ++y)
            SetPixel(x, y, color);
    for (int32_t y = h - 1; y >= h - thickness; --y)
        for (int32_t x = 0; x < w; ++x)
            SetPixel(x, y, color);
}

void CanvasObject::DrawDottedBorder(COLORREF color)
{
    const int32_t w = GetCanvasWidth(), h = GetCanvasHeight();
    for (int32_t x = 0; x < w; x += 2)
        SetPixel(x, 0, color);
    for (int32_t y = 0; y < h; y += 2)
        SetPixel(0, y, color);
    for (int32_t y = 0; y < h; y += 2)
        SetPixel(w - 1, y, color);
    for (int32_t x = 0; x < w; x += 2)
        SetPixel(x, h - 1, color);
}

//---- Shapes ----

void CanvasObject::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    const COLORREF color = m_style.crColor;
    if (x1 == x2) {
        for (int32_t y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
            SetPixel(x1, y, color);
    } else if (y1 == y2) {
        for (int32_t x = std::min(x1, x2); x <= std::max(x1, x2); ++x)
            SetPixel(x, y1, color);
    } else if (std::abs(x2 - x1) <= std::abs(y2 - y1)) {
        const bool firstOnTop = y1 < y2;
        const int32_t xs = firstOnTop ? x1 : x2, ys = firstOnTop ? y1 : y2;
        const int32_t xe = firstOnTop ? x2 : x1, ye = firstOnTop ? y2 : y1;
        const double slope = static_cast<double>(xe - xs) / (ye - ys);
        for (int32_t i = 0; i < ye - ys; ++i)
            SetPixel(static_cast<int32_t>(i * slope + xs), ys + i, color);
    } else {
        const bool firstOnLeft = x1 < x2;
        const int32_t xs = firstOnLeft ? x1 : x2, ys = firstOnLeft ? y1 : y2;
        const int32_t xe = firstOnLeft ? x2 : x1, ye = firstOnLeft ? y2 : y1;
        const double slope = static_cast<double>(ye - ys) / (xe - xs);
        for (int32_t i = 0; i < xe - xs; ++i)
            SetPixel(xs + i, static_cast<int32_t>(i * slope + ys), color);
    }
    Refresh();
}

bool CanvasObject::CutRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, RECT* out) const
{
    // Corners inclusive here: right and bottom are the last column and row.
    out->left = std::max(std::min(x1, x2), 0);
    out->right = std::min(std::max(x1, x2), m_sprite.GetWidth() - 1);
    out->top = std::max(std::min(y1, y2), 0);
    out->bottom = std::min(std::max(y1, y2), m_sprite.GetHeight() - 1);
    return out->left != out->right && out->top != out->bottom;
}

void CanvasObject::DrawRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, BOOL filled, DWORD)
{
    RECT r;
    if (!CutRect(x1, y1, x2, y2, &r))
        return;
    const COLORREF color = m_style.crColor;
    if (filled) {
        for (LONG y = r.top; y <= r.bottom; ++y)
            for (LONG x = r.left; x <= r.right; ++x)
                SetPixel(x, y, color);
    } else {
        for (LONG x = r.left; x <= r.right; ++x) {
            SetPixel(x, r.top, color);
            SetPixel(x, r.bottom, color);
        }
        for (LONG y = r.top; y <= r.bottom; ++y) {
            SetPixel(r.left, y, color);
            SetPixel(r.right, y, color);
        }
    }
    Refresh();
}

void CanvasObject::DrawDottedRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    RECT r;
    if (!CutRect(x1, y1, x2, y2, &r))
        return;
    const COLORREF color = m_style.crColor;
    for (LONG x = r.left; x <= r.right; x += 2) {
        SetPixel(x, r.top, color);
        SetPixel(x, r.bottom, color);
    }
    for (LONG y = r.top; y <= r.bottom; y += 2) {
        SetPixel(r.left, y, color);
        SetPixel(r.right, y, color);
    }
    Refresh();
}

void CanvasObject::InvertRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    RECT r;
    CutRect(x1, y1, x2, y2, &r);
    for (LONG y = r.top; y <= r.bottom; ++y) {
        for (LONG x = r.left; x <= r.right; ++x) {
            DWORD* p = PixelAt(x, y);
            if (p && PixelAlpha(*p) != 0)
                *p ^= 0x00FFFFFF;
        }
    }
    ApplyColorKey();
}

//---- Colour operations ----

void CanvasObject::ApplyColorKey()
{
    // Every opaque pixel of the key's colour becomes the transparent key. A transparent pixel of
    // that colour already is the key, so one branch-free test serves every pixel (and
    // vectorises: this runs over the whole canvas after each image drawn into it).
    if (m_pPixels) {
        const DWORD key = CanvasPixel(GetRecordKey(), 0);
        DWORD* p = reinterpret_cast<DWORD*>(m_pPixels);
        const size_t count = static_cast<size_t>(GetCanvasWidth()) * GetCanvasHeight();
        for (size_t i = 0; i < count; ++i)
            p[i] = (p[i] & 0x00FFFFFF) == key ? key : p[i];
        MarkChanged();
    }
    Refresh();
}

void CanvasObject::Tint(COLORREF color, double amount)
{
    const DWORD a = TruncateToByte(amount * 255.0);
    const DWORD tint = CanvasPixel(color, 0);
    ForEachOpaquePixel([a, tint](DWORD* p) {
        DWORD out = *p & 0xFF000000;
        for (int shift = 0; shift < 24; shift += 8) {
            const DWORD old = (*p >> shift) & 0xFF, c = (tint >> shift) & 0xFF;
            out |= ((old * (255 - a) + c * a) >> 8) << shift;
        }
        *p = out;
    });
}

void CanvasObject::Darken()
{
    ForEachOpaquePixel([](DWORD* p) { *p = (*p & 0xFF000000) | ((*p >> 1) & 0x007F7F7F); });
}

void CanvasObject::ApplyMask(const ImageRef* ref)
{
    if (!ref || !ref->record || ref->width != GetCanvasWidth() || ref->height != GetCanvasHeight())
        return;
    Sprite mask;
    mask.SetRef(*ref);
    for (int32_t y = 0; y < ref->height; ++y) {
        for (int32_t x = 0; x < ref->width; ++x) {
            if (mask.GetPixelAlpha(ref->x + x, ref->y + y) == 0)
                *PixelAt(x, y) &= 0x00FFFFFF;
        }
    }
    MarkChanged();
}

void CanvasObject::SetKeyColor(COLORREF color) { m_crKey = color; }

void CanvasObject::SetTint(DWORD tint) { m_sprite.SetTint(tint); }

void CanvasObject::SetRecordKey(COLORREF color)
{
    if (m_pRecord)
        m_pRecord->colorKey = color;
    ApplyColorKey();
}

//---- Queries ----

COLORREF CanvasObject::GetRecordKey() { return m_sprite.GetColorKey(); }
COLORREF CanvasObject::GetKeyColor() { return m_crKey; }
DWORD CanvasObject::GetTint() { return m_sprite.GetTint(); }

COLORREF CanvasObject::GetPixelColor(int32_t x, int32_t y)
{
    const DWORD* p = PixelAt(x, y);
    return p ? PixelColor(*p) : 0;
}

BYTE CanvasObject::GetPixelAlpha(int32_t x, int32_t y)
{
    const DWORD* p = PixelAt(x, y);
    return p ? PixelAlpha(*p) : 0;
}

int32_t CanvasObject::GetCanvasWidth() { return m_sprite.GetWidth(); }
int32_t CanvasObject::GetCanvasHeight() { return m_sprite.GetHeight(); }
ImageRef* CanvasObject::GetImageRef(ImageRef* out) { return m_sprite.GetRef(out); }
BYTE* CanvasObject::GetPixels() { return m_pPixels; }
