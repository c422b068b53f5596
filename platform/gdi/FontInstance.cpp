#include "platform/gdi/FontInstance.h"

#include "platform/gdi/GdiTypes.h"
#include "platform/win/Gbk.h"

#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdlib>

namespace gdi {
namespace {

constexpr int kDefaultEm = 16; // what a height of 0 asks for
constexpr int kMaxEm = 1024;   // bounds the memory one glyph may take
// What one instance's glyph cache may hold before it starts afresh: all of GB2312 at
// chat sizes, a few dozen glyphs at the largest.
constexpr size_t kMaxGlyphs = 8192;
constexpr size_t kMaxGlyphBytes = 2 << 20;

// 宋体 and 黑体 put the baseline at 220/256 of an em-high cell.
constexpr int kEmCellAscent = 220;
constexpr int kEmCellUnits = 256;

int Scale(long units, int em, int unitsPerEm)
{
    return unitsPerEm > 0 ? static_cast<int>((units * em + unitsPerEm / 2) / unitsPerEm) : 0;
}

// The Unicode character of a GBK code, 0 when the bytes are no character.
char32_t CodePoint(UINT code)
{
    if (code < 0x80)
        return code;
    char bytes[2];
    size_t count = 0;
    if (code > 0xFF)
        bytes[count++] = static_cast<char>(code >> 8);
    bytes[count++] = static_cast<char>(code & 0xFF);
    std::string utf8;
    if (!GbkToUtf8(std::string_view(bytes, count), utf8) || utf8.empty())
        return 0;
    const auto* u = reinterpret_cast<const unsigned char*>(utf8.data());
    if (u[0] < 0x80)
        return u[0];
    if (u[0] < 0xE0 && utf8.size() >= 2)
        return (u[0] & 0x1F) << 6 | (u[1] & 0x3F);
    if (u[0] < 0xF0 && utf8.size() >= 3)
        return (u[0] & 0x0F) << 12 | (u[1] & 0x3F) << 6 | (u[2] & 0x3F);
    if (utf8.size() >= 4)
        return (u[0] & 0x07) << 18 | (u[1] & 0x3F) << 12 | (u[2] & 0x3F) << 6 | (u[3] & 0x3F);
    return 0;
}

void CopyCoverage(const FT_Bitmap& bitmap, Glyph* glyph)
{
    glyph->width = static_cast<int>(bitmap.width);
    glyph->rows = static_cast<int>(bitmap.rows);
    glyph->coverage.assign(static_cast<size_t>(glyph->width) * glyph->rows, 0);
    const int grays = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 1;
    for (int r = 0; r < glyph->rows; ++r) {
        const unsigned char* src = bitmap.buffer + static_cast<ptrdiff_t>(r) * bitmap.pitch;
        BYTE* dst = glyph->coverage.data() + static_cast<size_t>(r) * glyph->width;
        for (int c = 0; c < glyph->width; ++c) {
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                dst[c] = (src[c >> 3] & (0x80 >> (c & 7))) ? 255 : 0;
            else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
                dst[c] = static_cast<BYTE>(std::min(255, src[c] * 255 / grays));
        }
    }
}

} // namespace

FontInstance::FontInstance(FT_Library library, const FaceMatch& face, const FontRequest& request)
{
    if (library == nullptr || face.file.empty() || FT_New_Face(library, face.file.c_str(), face.index, &m_face) != 0)
        m_face = nullptr;

    int em = kDefaultEm;
    if (request.height < 0) {
        em = request.height == INT32_MIN ? kMaxEm : -request.height;
    } else if (request.height > 0) {
        em = request.height;
        const TT_OS2* os2 = m_face ? static_cast<TT_OS2*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_OS2)) : nullptr;
        if (!face.emCell && os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0)
            em = static_cast<int>(static_cast<long>(request.height) * m_face->units_per_EM /
                                  (os2->usWinAscent + os2->usWinDescent));
    }
    m_em = std::clamp(em, 1, kMaxEm);
    m_synthBold = request.weight >= FW_SEMIBOLD && face.weight < FW_SEMIBOLD;
    m_synthItalic = request.italic && !face.italic;
    if (m_face != nullptr && FT_Set_Pixel_Sizes(m_face, 0, static_cast<FT_UInt>(m_em)) != 0) {
        FT_Done_Face(m_face);
        m_face = nullptr;
    }
    // A face drawn crisp by its bitmap strikes (宋体's) is drawn crisp below them too, as GDI
    // draws it: smoothed at those sizes its thin strokes come out grey, whatever the colour.
    if (m_face != nullptr && m_face->num_fixed_sizes > 0) {
        int smallest = INT32_MAX;
        for (int i = 0; i < m_face->num_fixed_sizes; ++i)
            smallest = std::min(smallest, static_cast<int>(m_face->available_sizes[i].y_ppem >> 6));
        m_mono = m_em < smallest;
    }
    ComputeMetrics(face);
}

FontInstance::~FontInstance()
{
    if (m_face != nullptr)
        FT_Done_Face(m_face);
}

void FontInstance::ComputeMetrics(const FaceMatch& face)
{
    FontMetrics& m = m_metrics;
    const int upem = m_face ? m_face->units_per_EM : 0;
    const TT_OS2* os2 = m_face ? static_cast<TT_OS2*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_OS2)) : nullptr;
    if (face.emCell || upem == 0) {
        m.ascent = (m_em * kEmCellAscent + kEmCellUnits / 2) / kEmCellUnits;
        m.descent = m_em - m.ascent;
        m.aveCharWidth = (m_em + 1) / 2;
        m.maxCharWidth = m_em;
    } else {
        const long ascent = os2 ? os2->usWinAscent : m_face->ascender;
        const long descent = os2 ? os2->usWinDescent : -m_face->descender;
        m.ascent = Scale(ascent, m_em, upem);
        m.descent = Scale(descent, m_em, upem);
        m.internalLeading = std::max(0, m.ascent + m.descent - m_em);
        const long gap = m_face->height - (m_face->ascender - m_face->descender);
        m.externalLeading = std::max(0, Scale(gap, m_em, upem));
        m.aveCharWidth = os2 && os2->xAvgCharWidth > 0 ? Scale(os2->xAvgCharWidth, m_em, upem) : (m_em + 1) / 2;
        m.maxCharWidth = Scale(m_face->max_advance_width, m_em, upem);
    }
    if (m_synthBold)
        m.maxCharWidth += 1;

    const int height = m.ascent + m.descent;
    if (upem > 0 && m_face->underline_thickness > 0) {
        m.underlineThickness = std::max(1, Scale(m_face->underline_thickness, m_em, upem));
        m.underlineTop = m.ascent + Scale(-m_face->underline_position, m_em, upem);
    } else {
        m.underlineThickness = std::max(1, m_em / 16);
        m.underlineTop = m.ascent + 1;
    }
    // The line stays inside the cell, as GDI's does for these faces.
    m.underlineTop = std::clamp(m.underlineTop, 0, std::max(0, height - m.underlineThickness));
}

const Glyph& FontInstance::GetGlyph(UINT code)
{
    auto it = m_glyphs.find(code);
    if (it != m_glyphs.end())
        return it->second;
    Glyph glyph = Render(code);
    if (m_glyphs.size() >= kMaxGlyphs || m_glyphBytes + glyph.coverage.size() > kMaxGlyphBytes)
        EmptyGlyphs();
    m_glyphBytes += glyph.coverage.size();
    return m_glyphs.emplace(code, std::move(glyph)).first->second;
}

Glyph FontInstance::Render(UINT code)
{
    Glyph glyph;
    glyph.advance = code > 0xFF ? m_em : (m_em + 1) / 2;
    if (m_face == nullptr)
        return glyph;

    const char32_t character = CodePoint(code);
    const FT_UInt index = character != 0 ? FT_Get_Char_Index(m_face, character) : 0;
    // Slanting works on outlines only, so an italic look skips the bitmap strikes.
    const FT_Int32 flags =
        (m_synthItalic ? FT_LOAD_NO_BITMAP : FT_LOAD_DEFAULT) | (m_mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
    if (FT_Load_Glyph(m_face, index, flags) != 0)
        return glyph;
    FT_GlyphSlot slot = m_face->glyph;
    if (m_synthItalic && slot->format == FT_GLYPH_FORMAT_OUTLINE)
        FT_GlyphSlot_Oblique(slot);
    if (m_synthBold)
        FT_GlyphSlot_Embolden(slot);
    if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(slot, m_mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0)
        return glyph;

    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    CopyCoverage(slot->bitmap, &glyph);
    return glyph;
}

} // namespace gdi
