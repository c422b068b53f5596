/*
 * Lays GBK text out in lines and blends it into a caller's 32-bit pixels, or only measures it.
 * When drawing, Layout goes over each line twice: the first pass measures it and notes break
 * places, NewLine sends it back to its start, and the second pass renders each character into a
 * GDI bitmap cell and blends it from there. Measuring takes one pass and touches no pixels. Style,
 * pen and line state are members that script tags may change, so calls must not overlap; Layout
 * itself takes no lock. Init, which makes the device context and the cell, runs first.
 */
#include "engine/text/FontRenderer.h"

#include "engine/text/DrawnText.h"
#include "engine/util/EngineLog.h"
#include "platform/win/Sync.h"

#include <algorithm>
#include <cstring>

namespace {

// Measuring lays text out in a box this large.
constexpr int kMeasureWidth = 9999999;
constexpr int kMeasureHeight = 999999;

// The tag body after a "<" at text: its length (1 to 255) when a ">" follows within
// 256 bytes with no zero byte before it, else 0.
int TagBodyLength(const char* text)
{
    for (int j = 1; j <= 256; ++j) {
        if (text[j] == '\0')
            return 0;
        if (text[j] == '>')
            return j > 1 ? j - 1 : 0;
    }
    return 0;
}

// Sums of style values that come from outside (tags, canvases) stay in range.
int Sum(long long a, long long b, long long c = 0)
{
    return static_cast<int>(std::clamp<long long>(a + b + c, INT32_MIN, INT32_MAX));
}

// A face name, cut to 31 bytes and zero-terminated.
void CopyFace(char (&to)[32], const char* from)
{
    const size_t length = from != nullptr ? strnlen(from, sizeof(to) - 1) : 0;
    std::memcpy(to, from != nullptr ? from : "", length);
    std::memset(to + length, 0, sizeof(to) - length);
}

} // namespace

// An auto-reset event that starts signalled works as the lock: one Lock passes for each Unlock. It
// knows no owner, so a thread that locks twice waits for itself for ever.
FontRenderer::FontRenderer() : m_hLock(CreateEventA(nullptr, FALSE, TRUE, nullptr)) {}

FontRenderer::~FontRenderer()
{
    Release();
    if (m_hLock != nullptr)
        CloseHandle(m_hLock);
}

int FontRenderer::Init()
{
    m_style = TextStyle{};
    Release(); // a renderer may be initialised again
    m_hDC = CreateCompatibleDC(nullptr);
    m_nMaxHeight = kCellSize;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kCellSize;
    // The negative height makes row 0 the top one, so row r of the cell starts at m_data + r *
    // kCellSize, as BlendGlyph and ClearCell expect.
    info.bmiHeader.biHeight = -kCellSize;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiColors[0] = RGBQUAD{0xFF, 0xFF, 0xFF, 0};
    void* bits = nullptr;
    m_hBitmap = CreateDIBSection(m_hDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_data = static_cast<DWORD*>(bits);
    if (m_hBitmap == nullptr || m_data == nullptr) {
        EngineLog("字体创建错误，m_hBitmap==NULL||m_data==NULL");
        ShowLastErrorBox("字体创建");
        m_data = nullptr;
    }
    if (m_hBitmap != nullptr)
        m_hOldBitmap = SelectObject(m_hDC, m_hBitmap);
    SetBoundsRect(m_hDC, nullptr, DCB_ENABLE | DCB_RESET); // glyphs clear only what they touched
    // White on black makes each colour byte the coverage of its pixel, 0 for none up to 255 for
    // full; BlendGlyph reads it as opacity.
    SetBkColor(m_hDC, RGB(0, 0, 0));
    SetTextColor(m_hDC, RGB(255, 255, 255));

    m_style.crColor = 0xFF7D327D;
    m_style.nPitch = 0;
    m_style.nRowSpace = 0;
    m_lineStartStyle = TextStyle{};
    return 0;
}

void FontRenderer::Release()
{
    // A GDI object must not be deleted while selected into a device context, so the old font and
    // bitmap go back in first and the context is deleted last.
    if (m_hFont != nullptr) {
        SelectObject(m_hDC, m_hOldFont);
        DeleteObject(m_hFont);
        m_hFont = nullptr;
        m_hOldFont = nullptr;
    }
    if (m_hBitmap != nullptr) {
        SelectObject(m_hDC, m_hOldBitmap);
        DeleteObject(m_hBitmap);
        m_hBitmap = nullptr;
        m_hOldBitmap = nullptr;
        m_data = nullptr;
    }
    if (m_hDC != nullptr) {
        DeleteDC(m_hDC);
        m_hDC = nullptr;
    }
}

void FontRenderer::SelectFont(int height, int weight, const char* face, BOOL italic, BOOL underline)
{
    char wanted[32];
    CopyFace(wanted, face);
    // SetStyle comes here at each line's rewind, so an unchanged font is kept instead of being
    // made again.
    if (m_hFont != nullptr && height == m_style.nHeight && weight == m_style.nWeight && italic == m_style.bItalic &&
        underline == m_style.bUnderline && std::strncmp(wanted, m_style.szFace, sizeof(wanted)) == 0)
        return;
    if (m_hFont != nullptr) {
        SelectObject(m_hDC, m_hOldFont);
        DeleteObject(m_hFont);
    }
    m_style.nHeight = std::clamp(height, -m_nMaxHeight, m_nMaxHeight);
    m_style.nAdvance = m_style.nHeight;
    m_style.bItalic = italic;
    m_style.bUnderline = underline;
    m_style.nWeight = weight;
    std::memcpy(m_style.szFace, wanted, sizeof(wanted));
    // A negative height asks GDI for the character height without internal leading, so a style
    // height of 16 gives 16-pixel characters.
    m_hFont = CreateFontA(-m_style.nHeight, 0, 0, 0, weight, italic, underline, 0, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, PROOF_QUALITY, VARIABLE_PITCH, m_style.szFace);
    m_hOldFont = SelectObject(m_hDC, m_hFont);
    UpdateAdvances();
}

void FontRenderer::SetHeight(int height) { SelectFont(height, m_style.nWeight, m_style.szFace, FALSE, FALSE); }

void FontRenderer::UpdateAdvances()
{
    m_style.nAdvance = m_style.nHeight;
    // Rounded up: height 15 gives 8, and so does 16.
    m_nHalfAdvance = (m_style.nHeight + 1) / 2;
}

void FontRenderer::SetColor(COLORREF color)
{
    m_style.crColor = color;
    m_byBlendBlue = GetBValue(color);
    m_byBlendGreen = GetGValue(color);
    m_byBlendRed = GetRValue(color);
}

void FontRenderer::SetStyle(const TextStyle* style)
{
    // This must come before m_style is overwritten: SelectFont compares with the old style, and
    // would otherwise take the wanted font for the selected one and keep the old font.
    SelectFont(style->nHeight, style->nWeight, style->szFace, style->bItalic, style->bUnderline);
    SetColor(style->crColor);
    m_style = *style;
    m_style.szFace[sizeof(m_style.szFace) - 1] = '\0';
}

void FontRenderer::GetStyle(TextStyle* style) const { *style = m_style; }

void FontRenderer::Layout(DWORD* pixels, int width, int height, int x, int y, const char* text, DWORD objectId)
{
    if (m_style.nHeight >= m_nMaxHeight)
        return;
    if (text == nullptr)
        text = "";
    m_pTarget = pixels;
    m_nTargetWidth = width;
    m_nTargetHeight = height;
    m_nPenX = x;
    m_nTextIndex = 0;
    m_dwObjectId = objectId;
    ++m_dwLayouts;
    m_nWidest = 0;
    m_nFinalBottom = 0;
    m_layoutStartStyle = m_style;
    m_nLineTop = y;
    UpdateAdvances();
    if (m_style.nLeftMargin > 0 && m_nPenX < m_style.nLeftMargin)
        m_nPenX = m_style.nLeftMargin;
    m_nLineStartX = m_nPenX;
    m_lineStartStyle = m_style;
    m_nLineBottom = y + 1;
    m_nLineHeight = 1;
    m_nLineStartIndex = 0;
    m_bDrawingPass = false;
    StartLineBreaks();

    const int length = static_cast<int>(strnlen(text, INT32_MAX));
    while (m_nTextIndex < length) {
        const char* at = text + m_nTextIndex;
        const BYTE c = static_cast<BYTE>(*at);
        const long long limit = static_cast<long long>(width) - m_style.nRightMargin;
        if (m_bDrawingPass && m_nTextIndex == m_nLineEnd) {
            // The measured line ends at its break place.
            if (!Overflow(c >= 0x81 ? m_style.nAdvance : m_nHalfAdvance))
                return;
            continue;
        }
        if (c >= 0x81) {
            const uint32_t key = LineBreakKey(at, 2);
            // A two-byte character takes the pitch twice. With pitch 1, advance 16 and a limit of
            // 100, a pen at 82 still fits (100) and one at 83 does not (101).
            if (m_nPenX + 2LL * m_style.nPitch + m_style.nAdvance > limit) {
                if (!BreakAtPlace(key) && !Overflow(m_style.nAdvance))
                    return;
                continue;
            }
            NoteCharacter(key);
            if (m_nPenX != m_nLineStartX)
                m_nPenX = Sum(m_nPenX, 2LL * m_style.nPitch);
            DrawGlyph(at, 2, Sum(m_nLineBottom, -m_style.nHeight));
            m_nTextIndex += 2;
            Tail(length);
            continue;
        }
        if (c == '\n') {
            // When drawing, the measuring pass's NewLine sets the index back to the line's start;
            // the drawing pass then meets the line feed again and really moves on.
            m_nTextIndex += 1;
            NewLine();
            continue;
        }
        if (c == '\r') {
            // Texts end their lines with CR LF: the carriage return draws nothing, the line feed breaks.
            m_nTextIndex += 1;
            Tail(length);
            continue;
        }
        if (c == '<') {
            const int body = TagBodyLength(at);
            if (body > 0 && ParseScript(at + 1, body)) {
                m_nTextIndex += body + 2;
                // The tag may have used up the line. If it ended the text instead, Tail is not
                // reached, so the last line gets its drawing pass from here.
                if (m_nPenX >= limit)
                    NewLine();
                else if (m_nTextIndex >= length && !m_bDrawingPass && !m_bMeasureOnly)
                    NewLine();
                continue;
            }
        }
        const uint32_t key = LineBreakKey(at, 1);
        if (static_cast<long long>(m_nPenX) + m_style.nPitch + m_nHalfAdvance > limit) {
            if (!BreakAtPlace(key) && !Overflow(m_nHalfAdvance))
                return;
            continue;
        }
        NoteCharacter(key);
        if (m_nPenX != m_nLineStartX)
            m_nPenX = Sum(m_nPenX, m_style.nPitch);
        DrawGlyph(at, 1, Sum(m_nLineBottom, -m_style.nHeight));
        m_nTextIndex += 1;
        Tail(length);
    }
    m_nFinalBottom = m_nLineBottom;
}

// The character at the text index does not fit the line; false when the layout is abandoned.
bool FontRenderer::Overflow(int charWidth)
{
    // Without wrapping the first overflow ends the layout; when it is met in the measuring pass,
    // nothing of that line is drawn.
    if (!m_style.bWrap) {
        Abandon();
        return false;
    }
    // Checks that a next line still fits below the drawn one: with line top 18, line height 16,
    // row space 2 and height 16 it would end at 52, too much for a target 40 high.
    if (m_bDrawingPass &&
        static_cast<long long>(m_style.nRowSpace) + m_nLineTop + m_style.nHeight + m_nLineHeight > m_nTargetHeight) {
        Abandon();
        return false;
    }
    // Nothing of this line is laid out yet and the next line starts no further left:
    // the character fits on no line, and wrapping again would never end.
    if (!m_bDrawingPass && m_nPenX == m_nLineStartX && m_style.nLeftMargin >= m_nLineStartX) {
        Abandon();
        return false;
    }
    // In a measuring pass before drawing this only rewinds. With no break place, the drawing pass
    // then meets the same character at the same pen, comes here again and moves to the next line.
    NewLine();
    if (static_cast<long long>(m_nPenX) + charWidth > m_nTargetWidth) {
        Abandon();
        return false;
    }
    return true;
}

bool FontRenderer::BreakAtPlace(uint32_t key)
{
    if (m_bDrawingPass || !m_style.bWrap || m_breakPlace.nIndex < 0)
        return false;
    if (m_bLineHasChar && m_breakRule.AllowsBreakBefore(key))
        return false; // the line may end right here
    // The line ends where it last could: what was measured after that goes to the next line.
    const BreakPlace place = m_breakPlace;
    // A tall character measured after the break place goes to the next line, so it must not count
    // for this line's height or width.
    m_nLineHeight = place.nLineHeight;
    m_nLineBottom = place.nLineBottom;
    m_nWidest = place.nWidest;
    // Measuring alone steps back to the place at once. When drawing, the index is only stored, and
    // the drawing pass stops there: if character 9 overflows and the last place is 6, the line is
    // 0 to 5.
    if (m_bMeasureOnly) {
        m_nTextIndex = place.nIndex;
        SetStyle(&place.style);
    } else {
        m_nLineEnd = place.nIndex;
    }
    NewLine();
    return true;
}

void FontRenderer::NoteCharacter(uint32_t key)
{
    if (m_bDrawingPass)
        return;
    // The place is noted before the character is added, so it describes the line without it. The
    // first character of a line is never a place, or the line could end empty.
    if (m_bLineHasChar && m_breakRule.AllowsBreakBefore(key))
        m_breakPlace = BreakPlace{m_nTextIndex, m_nLineHeight, m_nLineBottom, m_nWidest, m_style};
    m_breakRule.Add(key);
    m_bLineHasChar = true;
}

void FontRenderer::Tail(int textLength)
{
    m_nWidest = std::max(m_nWidest, Sum(m_nPenX, m_style.nRightMargin));
    // The text is measured to its end but its last line is not drawn yet: this sends it to the
    // drawing pass. In that pass the condition fails and Layout's loop runs out.
    if (m_nTextIndex >= textLength && !m_bDrawingPass && !m_bMeasureOnly)
        NewLine();
}

void FontRenderer::Abandon() { SetStyle(&m_layoutStartStyle); }

// Has three outcomes: measuring alone moves down at once, a measuring pass before drawing goes
// back to draw its line, and a drawing pass moves down and lets the next line be measured.
void FontRenderer::NewLine()
{
    if (m_bMeasureOnly) {
        m_nLineTop = Sum(m_nLineTop, m_style.nRowSpace, m_nLineHeight);
        m_nPenX = m_nLineStartX = m_style.nLeftMargin;
        m_nLineHeight = 1;
        m_nLineBottom = Sum(m_nLineTop, 1);
    } else if (!m_bDrawingPass) {
        RewindLine();
        return;
    } else {
        m_nLineTop = Sum(m_nLineTop, m_style.nRowSpace, m_nLineHeight);
        m_nPenX = m_nLineStartX = m_style.nLeftMargin;
        m_nLineHeight = m_style.nHeight;
        m_nLineBottom = Sum(m_nLineTop, m_style.nHeight);
    }
    m_nLineStartIndex = m_nTextIndex;
    m_bDrawingPass = false;
    m_lineStartStyle = m_style;
    StartLineBreaks();
}

void FontRenderer::StartLineBreaks()
{
    m_breakRule = LineBreakRule{};
    m_bLineHasChar = false;
    m_breakPlace = BreakPlace{};
    m_nLineEnd = -1;
}

// Sends the measured line to its drawing pass: its tags act again, in order, as it is drawn.
void FontRenderer::RewindLine()
{
    // Line height and bottom keep their measured values, so small characters drawn before a tall
    // one already get the right place.
    m_bDrawingPass = true;
    m_nTextIndex = m_nLineStartIndex;
    m_nPenX = m_nLineStartX;
    SetStyle(&m_lineStartStyle);
}

void FontRenderer::DrawGlyph(const char* bytes, int count, int glyphTop)
{
    const int width = count == 1 ? m_nHalfAdvance : m_style.nAdvance;
    if (m_style.nHeight > m_nLineHeight) {
        m_nLineHeight = m_style.nHeight;
        m_nLineBottom = Sum(m_nLineTop, m_style.nHeight);
    }
    // A blank has no pixels, but an underlined one must go through the cell to get its line.
    if (bytes[0] == ' ' && !m_style.bUnderline) {
        m_nPenX = Sum(m_nPenX, width);
        return;
    }
    if (m_bDrawingPass && m_pTarget != nullptr && m_data != nullptr) {
        const RECT touched = RenderGlyph(bytes, count);
        BlendGlyph(width, glyphTop, touched);
        ClearCell(touched);
        if (DrawnTextWatcher* pWatcher = GetDrawnTextWatcher()) {
            DrawnGlyph glyph{m_dwObjectId,
                             m_dwLayouts,
                             RECT{m_nPenX, glyphTop, Sum(m_nPenX, width), Sum(glyphTop, m_style.nHeight)},
                             {bytes[0], count == 2 ? bytes[1] : '\0', '\0'}};
            pWatcher->OnGlyph(glyph);
        }
    }
    m_nPenX = Sum(m_nPenX, width);
}

// Blends the glyph cell (width columns, the height in rows) into the target at the pen.
// Outside the touched part the cell is 0 and adds nothing.
void FontRenderer::BlendGlyph(int width, int glyphTop, const RECT& touched)
{
    // The loops cover only what lies in the cell, the touched part and the target. A pen at -3
    // starts at column 3.
    const long long rowEnd = std::min<long long>(
        {m_style.nHeight, kCellSize, touched.bottom, static_cast<long long>(m_nTargetHeight) - glyphTop});
    const long long columnEnd =
        std::min<long long>({width, kCellSize, touched.right, static_cast<long long>(m_nTargetWidth) - m_nPenX});
    const long long rowStart = std::max<long long>({0, touched.top, -static_cast<long long>(glyphTop)});
    const long long columnStart = std::max<long long>({0, touched.left, -static_cast<long long>(m_nPenX)});
    const int alpha = m_style.nAlpha;
    for (long long r = rowStart; r < rowEnd; ++r) {
        DWORD* targetRow = m_pTarget + (glyphTop + r) * m_nTargetWidth;
        const DWORD* cellRow = m_data + r * kCellSize;
        for (long long k = columnStart; k < columnEnd; ++k) {
            const DWORD v = cellRow[k];
            if (v == 0)
                continue;
            int a = v >> 16 & 0xFF;
            // Skipped at 255, since the shift by 8 would turn a full 255 into 254.
            if (alpha != 255)
                a = a * alpha >> 8;
            DWORD& d = targetRow[m_nPenX + k];
            const int targetAlpha = d >> 24;
            // Over a pixel with opacity the colours mix and the larger alpha stays. A fully
            // transparent pixel takes the text colour unmixed, so its leftover colour does not
            // show.
            if (targetAlpha != 0) {
                const int b = (m_byBlendBlue * a + static_cast<int>(d & 0xFF) * (255 - a)) >> 8;
                const int g = (m_byBlendGreen * a + static_cast<int>(d >> 8 & 0xFF) * (255 - a)) >> 8;
                const int red = (m_byBlendRed * a + static_cast<int>(d >> 16 & 0xFF) * (255 - a)) >> 8;
                d = static_cast<DWORD>(std::max(targetAlpha, a) & 0xFF) << 24 | static_cast<DWORD>(red & 0xFF) << 16 |
                    static_cast<DWORD>(g & 0xFF) << 8 | static_cast<DWORD>(b & 0xFF);
            } else {
                d = static_cast<DWORD>(a & 0xFF) << 24 | static_cast<DWORD>(m_byBlendRed) << 16 |
                    static_cast<DWORD>(m_byBlendGreen) << 8 | m_byBlendBlue;
            }
        }
    }
}

// Clears the glyph DIB back to 0; only the touched part can hold anything else.
void FontRenderer::ClearCell(const RECT& touched)
{
    const int left = std::clamp<int>(touched.left, 0, kCellSize);
    const int right = std::clamp<int>(touched.right, 0, kCellSize);
    const int top = std::clamp<int>(touched.top, 0, kCellSize);
    const int bottom = std::clamp<int>(touched.bottom, 0, kCellSize);
    // The left < right test keeps an empty rectangle from giving a negative length, which memset
    // would take as a huge one.
    for (int r = top; r < bottom && left < right; ++r)
        std::memset(m_data + r * kCellSize + left, 0, sizeof(DWORD) * (right - left));
}

RECT FontRenderer::RenderGlyph(const char* bytes, int count)
{
    TextOutA(m_hDC, 0, 0, bytes, count);
    RECT touched{};
    // Reading the bounds also resets them, so each call reports only its own character.
    GetBoundsRect(m_hDC, &touched, DCB_RESET);
    return touched;
}

void FontRenderer::MeasureText(int x, int y, const char* text, int* width, int* height)
{
    // Both results are positions counted from 0, not distances from x and y: one line of height 16
    // at y 10 gives 26.
    m_bMeasureOnly = true;
    Layout(nullptr, kMeasureWidth, kMeasureHeight, x, y, text, 0);
    *width = m_nWidest;
    *height = m_nLineBottom;
    m_bMeasureOnly = false;
}

int FontRenderer::MeasureHeight(int width, const char* text)
{
    // Unlike MeasureText this wraps at the caller's width. The text starts at 0, so the last
    // line's bottom is the height.
    m_bMeasureOnly = true;
    Layout(nullptr, width, kMeasureHeight, 0, 0, text, 0);
    m_bMeasureOnly = false;
    return m_nLineBottom;
}

void FontRenderer::Lock() { WaitForSingleObject(m_hLock, INFINITE); }

void FontRenderer::Unlock() { SetEvent(m_hLock); }
