#pragma once

#include "engine/modules/paint/ImageRef.h"
#include "engine/modules/paint/SpriteBase.h"

// The picture handle of pictures and canvases: an ImageRef and the time the painter last
// tried to re-point it. Owns nothing; the record belongs to the image cache or a canvas.
// Every query answers 0 (GetColorKey 0xFF00FF) without a record.
class Sprite : public SpriteBase {
public:
    Sprite() = default;

    int HasCustomDraw() const override { return 0; }
    int IsOpaqueAt(int32_t x, int32_t y) const override;
    int32_t GetWidth() const override { return m_ref.width; }
    int32_t GetHeight() const override { return m_ref.height; }
    // 1 while the record's serial is the handle's serial.
    int IsValid() const override;

    void SetRef(const ImageRef& ref) { m_ref = ref; }
    ImageRecord* GetRecord() const { return m_ref.record; }
    // Re-points the handle; the serial stays as it was.
    void SetRecord(ImageRecord* record) { m_ref.record = record; }
    // Set and clear the record's changed mark; a record must be present.
    void MarkChanged() { m_ref.record->flags |= IMAGE_CHANGED; }
    void ClearChanged() { m_ref.record->flags &= ~IMAGE_CHANGED; }
    DWORD GetColorKey() const { return m_ref.record ? m_ref.record->colorKey : NO_COLOR_KEY; }
    ImageRef* GetRef(ImageRef* out) const
    {
        *out = m_ref;
        return out;
    }
    const ImageRef& Ref() const { return m_ref; }
    int32_t GetX() const { return m_ref.x; }
    int32_t GetY() const { return m_ref.y; }
    // durations[i mod frameCount]; 0 without a durations table.
    DWORD GetFrameDuration(uint32_t i) const;
    DWORD GetTotalDuration() const;
    int32_t GetFrame() const { return m_ref.frame; }
    DWORD GetTint() const { return m_ref.tint; }
    int32_t GetAnchorX() const { return m_ref.record ? m_ref.record->anchorX : 0; }
    int32_t GetAnchorY() const { return m_ref.record ? m_ref.record->anchorY : 0; }
    // Colour (0x00BBGGRR) and alpha of a pixel of the frame (source offset not added).
    COLORREF GetPixelColor(int32_t x, int32_t y) const;
    int GetPixelAlpha(int32_t x, int32_t y) const;
    int32_t GetFrameCount() const { return m_ref.record ? m_ref.record->frameCount : 0; }
    ResourceKey* GetResourceKey(ResourceKey* out) const
    {
        *out = m_ref.key;
        return out;
    }
    DWORD GetSerial() const { return m_ref.serial; }
    void SetSize(int32_t width, int32_t height)
    {
        m_ref.width = width;
        m_ref.height = height;
    }
    // Shows frame i mod frameCount (marking the record changed when it differs);
    // returns its duration, 0 for a single frame.
    DWORD SetFrame(uint32_t i);
    // Shows the frame that time t falls into, counting from frame s; returns s when
    // nothing changes, else SetFrame's result.
    DWORD SetFrameByTime(DWORD t, uint32_t s);
    // Steps to the next frame (without the changed mark); its duration, or 0.
    DWORD NextFrame();
    void SetTint(DWORD tint) { m_ref.tint = tint; }

    DWORD GetLastReloadAt() const { return m_dwLastReloadAt; }
    void SetLastReloadAt(DWORD now) { m_dwLastReloadAt = now; }

private:
    // The pixel's bytes, or null when (x, y) of frame f lies outside the record's pixels.
    const uint8_t* PixelAt(int32_t f, int32_t x, int32_t y) const;

    DWORD m_dwLastReloadAt = 0;
    ImageRef m_ref{};
};
