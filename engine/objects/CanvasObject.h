#pragma once

#include "engine/modules/paint/Sprite.h"
#include "engine/objects/GameObject.h"
#include "engine/text/TextStyle.h"

#include <string>

class FontRenderer;

// The engine object that owns its pixels: a private 32-bit image (B, G, R, A, rows top to
// bottom) drawn into at run time and shown by the painter like any picture. Made only by
// ObjectModule::CreateCanvas, which calls Create. Colours are COLORREFs; a colour equal to
// the record's key becomes a transparent pixel. Every operation that changes pixels marks
// the record changed; only those said to refresh also call Refresh. UI thread only.
class CanvasObject : public GameObject {
public:
    CanvasObject() = default;
    // Hands the record and its pixels to the paint module (message 1035), or frees them
    // when there is none.
    ~CanvasObject() override;

    DWORD GetType() override { return 3; }
    // The embedded handle; owned by the canvas.
    Sprite* GetSprite() override { return &m_sprite; }

    //---- Buffer and pixels, in slot order ----

    using GameObject::Create;

    // A zeroed buffer of width x height (negative sizes count as 0), its record, the
    // default style (half the height, weight 400, black, wrapping, opaque); clears and
    // refreshes. `renderer` is shared, not owned.
    virtual void Create(int32_t width, int32_t height, COLORREF keyColor, FontRenderer* renderer);
    // B, G, R of the colour; A 0 when colour equals key, else 255.
    virtual DWORD ToPixel(COLORREF color, COLORREF key);
    // Fills left <= x < right, top <= y < bottom (cut to the canvas) with the key colour.
    virtual void ClearRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // Transparent black when the key colour is the record key, else the key colour.
    virtual void Clear();
    // Points outside the canvas are ignored.
    virtual void SetPixel(int32_t x, int32_t y, COLORREF color);
    // The A byte becomes the low byte of truncate(alpha x 255); inside the canvas only.
    virtual void SetPixelAlpha(int32_t x, int32_t y, double alpha);
    // A frame `thickness` pixels wide on the canvas's edge.
    virtual void DrawBorder(COLORREF color, int32_t thickness);
    virtual void DrawDottedBorder(COLORREF color);

    //---- Shapes in the style colour (refresh) ----

    // Both ends of a straight line; only the first end of a slanted one.
    virtual void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // Corners included, cut to the canvas; nothing when it is one pixel wide or high.
    // The last word is not used.
    virtual void DrawRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, BOOL filled, DWORD unused);
    virtual void DrawDottedRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

    //---- Images ----

    // Draws the reference's source rectangle over (x, y, width, height) turned by `angle`
    // degrees; width 0 is the canvas width, a negative one the source width (height
    // likewise). A reference without a record draws nothing. Refreshes.
    virtual void DrawImage(const ImageRef* ref, int32_t x, int32_t y, int32_t width, int32_t height, double angle,
                           double opacity);
    // Three images down the object's height; the middle one is stretched. Null parts are
    // not drawn.
    virtual void DrawVerticalParts(const ImageRef* top, const ImageRef* middle, const ImageRef* bottom);
    // The image's top and bottom caps kept and its middle stretched over the object's height.
    virtual void StretchVertical(ImageRef ref);
    // The same across the object's width.
    virtual void StretchHorizontal(ImageRef ref);
    // Inverts B, G, R of the opaque pixels of the rectangle (corners included); refreshes.
    virtual void InvertRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // Sizes object and buffer to `width` and the text's height.
    virtual void FitToText(const char* text, int32_t width);
    // The buffer scaled to width x height (nothing for sizes of 0 or less); the record key
    // returns to 0xFF00FF and the object's size stays. Refreshes.
    virtual void ResizeBuffer(int32_t width, int32_t height);
    // Pixels whose colour is the record key become transparent; refreshes.
    virtual void ApplyColorKey();
    // Blends B, G, R of the opaque pixels toward the colour by amount (0.0 to 1.0).
    virtual void Tint(COLORREF color, double amount);
    // Makes transparent every pixel where the referenced frame, of the canvas's size, is
    // transparent; other sizes change nothing.
    virtual void ApplyMask(const ImageRef* ref);
    // Halves B, G, R of the opaque pixels.
    virtual void Darken();
    // The colour Clear fills with; no pixel changes.
    virtual void SetKeyColor(COLORREF color);
    // The sprite's tint (0xFF00FF: none).
    virtual void SetTint(DWORD tint);
    // The record's key, then ApplyColorKey.
    virtual void SetRecordKey(COLORREF color);

    //---- Text style (stored; used by the next text operation) ----

    // Opacity 0.0 to 1.0.
    virtual void SetColor(COLORREF color, double opacity);
    // The face is cut to 31 bytes.
    virtual void SetFont(int32_t height, int32_t weight, const char* face);
    // Negative values are not stored.
    virtual void SetSpacing(int32_t pitch, int32_t rowSpace);
    virtual void SetItalic(BOOL italic);
    virtual void SetUnderline(BOOL underline);
    virtual void SetMargins(int32_t left, int32_t right);
    virtual void SetStyle(const TextStyle* style);

    //---- Text ----

    // Lays the text out from (x, y) in the canvas's style, under the renderer's lock. Tags
    // act for this call only. No refresh.
    virtual void DrawText(int32_t x, int32_t y, const char* text);
    // Centred on (cx, cy) by the estimated width; a null text draws nothing.
    virtual void DrawTextCentered(int32_t cx, int32_t cy, const char* text);
    // Breaks the text into lines by the estimated width, each centred on the middle
    // column, from `top` down; the last line that fits ends with dots when text remains.
    virtual void DrawCenteredLines(const char* text, int32_t top);
    // The caption fitted to the whole canvas (see FitText); the fitted height, pitch, row
    // spacing and left margin stay in the style.
    virtual void DrawFittedText(const char* text, int32_t fixedHeight, int32_t padX, int32_t padY);

    //---- Queries ----

    virtual COLORREF GetColor();
    // The laid-out height of the text in a box `width` wide.
    virtual int32_t MeasureTextHeight(const char* text, int32_t width);
    virtual COLORREF GetRecordKey();
    virtual COLORREF GetKeyColor();
    virtual DWORD GetTint();
    // 0 outside the canvas.
    virtual COLORREF GetPixelColor(int32_t x, int32_t y);
    // 0 outside the canvas.
    virtual BYTE GetPixelAlpha(int32_t x, int32_t y);
    virtual int32_t GetCanvasWidth();
    virtual int32_t GetCanvasHeight();
    virtual ImageRef* GetImageRef(ImageRef* out);
    // Width x height pixels of four bytes; null before Create.
    virtual BYTE* GetPixels();
    virtual void GetStyle(TextStyle* out);

    //---- Plain members ----

    // The text cut to `width` pixels in the canvas's style (CutTextToWidth): whole when it
    // fits, else its start with "...". A canvas without a renderer gives it whole.
    std::string CutTextToWidth(const char* text, int32_t width);

    // ResizeBuffer for a caller that paints every pixel next (a menu's background laid out
    // again): the old pixels are not scaled, the new buffer comes zeroed.
    void RenewBuffer(int32_t width, int32_t height);

private:
    // ResizeBuffer, with the old pixels scaled into the new buffer or dropped.
    void ResizeBufferTo(int32_t width, int32_t height, bool scaled);
    // The pixel at (x, y), or null outside the canvas.
    DWORD* PixelAt(int32_t x, int32_t y);
    void MarkChanged();
    // The pixel Clear fills with: 0 when the key colour is the record's.
    DWORD ClearPixel();
    // Makes the record describe the current buffer at width x height.
    void WriteRecord(int32_t width, int32_t height);
    // Calls f(pixel) for every pixel with A != 0.
    template <typename F> void ForEachOpaquePixel(F f);
    // The points of a rectangle cut to the canvas; false when nothing is to be drawn.
    bool CutRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, RECT* out) const;
    // DrawImage of a copy of ref with its source rows (or columns) replaced.
    void DrawSourceRows(const ImageRef& ref, int32_t sourceY, int32_t sourceHeight, int32_t y, int32_t height);
    void DrawSourceColumns(const ImageRef& ref, int32_t sourceX, int32_t sourceWidth, int32_t x, int32_t width);
    // The image's two caps (half its frame plus the anchor on that axis) kept and its middle
    // stretched over the object's height (vertical) or width.
    void StretchAlong(const ImageRef& ref, bool vertical);

    Sprite m_sprite;
    BYTE* m_pPixels = nullptr; // malloc'd; owned through the record
    TextStyle m_style{};
    FontRenderer* m_pRenderer = nullptr;
    COLORREF m_crKey = NO_COLOR_KEY;
    ImageRecord* m_pRecord = nullptr; // heap; handed to the paint module by the destructor
};
