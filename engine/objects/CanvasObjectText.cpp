/*
 * Keeps the canvas's text style and draws, measures, cuts and centres text with it. The renderer
 * is shared, so each use of it puts m_style in and the former style back afterwards. The centred,
 * multi-line and fitted variants all end in DrawText, the one place that writes glyphs to the
 * pixels. Centring and line breaking rely on widths estimated from the bytes, not on widths
 * measured by the renderer.
 */
#include "engine/objects/CanvasObject.h"

#include "engine/objects/CanvasObjectPixels.h"
#include "engine/objects/FittedCaption.h"
#include "engine/text/FontRenderer.h"
#include "engine/text/TextCut.h"
#include "platform/gdi/LineBreak.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Longest caption DrawFittedText draws, in bytes.
constexpr size_t FITTED_TEXT_MAX = 259;
// How far past a "<" DrawCenteredLines looks for the ">" of a tag.
constexpr size_t TAG_REACH = 256;

// The estimated width and the byte size of the character that starts with `byte`:
// half the height and one pitch, or above 0x80 the height, two pitches and two bytes.
struct CharEstimate {
    int32_t width;
    int32_t size;
};

CharEstimate EstimateChar(unsigned char byte, const TextStyle& style)
{
    // Takes an unsigned byte because a signed char would never exceed 0x80. With height 12 and
    // pitch 1, 'A' is 7 wide and one byte, while a lead byte of 0xB0 is 14 wide and two bytes.
    if (byte > 0x80)
        return CharEstimate{style.nHeight + 2 * style.nPitch, 2};
    return CharEstimate{(style.nHeight + 1) / 2 + style.nPitch, 1};
}

// Puts the renderer's style back when it goes out of scope.
class SavedRendererStyle {
public:
    // The renderer is used at once and again on destruction, so it must not be null and must
    // outlive this object; callers test the pointer first.
    explicit SavedRendererStyle(FontRenderer* renderer) : m_pRenderer(renderer) { renderer->GetStyle(&m_saved); }
    ~SavedRendererStyle() { m_pRenderer->SetStyle(&m_saved); }
    // A copy would put the style back a second time, perhaps over a newer one.
    SavedRendererStyle(const SavedRendererStyle&) = delete;
    SavedRendererStyle& operator=(const SavedRendererStyle&) = delete;

private:
    FontRenderer* m_pRenderer;
    TextStyle m_saved{};
};

} // namespace

//---- Style ----

void CanvasObject::SetColor(COLORREF color, double opacity)
{
    m_style.crColor = color;
    // Truncated, not rounded: 0.5 gives 127 and 1.0 gives 255.
    m_style.nAlpha = TruncateToInt(opacity * 255.0);
}

void CanvasObject::SetFont(int32_t height, int32_t weight, const char* face)
{
    m_style.nHeight = height;
    m_style.nWeight = weight;
    // The copy below stops one byte short of the array, so this clearing is what guarantees the
    // terminator. A null face leaves the name zeroed.
    std::memset(m_style.szFace, 0, sizeof(m_style.szFace));
    if (face)
        std::strncpy(m_style.szFace, face, sizeof(m_style.szFace) - 1);
}

void CanvasObject::SetSpacing(int32_t pitch, int32_t rowSpace)
{
    // A negative argument keeps the current value, so SetSpacing(-1, 4) changes the row space
    // alone.
    if (pitch >= 0)
        m_style.nPitch = pitch;
    if (rowSpace >= 0)
        m_style.nRowSpace = rowSpace;
}

void CanvasObject::SetItalic(BOOL italic) { m_style.bItalic = italic; }
void CanvasObject::SetUnderline(BOOL underline) { m_style.bUnderline = underline; }

void CanvasObject::SetMargins(int32_t left, int32_t right)
{
    m_style.nLeftMargin = left;
    m_style.nRightMargin = right;
}

void CanvasObject::SetStyle(const TextStyle* style)
{
    if (!style)
        return;
    m_style = *style;
    // The caller's struct may fill the face name to its last byte; ending it here keeps it
    // readable as a string.
    m_style.szFace[sizeof(m_style.szFace) - 1] = '\0';
}

COLORREF CanvasObject::GetColor() { return m_style.crColor; }
void CanvasObject::GetStyle(TextStyle* out) { *out = m_style; }

//---- Text ----

void CanvasObject::DrawText(int32_t x, int32_t y, const char* text)
{
    if (!m_pRenderer || !m_pPixels)
        return;
    // The inner block ends before Unlock, so the former style is back while the lock is still
    // held. Otherwise the next holder could find this canvas's style in the renderer.
    m_pRenderer->Lock();
    {
        SavedRendererStyle saved(m_pRenderer);
        m_pRenderer->SetStyle(&m_style);
        m_pRenderer->Layout(reinterpret_cast<DWORD*>(m_pPixels), GetCanvasWidth(), GetCanvasHeight(), x, y, text,
                            GetId());
    }
    m_pRenderer->Unlock();
    MarkChanged();
}

int32_t CanvasObject::MeasureTextHeight(const char* text, int32_t width)
{
    if (!m_pRenderer)
        return 0;
    SavedRendererStyle saved(m_pRenderer);
    m_pRenderer->SetStyle(&m_style);
    return m_pRenderer->MeasureHeight(width, text);
}

std::string CanvasObject::CutTextToWidth(const char* text, int32_t width)
{
    // With nothing to measure with, the text comes back uncut, and null becomes an empty string.
    if (!m_pRenderer)
        return text ? text : "";
    SavedRendererStyle saved(m_pRenderer);
    m_pRenderer->SetStyle(&m_style);
    return ::CutTextToWidth(*m_pRenderer, text, width);
}

void CanvasObject::FitToText(const char* text, int32_t width)
{
    // The width is given and the height follows from the wrapped text. Without a renderer the
    // height is 0, which ResizeBuffer ignores, so the pixels stay.
    const int32_t height = MeasureTextHeight(text, width);
    Resize(width, height);
    ResizeBuffer(width, height);
}

void CanvasObject::DrawTextCentered(int32_t cx, int32_t cy, const char* text)
{
    if (!text)
        return;
    int32_t width = 0;
    const size_t n = std::strlen(text);
    // A lone lead byte at the end steps i past n, which the less-than test still stops.
    for (size_t i = 0; i < n;) {
        const CharEstimate c = EstimateChar(static_cast<unsigned char>(text[i]), m_style);
        width += c.width;
        i += static_cast<size_t>(c.size);
    }
    // With height 12 and no pitch, "AB" is estimated at 12 wide, so a centre of (50, 20) starts
    // the text at (44, 14).
    DrawText(cx - width / 2, cy - m_style.nHeight / 2, text);
}

void CanvasObject::DrawCenteredLines(const char* text, int32_t top)
{
    if (!text || !m_pRenderer)
        return;
    // Tag recognition below works on the shared renderer's style; it is put back at the end.
    SavedRendererStyle saved(m_pRenderer);
    const int32_t n = static_cast<int32_t>(std::strlen(text));
    const int32_t h = m_style.nHeight, rowSpace = m_style.nRowSpace;
    const int32_t canvasWidth = GetCanvasWidth(), canvasHeight = GetCanvasHeight();
    const int32_t limit = canvasWidth - m_style.nRightMargin;
    // y is the middle of a row, as DrawTextCentered expects; y - h / 2 is therefore the row's top
    // in the tests below.
    int32_t y = top + h / 2;
    int32_t lineStart = 0, lineLength = 0, lastDouble = 0;
    int32_t x = m_style.nLeftMargin;
    // The line's characters for the line-break rule, and the last place where it may end.
    LineBreakRule rule;
    bool hasChar = false;
    struct {
        int32_t i = -1;
        int32_t lineLength = 0;
        int32_t lastDouble = 0;
    } place;
    int32_t i = 0;
    while (i < n) {
        const CharEstimate c = EstimateChar(static_cast<unsigned char>(text[i]), m_style);
        const uint32_t key = LineBreakKey(text + i, c.size);
        x += c.width;
        if (x <= limit) {
            const char* close = nullptr;
            if (text[i] == '<') {
                // Limited to the bytes left, so the search cannot run past the text.
                const size_t reach = std::min(TAG_REACH, static_cast<size_t>(n - i - 1));
                close = static_cast<const char*>(std::memchr(text + i + 1, '>', reach));
            }
            // For "<b>" the distance to the ">" is 2: the parser gets "b>" and three bytes are
            // skipped. Tag bytes count towards the line's length but never reach the break rule.
            if (close && m_pRenderer->ParseScript(text + i + 1, static_cast<int>(close - text - i))) {
                const int32_t tagBytes = static_cast<int32_t>(close - text - i) + 1;
                lineLength += tagBytes;
                i += tagBytes;
            } else {
                // Saved before this character is added, so the place describes the line as it
                // would end just before i. The first character is left out because a break there
                // would leave an empty line.
                if (hasChar && rule.AllowsBreakBefore(key))
                    place = {i, lineLength, lastDouble};
                rule.Add(key);
                hasChar = true;
                if (c.size == 2)
                    lastDouble = lineLength;
                lineLength += c.size;
                i += c.size;
            }
            continue;
        }
        // The character at i does not fit: it starts the next line. One that does not fit
        // an empty line never will, so nothing more can be drawn.
        if (lineLength == 0)
            return;
        // Unless the line may not end before it: then the line ends where it last could.
        if (!(hasChar && rule.AllowsBreakBefore(key)) && place.i > lineStart) {
            // Goes back to the saved place; the characters after it are read again as the start of
            // the next line.
            i = place.i;
            lineLength = place.lineLength;
            lastDouble = place.lastDouble;
        }
        std::string line(text + lineStart, static_cast<size_t>(std::min(lineLength, n - lineStart)));
        // True when no further row fits below this one. With h = 20, row space 4 and canvas height
        // 100, a top of 48 is not last, but 72 is.
        const bool lastRow = y - h / 2 > canvasHeight - 2 * h - rowSpace;
        if (lastRow && lineLength >= 3) {
            const size_t len = line.size();
            // Keeps the dots from splitting a two-byte character. In a line of 8 bytes whose last
            // double starts at 6 or 4, two bytes are replaced; if it starts at 5, three bytes
            // remove it whole.
            if (lastDouble == lineLength - 2 || lastDouble == lineLength - 4)
                line.replace(len - 2, 2, "..");
            else
                line.replace(len - 3, 3, "...");
        }
        DrawTextCentered(canvasWidth / 2, y, line.c_str());
        lineStart = i;
        lineLength = 0;
        lastDouble = 0;
        // The rule, place and counters describe a single line, so they start afresh together.
        rule = LineBreakRule{};
        hasChar = false;
        place = {};
        x = m_style.nLeftMargin;
        y += rowSpace + h;
        if (y - h / 2 > canvasHeight - h)
            return;
    }
    // What is left after the last break fitted within the limit, so it is drawn without dots.
    if (lineLength > 0)
        DrawTextCentered(canvasWidth / 2, y, std::string(text + lineStart, static_cast<size_t>(n - lineStart)).c_str());
}

void CanvasObject::DrawFittedText(const char* text, int32_t fixedHeight, int32_t padX, int32_t padY)
{
    if (!text)
        return;
    TextFitBox box{};
    box.nWidth = GetCanvasWidth();
    box.nHeight = GetCanvasHeight();
    box.pPixels = m_pPixels;
    box.dwByteSize = m_pRecord ? m_pRecord->byteSize : 0;
    box.style = m_style;
    char copy[FITTED_TEXT_MAX + 1] = {};
    // Copies at most 259 bytes into a zeroed array of 260, so a longer caption is cut and still
    // terminated.
    std::strncpy(copy, text, FITTED_TEXT_MAX);
    const POINT at = FitText(box.nWidth, box.nHeight, copy, &box, padX, padY, fixedHeight);
    // DrawText reads m_style, so the fitted style must be stored first. It stays the canvas's
    // style for later text too.
    m_style = box.style;
    DrawText(at.x, at.y, copy);
}
