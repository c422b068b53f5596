#pragma once

#include "engine/text/TextStyle.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/LineBreak.h"

#include <string>

// Draws GBK text into 32-bit B, G, R, A buffers: each character is drawn by GDI white on
// black into a private 300 x 300 DIB section, and its grey level is the coverage with
// which the text colour is blended into the target. Lays text out with fixed advances,
// pitch, row spacing, margins, wrapping (where LineBreakRule lets a line end), "\n" and
// in-line tags, and measures texts.
// Used on the UI thread; keeps one GDI font at a time.
class FontRenderer {
public:
    FontRenderer();
    virtual ~FontRenderer();
    FontRenderer(const FontRenderer&) = delete;
    FontRenderer& operator=(const FontRenderer&) = delete;

    //---- Lifetime ----

    // Makes the DC and the glyph DIB (freeing earlier ones); a failed DIB is logged and
    // reported, and the renderer then draws no glyphs. Returns 0.
    int Init();
    // Frees the font, the DIB and the DC.
    void Release();

    //---- Style ----

    // Makes a font only when one of the five values differs from the current font's.
    void SelectFont(int height, int weight, const char* face, BOOL italic, BOOL underline);
    // New height; weight and face kept, italic and underline off.
    void SetHeight(int height);
    void UpdateAdvances();
    void SetColor(COLORREF color);
    // Selects the style's font and colour, then copies all 20 words.
    void SetStyle(const TextStyle* style);
    void GetStyle(TextStyle* style) const;

    //---- Layout and measuring ----

    // Lays the text out from (x, y) in the pixels (width x height, rows from the top)
    // and draws it. The last argument is the caller's object id; it has no effect.
    // The text's tags leave their effect in the current style.
    void Layout(DWORD* pixels, int width, int height, int x, int y, const char* text, DWORD objectId);
    // The widest extent and the last line's bottom of the text laid out from (x, y).
    void MeasureText(int x, int y, const char* text, int* width, int* height);
    // The height of the text laid out from (0, 0) in a box of that width.
    int MeasureHeight(int width, const char* text);

    //---- Text script tags ----

    // One tag's body (without "<" and ">"; a trailing ">" is ignored). TRUE when it is a
    // script declaration, a comment, or a list whose first item was applied.
    BOOL ParseScript(const char* body, int length);
    // Applies one item to the current style; TRUE when the name is known and the value usable.
    BOOL ApplyTag(const std::string& name, const std::string& value);

    //---- Lock ----

    // Serialises users that replace the style for a drawing; one holder, not recursive.
    void Lock();
    void Unlock();

protected:
    // Draws one character white on black at the glyph DIB's top-left corner; returns the
    // rectangle of the DIB that it touched.
    virtual RECT RenderGlyph(const char* bytes, int count);
    // The glyph DIB's pixels (300 x 300, rows from the top), or null.
    DWORD* GlyphCell() const { return m_data; }

private:
    static constexpr int kCellSize = 300;

    void DrawGlyph(const char* bytes, int count, int glyphTop);
    void BlendGlyph(int width, int glyphTop, const RECT& touched);
    void ClearCell(const RECT& touched);
    void NewLine();
    void RewindLine();
    bool Overflow(int charWidth);
    // The character at the text index does not fit: true when the line ends at an earlier
    // place the rule allows instead.
    bool BreakAtPlace(uint32_t key);
    // The character at the text index joins the line being measured.
    void NoteCharacter(uint32_t key);
    // A new line: no break place yet.
    void StartLineBreaks();
    void Tail(int textLength);
    void Abandon();

    int m_nHalfAdvance = 0;
    TextStyle m_style{};
    TextStyle m_layoutStartStyle{}; // its colour is the one "/color" restores

    HDC m_hDC = nullptr;
    HBITMAP m_hBitmap = nullptr;
    DWORD* m_data = nullptr;
    HFONT m_hFont = nullptr;
    HGDIOBJ m_hOldFont = nullptr;
    HGDIOBJ m_hOldBitmap = nullptr;
    int m_nMaxHeight = kCellSize;
    BYTE m_byBlendBlue = 0;
    BYTE m_byBlendGreen = 0;
    BYTE m_byBlendRed = 0;

    DWORD* m_pTarget = nullptr;
    int m_nTargetWidth = 0;
    int m_nTargetHeight = 0;
    int m_nPenX = 0;
    int m_nLineTop = 0;
    int m_nLineHeight = 0;
    int m_nLineBottom = 0;
    int m_nTextIndex = 0;
    int m_nLineStartIndex = 0;
    int m_nLineStartX = 0;
    bool m_bDrawingPass = false;
    bool m_bMeasureOnly = false;
    TextStyle m_lineStartStyle{};
    int m_nWidest = 0;
    int m_nFinalBottom = 0;

    // Where the line being measured may end, and what it had measured there.
    struct BreakPlace {
        int nIndex = -1; // none
        int nLineHeight = 0;
        int nLineBottom = 0;
        int nWidest = 0;
        TextStyle style{};
    };
    LineBreakRule m_breakRule; // the characters of the line so far
    bool m_bLineHasChar = false;
    BreakPlace m_breakPlace;
    int m_nLineEnd = -1; // where the drawing pass ends a line broken at a break place

    HANDLE m_hLock = nullptr; // an auto-reset event, signalled while free
};
