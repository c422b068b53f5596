#include "engine/objects/BitmapText.h"

#include "engine/objects/CanvasObject.h"
#include "engine/objects/GlyphChars.h"
#include "engine/objects/WidgetMath.h"

#include <cstring>

void BitmapText::MoveBy(double dx, double dy)
{
    Control::MoveBy(dx, dy);
    Align();
}

void BitmapText::Create(int32_t cellWidth, int32_t cellHeight, DWORD style)
{
    m_nCellWidth = cellWidth;
    m_nCellHeight = cellHeight;
    m_dwStyle = style;
    m_pCanvas = CreateCanvas(cellWidth, cellHeight, NO_COLOR_KEY);
    if (m_pCanvas)
        SetTarget(m_pCanvas, LINK_PART);
}

void BitmapText::SetGlyph(const char* character, const ImageRef* ref)
{
    if (!character || !ref)
        return;
    const auto* bytes = reinterpret_cast<const unsigned char*>(character);
    const uint32_t key = (bytes[0] == 0 || bytes[1] == 0) ? bytes[0] : bytes[0] * 256u + bytes[1];
    m_glyphs[key] = *ref;
}

void BitmapText::LoadGlyphStrip(const char* characters, const char* name)
{
    if (!characters)
        return;
    const ImageRef first = GetImageRef(name, 0);
    if (!first.record)
        return;
    const int32_t frameWidth = first.record->width;
    const int32_t frameCount = first.record->frameCount;
    const char* cursor = characters;
    GlyphChar c{};
    for (int32_t k = 0; k < frameCount && NextGlyphChar(&cursor, &c); ++k) {
        ImageRef glyph = first;
        glyph.frame = k;
        glyph.width = (c.wide || (m_dwStyle & BITMAP_TEXT_METRICS)) ? frameWidth : frameWidth / 2;
        m_glyphs[c.key] = glyph;
    }
}

int32_t BitmapText::MeasureText(const char* text) const
{
    if (!text)
        return 0;
    const bool metrics = (m_dwStyle & BITMAP_TEXT_METRICS) != 0;
    int64_t width = 0;
    int64_t gap = 0; // the spacing after the previous character, added once another follows
    const char* cursor = text;
    GlyphChar c{};
    while (NextGlyphChar(&cursor, &c)) {
        width += gap;
        const ImageRef* glyph = metrics ? FindGlyph(c.key) : nullptr;
        if (glyph)
            width += glyph->width;
        else
            width += c.wide ? m_nCellWidth : m_nCellWidth / 2;
        gap = (metrics || c.wide) ? m_nSpacing : m_nSpacing / 2;
    }
    return static_cast<int32_t>(width);
}

void BitmapText::SetText(const char* text)
{
    if (!m_pCanvas)
        return;
    const int32_t width = MeasureText(text);
    m_pCanvas->ResizeBuffer(width, m_nCellHeight);
    m_pCanvas->Resize(width, m_nCellHeight);
    m_pCanvas->Clear();
    DrawString(m_pCanvas, 0.0, 0.0, text, DRAW_STRING_AT_LEFT);
    Align();
}

double BitmapText::StringStart(double x, const char* text, DWORD flags) const
{
    if (!text || (flags & DRAW_STRING_AT_LEFT))
        return x;
    const int64_t pitch = static_cast<int64_t>(m_nCellWidth) + m_nSpacing;
    const int64_t bytes = static_cast<int64_t>(std::strlen(text));
    return x - static_cast<double>((flags & DRAW_STRING_QUARTER) ? pitch * bytes / 4 : pitch * bytes / 2);
}

void BitmapText::DrawString(CanvasObject* canvas, double x, double y, const char* text, DWORD flags)
{
    if (!canvas || !text)
        return;
    double pen = StringStart(x, text, flags);
    const bool metrics = (m_dwStyle & BITMAP_TEXT_METRICS) != 0;
    const int32_t half = m_nCellWidth / 2;
    const char* cursor = text;
    GlyphChar c{};
    while (NextGlyphChar(&cursor, &c)) {
        const ImageRef* glyph = FindGlyph(c.key);
        if (metrics) {
            if (glyph) {
                canvas->DrawImage(glyph, WholePart(pen), WholePart(y + m_nCellHeight / 2 - glyph->height / 2),
                                  glyph->width, glyph->height, 0.0, 1.0);
                pen += glyph->width + m_nSpacing;
            } else {
                pen += c.wide ? m_nCellWidth + m_nSpacing : half + m_nSpacing / 2;
            }
            continue;
        }
        if (glyph)
            canvas->DrawImage(glyph, WholePart(pen), WholePart(y), c.wide ? m_nCellWidth : half, m_nCellHeight, 0.0,
                              1.0);
        pen += c.wide ? m_nCellWidth + m_nSpacing : half + m_nSpacing / 2;
    }
}

void BitmapText::Align()
{
    if (!m_pCanvas)
        return;
    // The anchor is the control's own position, not the canvas's.
    const double ax = GameObject::GetX();
    const double ay = GameObject::GetY();
    const double half = m_pCanvas->GetWidth() * 0.5;
    if (m_dwStyle & BITMAP_TEXT_LEFT)
        m_pCanvas->MoveTo(ax + half, ay);
    else if (m_dwStyle & BITMAP_TEXT_RIGHT)
        m_pCanvas->MoveTo(ax - half, ay);
    else
        m_pCanvas->MoveTo(ax, ay);
    m_pCanvas->Refresh();
}

void BitmapText::SetSpacing(int32_t spacing) { m_nSpacing = spacing; }

const ImageRef* BitmapText::FindGlyph(uint32_t key) const
{
    const auto it = m_glyphs.find(key);
    return it == m_glyphs.end() ? nullptr : &it->second;
}
