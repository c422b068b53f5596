#pragma once

#include "engine/objects/Control.h"

#include <string>

class CanvasObject;
class PictureObject;

// Button flags.
constexpr DWORD BUTTON_LATCHED = 0x1;       // held down
constexpr DWORD BUTTON_FIRE_ON_PRESS = 0x2; // the click event goes out on the press
constexpr DWORD BUTTON_ENTER_KEY = 0x4;     // Enter clicks the button while it has the focus

// Sound slots: 0 on leave, 1 on enter, 2 on press, 3 stored only.
constexpr int32_t BUTTON_SOUND_COUNT = 4;

// The engine's image button: a control whose target is a picture showing one frame of a
// skin image per state (0 normal, 1 hover, 2 pressed or latched, 3 disabled). It tells its
// owner about a click by sending the click event the owner gave it, unchanged.
class Button : public Control {
public:
    Button() = default;
    ~Button() override = default;

    DWORD GetType() override { return 8; }
    DWORD OnEvent(const ObjectEvent& event) override;
    // The picture's own hit test (with picture flag 0x4 only opaque pixels count).
    BOOL HitTest(LONG x, LONG y) override;

    //---- Own operations, in slot order ----

    // Makes the picture from the image (a null image makes nothing) and wires its input;
    // `clickEvent` may be null; `pictureFlags` are added to the picture's object flags.
    virtual void Create(const ImageRef* image, const ObjectEvent* clickEvent, DWORD buttonFlags, DWORD pictureFlags);
    virtual void SetClickEvent(const ObjectEvent* event);
    virtual void SetImage(const ImageRef* image, BOOL resize);
    // Made on the first call, as large as the picture; owned by the picture.
    virtual CanvasObject* GetCaptionCanvas();
    // An index outside 0..3 is ignored.
    virtual void SetSound(int32_t index, const char* name);
    virtual void OnMouseEnter();
    virtual void OnMouseLeave();
    virtual void OnMouseDown();
    virtual void OnClick();
    virtual void ShowPressedFrame();
    virtual void ShowNormalFrame();
    virtual void SetFrame(WORD frame);
    // -1 before Create.
    virtual int32_t GetFrame();
    // Hands the click event to SendEvent as it is.
    virtual void SendClickEvent();
    // Drawn centred on the caption canvas, over what it already shows.
    virtual void SetCaption(const char* text, COLORREF color, int32_t size);
    virtual void SetFireOnPress();
    virtual void ClearFireOnPress();
    virtual void SetChecked(BOOL checked);
    virtual BOOL IsChecked();
    virtual DWORD HasHandCursor();
    virtual void SetHandCursor(DWORD flag);
    virtual void ShowHandCursor();
    virtual void RestoreCursor();

    //---- Plain members ----

    PictureObject* GetPicture() const { return m_pPicture; }
    const ObjectEvent& GetClickEvent() const { return m_clickEvent; }
    DWORD GetButtonFlags() const { return m_dwButtonFlags; }

private:
    void PlaySlot(int32_t index);
    // Frame 1 when the input module's mouse is over the button, else frame 0.
    void ShowHoverOrNormalFrame();

    CanvasObject* m_pCaption = nullptr;
    PictureObject* m_pPicture = nullptr;
    ObjectEvent m_clickEvent{};
    std::string m_sounds[BUTTON_SOUND_COUNT];
    DWORD m_dwButtonFlags = 0;
    DWORD m_dwHandCursor = 0;
};
