#pragma once

#include "engine/modules/paint/ImageRef.h"
#include "engine/objects/Control.h"

#include <map>

class CanvasObject;

// Style flags of bitmap text.
constexpr DWORD BITMAP_TEXT_LEFT = 0x1;     // the anchor is the left edge (wins over RIGHT)
constexpr DWORD BITMAP_TEXT_RIGHT = 0x4;    // the anchor is the right edge; neither: centre
constexpr DWORD BITMAP_TEXT_SUFFIX = 0x8;   // NumberText shows its suffix
constexpr DWORD BITMAP_TEXT_METRICS = 0x10; // each glyph takes its own size, centred vertically

// DrawString flags.
constexpr DWORD DRAW_STRING_AT_LEFT = 0x1; // the pen starts at x
constexpr DWORD DRAW_STRING_QUARTER = 0x2; // else it starts left of x by a quarter, not a half

// Text drawn with a bitmap font: each character is a frame of a skin image, composed on a
// canvas (the target) placed left-aligned, centred or right-aligned at an anchor. Unlike
// the other widgets, the control keeps its own position as the anchor and places the canvas
// from it. Characters: see GlyphChars.h.
class BitmapText : public Control {
public:
    BitmapText() = default;
    ~BitmapText() override = default;

    // Moves the anchor and places the canvas again (MoveTo comes through here).
    void MoveBy(double dx, double dy) override;

    //---- Own operations, in slot order ----

    // Cells W x H; makes the W x H canvas.
    virtual void Create(int32_t cellWidth, int32_t cellHeight, DWORD style);
    // Replaces the glyph of the string's character; null arguments are ignored.
    virtual void SetGlyph(const char* character, const ImageRef* ref);
    // One glyph per character from the frames of name's image, in frame order.
    virtual void LoadGlyphStrip(const char* characters, const char* name);
    // Measures, resizes and redraws the canvas, then aligns it.
    virtual void SetText(const char* text);
    // Draws the text's glyphs on a canvas (DRAW_STRING_* flags).
    virtual void DrawString(CanvasObject* canvas, double x, double y, const char* text, DWORD flags);
    virtual void Align();
    virtual void SetSpacing(int32_t spacing);

    //---- Plain members ----

    // The width SetText gives the text.
    int32_t MeasureText(const char* text) const;
    // Where DrawString with these flags starts the text drawn from x.
    double StringStart(double x, const char* text, DWORD flags) const;
    CanvasObject* GetCanvas() const { return m_pCanvas; }
    DWORD GetStyle() const { return m_dwStyle; }
    size_t GetGlyphCount() const { return m_glyphs.size(); }
    // Null when the key has no glyph.
    const ImageRef* FindGlyph(uint32_t key) const;

protected:
    void SetStyleFlags(DWORD flags) { m_dwStyle = flags; }

private:
    CanvasObject* m_pCanvas = nullptr;
    std::map<uint32_t, ImageRef> m_glyphs;
    DWORD m_dwStyle = 0;
    int32_t m_nCellWidth = 0;
    int32_t m_nCellHeight = 0;
    int32_t m_nSpacing = 0;
};
