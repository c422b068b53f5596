#pragma once

#include "engine/modules/paint/Sprite.h"
#include "engine/objects/GameObject.h"

// The engine object that shows one image: it owns a Sprite and hands it to the painter.
// Widgets switch its frames to show their states; the frame animation plays through it.
// Made only by ObjectModule::CreatePicture. None of the frame functions refreshes the
// object: the caller refreshes it after changing the frame.
class PictureObject : public GameObject {
public:
    PictureObject() = default;
    ~PictureObject() override = default;

    DWORD GetType() override { return 2; }
    // The embedded handle; owned by the picture.
    Sprite* GetSprite() override { return &m_sprite; }

    //---- Own operations, in slot order ----

    // Copies the reference into the sprite; nonzero `resize` gives the object the source
    // rectangle's size; then Refresh.
    virtual void SetImage(const ImageRef* ref, BOOL resize);
    // 0xFF00FF: no tint.
    virtual void SetTint(DWORD tint);

    //---- Frames ----

    int32_t GetFrameCount() const { return m_sprite.GetFrameCount(); }
    // Ms.
    DWORD GetTotalDuration() const { return m_sprite.GetTotalDuration(); }
    int32_t GetFrame() const { return m_sprite.GetFrame(); }
    // Indices are cut to their low 16 bits, then taken modulo the frame count.
    DWORD GetFrameDuration(DWORD index) const { return m_sprite.GetFrameDuration(index & 0xFFFF); }
    // The new frame's duration.
    DWORD SetFrame(DWORD index) { return m_sprite.SetFrame(index & 0xFFFF); }
    DWORD SetFrameByTime(DWORD ms, DWORD startFrame) { return m_sprite.SetFrameByTime(ms, startFrame); }
    // The new frame's duration.
    DWORD NextFrame() { return m_sprite.NextFrame(); }
    // The durations of frames from..to-1; when from > to the range wraps past the last frame.
    DWORD SumFrameDurations(DWORD from, DWORD to) const;

private:
    Sprite m_sprite;
};
