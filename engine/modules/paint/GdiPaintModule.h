#pragma once

#include "engine/modules/paint/DrawTransform.h"
#include "engine/modules/paint/PaintModule.h"
#include "engine/modules/paint/RepeatedDraws.h"
#include "engine/modules/paint/ScaledImageCache.h"
#include "platform/win/PagePrefault.h"
#include "platform/win/ZeroedVector.h"

#include <vector>

// The software painter. Three buffers the size of the surface (B, G, R, A, rows top to
// bottom): the background under every object; the composition, which gets the
// background under each frame's dirty rectangles and then every object of the frame; and
// the output, which takes the composition inside the dirty rectangles only. Present
// converts the output to the screen's depth into the bitmap bits; the rectangles it
// invalidated wait in GetInvalidRects for the window to copy them to the screen. Only
// those rectangles of the output are ever shown, so a window that takes a whole frame may
// give back any buffer of its size as the next output.
class GdiPaintModule : public PaintModule {
public:
    GdiPaintModule();
    ~GdiPaintModule() override;

    //---- Module interface ----

    // The base's Load, logged; sets core property 18 to 1 in every case.
    int Load() override;
    void Unload() override;

    //---- Painter ----

    // A new size throws the buffers away and starts from zeroed ones; the same size keeps them.
    void SetSize(int32_t width, int32_t height) override;
    void RenderFrame(struct RenderFrame* frame) override;
    // Draws a valid handle (re-pointing a stale one first when it can).
    void DrawSprite(DrawRecord* record, Sprite* sprite) override;
    int LoadImage(const ResourceKey& key) override;
    void DrawImageToBackground(const ImageRef& ref, int32_t x, int32_t y, int32_t width, int32_t height,
                               double angle) override;
    void ClearBackground(COLORREF color) override;
    PixelTarget* GetBackground(PixelTarget* out) override;
    void CloneImage(ImageRecord* destination, const ImageRecord* source) override;
    void ReleaseImage(ImageRecord* record) override;

    //---- Added slots ----

    virtual void RasterizeSprite(DrawRecord* record, Sprite* sprite);
    // Converts the output buffer to the screen depth (32, 24 or 16 bits) into the bitmap
    // bits; any other depth is reported to the fault listener with 1006.
    virtual void Present();

    // The placement of a draw record on this surface.
    DrawTransform MakeTransform(const DrawRecord& record) const;

    // The screen depth in bits; the display layer sets it (32 until then).
    void SetScreenDepth(DWORD bits);
    const BYTE* GetOutput() const { return m_output.data(); }
    const BYTE* GetComposition() const { return m_composition.data(); }
    // What Present last converted: width x height pixels of depth / 8 bytes. At 32 bits
    // the bitmap is the output buffer itself.
    const BYTE* GetBitmapBits() const { return m_dwScreenDepth == 32 ? m_output.data() : m_bitmap.data(); }
    size_t GetBitmapSize() const { return size_t(m_nWidth) * m_nHeight * (m_dwScreenDepth / 8); }
    // The rectangles invalidated since the last TakeInvalidRects, clamped to the surface.
    const std::vector<RECT>& GetInvalidRects() const { return m_invalidRects; }
    std::vector<RECT> TakeInvalidRects();
    // True when the clamped rectangles cover the whole surface.
    bool CoversSurface(const RECT* rects, int32_t count) const;
    // The output buffer, for a window that hands a frame covering the surface to the screen
    // whole and puts another buffer of the same size in its place.
    ZeroedVector<BYTE>& OutputBuffer() { return m_output; }
    // Once the window has taken every invalid rectangle: the next frame composes in the
    // output's buffer (the one the screen gave back) and the composition's becomes the output,
    // so that the frames alternate between the two buffers that the screen lets go of.
    void RecycleOutput();
    const ScaledImageCache& GetScaleCache() const { return m_scaled; }

private:
    // Clamps rect to the surface in place, then copies its pixels from source to destination.
    void CopyRectRows(RECT* rect, const ZeroedVector<BYTE>& source, ZeroedVector<BYTE>& destination) const;
    void ClampRect(RECT* rect) const;
    // What the first draw of a frame overwrites whole, so that the background need not be
    // restored there first; empty when it overwrites nothing for certain.
    RECT FirstDrawOverwrites(DrawRecord* first);
    void FreeBuffers();
    // Clamps the frame's dirty rectangles in place and returns them without those that lie
    // inside another (of equal ones, the first stays).
    std::vector<RECT> DistinctDirtyRects(RECT* rects, int32_t count) const;

    // Surface-sized buffers: a new size makes them afresh, zeroed without a fill.
    ZeroedVector<BYTE> m_background;
    ZeroedVector<BYTE> m_composition;
    ZeroedVector<BYTE> m_output;
    ZeroedVector<BYTE> m_bitmap;
    std::vector<RECT> m_invalidRects;
    ScaledImageCache m_scaled;
    RepeatedDraws m_repeats; // of the frame being drawn
    // Maps the new background's and composition's pages while the scene is made, which fills
    // them later; last, so that it ends before the buffers go.
    PagePrefault m_prefault;
};

// Fault report of an unsupported screen depth.
constexpr DWORD FAULT_SCREEN_DEPTH = 1006;
// Core property set by the painter when it loads.
constexpr int32_t CORE_PROP_GDI_PAINTER = 18;
