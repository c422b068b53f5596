#include "tests/support/engine/DrawnTexts.h"

#include "platform/win/Gbk.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

bool Meets(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Place(const RECT& rc)
{
    return std::to_string(rc.right - rc.left) + "x" + std::to_string(rc.bottom - rc.top) + " at " +
           std::to_string(rc.left) + "," + std::to_string(rc.top);
}

// A digit, half or full width.
bool IsDigit(const char* bytes)
{
    const auto lead = static_cast<unsigned char>(bytes[0]), trail = static_cast<unsigned char>(bytes[1]);
    return (lead >= '0' && lead <= '9' && trail == 0) || (lead == 0xA3 && trail >= 0xB0 && trail <= 0xB9);
}

bool IsOneOf(const char* bytes, const char* const* list, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (std::strcmp(bytes, list[i]) == 0)
            return true;
    return false;
}

// What closes a clause or a bracket: it never starts a line.
const char* const kClosing[] = {"，", "。", "、", "；", "：", "？", "！", "）", "】", "》", "」", "』", "”", "’"};
// The units the texts put right after a number.
const char* const kUnits[] = {"两", "分", "张", "元", "倍", "局", "秒", "名", "个"};

} // namespace

DrawnTexts::DrawnTexts() { SetDrawnTextWatcher(this); }

DrawnTexts::~DrawnTexts()
{
    if (GetDrawnTextWatcher() == this)
        SetDrawnTextWatcher(nullptr);
}

void DrawnTexts::OnGlyph(const DrawnGlyph& glyph)
{
    // The same character drawn again in its own cell is the same text drawn again.
    std::vector<DrawnGlyph>& glyphs = m_drawn[glyph.dwObjectId].glyphs;
    std::erase_if(glyphs, [&](const DrawnGlyph& g) {
        return Same(g.rcCell, glyph.rcCell) && std::strcmp(g.szBytes, glyph.szBytes) == 0;
    });
    glyphs.push_back(glyph);
}

void DrawnTexts::OnImage(DWORD dwObjectId, const RECT& rc)
{
    std::vector<RECT>& images = m_drawn[dwObjectId].images;
    std::erase_if(images, [&](const RECT& r) { return Same(r, rc); });
    images.push_back(rc);
}

void DrawnTexts::OnErased(DWORD dwObjectId, const RECT& rc)
{
    const auto found = m_drawn.find(dwObjectId);
    if (found == m_drawn.end())
        return;
    std::erase_if(found->second.glyphs, [&](const DrawnGlyph& g) { return Meets(g.rcCell, rc); });
    std::erase_if(found->second.images, [&](const RECT& r) { return Meets(r, rc); });
}

const std::vector<DrawnGlyph>& DrawnTexts::GlyphsOf(DWORD dwObjectId) const
{
    static const std::vector<DrawnGlyph> kNone;
    const auto found = m_drawn.find(dwObjectId);
    return found == m_drawn.end() ? kNone : found->second.glyphs;
}

std::vector<DrawnTexts::Line> DrawnTexts::LinesOf(DWORD dwObjectId) const
{
    std::vector<Line> lines;
    for (const DrawnGlyph& g : GlyphsOf(dwObjectId)) {
        // A glyph of the same layout on the row, or the next layout's right after the line's
        // end (a text drawn a character at a time, as the chat bubble's is), goes on.
        auto line = std::find_if(lines.begin(), lines.end(), [&](const Line& l) {
            return l.rc.bottom == g.rcCell.bottom &&
                   (l.dwLastLayout == g.dwLayout ||
                    (l.dwLastLayout + 1 == g.dwLayout && g.rcCell.left >= l.rc.right - 1 &&
                     g.rcCell.left <= l.rc.right + (g.rcCell.right - g.rcCell.left)));
        });
        if (line == lines.end()) {
            lines.push_back({g.dwLayout, g.dwLayout, g.rcCell, {}});
            line = std::prev(lines.end());
        }
        line->dwLastLayout = g.dwLayout;
        line->rc = RECT{std::min(line->rc.left, g.rcCell.left), std::min(line->rc.top, g.rcCell.top),
                        std::max(line->rc.right, g.rcCell.right), std::max(line->rc.bottom, g.rcCell.bottom)};
        line->text += g.szBytes;
    }
    return lines;
}

std::vector<RECT> DrawnTexts::PicturesOf(DWORD dwObjectId, int nWidth, int nHeight) const
{
    std::vector<RECT> pictures;
    const auto found = m_drawn.find(dwObjectId);
    if (found != m_drawn.end())
        for (const RECT& r : found->second.images)
            if (r.right - r.left < nWidth && r.bottom - r.top < nHeight)
                pictures.push_back(r);
    return pictures;
}

std::string DrawnTexts::FaultsOf(DWORD dwObjectId, int nWidth, int nHeight) const
{
    const std::vector<DrawnGlyph>& glyphs = GlyphsOf(dwObjectId);
    const std::vector<Line> lines = LinesOf(dwObjectId);
    const auto lineOf = [&](const DrawnGlyph& g) {
        for (const Line& l : lines)
            if (l.Holds(g))
                return "\"" + GbkToUtf8Lossy(l.text) + "\"";
        return std::string("?");
    };
    std::string faults;
    const auto fault = [&](const std::string& what) { faults += what + "\n"; };
    for (const DrawnGlyph& g : glyphs) {
        if (g.rcCell.left < 0 || g.rcCell.right > nWidth || g.rcCell.top < 0 || g.rcCell.bottom > nHeight) {
            fault("text " + lineOf(g) + " runs out of its " + std::to_string(nWidth) + "x" + std::to_string(nHeight) +
                  " canvas: " + GbkToUtf8Lossy(g.szBytes) + " " + Place(g.rcCell));
            break;
        }
    }
    for (size_t i = 0; i < glyphs.size(); ++i)
        for (size_t j = i + 1; j < glyphs.size(); ++j)
            if (Meets(glyphs[i].rcCell, glyphs[j].rcCell)) {
                fault("texts " + lineOf(glyphs[i]) + " and " + lineOf(glyphs[j]) + " draw over each other at " +
                      Place(glyphs[i].rcCell));
                i = j = glyphs.size();
            }
    // A text inside a picture is written on it (a frame, a field); one that meets a picture
    // without lying inside it draws over it. A glyph's ink keeps off its cell's last row and
    // column: a cell that only touches a picture there draws nothing over it.
    const auto inside = [](const RECT& a, const RECT& b) {
        return a.left >= b.left && a.top >= b.top && a.right <= b.right && a.bottom <= b.bottom;
    };
    for (const RECT& picture : PicturesOf(dwObjectId, nWidth, nHeight))
        for (const Line& l : lines)
            if (Meets(RECT{l.rc.left, l.rc.top, l.rc.right - 1, l.rc.bottom - 1}, picture) && !inside(l.rc, picture)) {
                fault("text \"" + GbkToUtf8Lossy(l.text) + "\" draws over the picture " + Place(picture));
                break;
            }
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& text = lines[i].text;
        const char* first = text.c_str();
        char firstChar[3] = {first[0], static_cast<unsigned char>(first[0]) >= 0x81 ? first[1] : '\0', '\0'};
        if (IsOneOf(firstChar, kClosing, std::size(kClosing)))
            fault("line \"" + GbkToUtf8Lossy(text) + "\" begins with closing punctuation");
        if (i == 0)
            continue;
        // The line before, of the same text or of the text drawn just before it one line up.
        const Line& before = lines[i - 1];
        const LONG height = before.rc.bottom - before.rc.top;
        const bool follows = lines[i].dwLayout == before.dwLastLayout ||
                             (lines[i].dwLayout == before.dwLastLayout + 1 && lines[i].rc.top >= before.rc.bottom &&
                              lines[i].rc.top < before.rc.bottom + height);
        const DrawnGlyph* end = nullptr;
        for (const DrawnGlyph& g : glyphs)
            if (before.Holds(g))
                end = &g;
        if (follows && end && IsDigit(end->szBytes) &&
            (IsDigit(firstChar) || IsOneOf(firstChar, kUnits, std::size(kUnits))))
            fault("a number breaks between \"" + GbkToUtf8Lossy(before.text) + "\" and \"" + GbkToUtf8Lossy(text) +
                  "\"");
    }
    return faults;
}
