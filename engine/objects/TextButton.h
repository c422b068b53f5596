#pragma once

#include "engine/objects/Control.h"

#include <string>

class CanvasObject;

// Text button states for Draw.
constexpr DWORD TEXT_BUTTON_NORMAL = 0;
constexpr DWORD TEXT_BUTTON_HOVER = 1;
constexpr DWORD TEXT_BUTTON_PRESSED = 2;
constexpr DWORD TEXT_BUTTON_DISABLED = 3;

// A button without a skin image: a control whose target is a canvas on which it paints its
// caption and a one-pixel frame for each state. It sends its click event, unchanged, when
// clicked. Menu items and the message panel's buttons are made from it.
class TextButton : public Control {
public:
    TextButton() = default;
    ~TextButton() override = default;

    DWORD OnEvent(const ObjectEvent& event) override;
    // The canvas's hit test.
    BOOL HitTest(LONG x, LONG y) override;

    //---- Own operations, in slot order ----

    // Makes and wires the canvas and paints the normal state; `event` may be null.
    // Returns the canvas (null when none could be made).
    virtual CanvasObject* Create(const char* text, int32_t width, int32_t height, int32_t fontSize, COLORREF key,
                                 COLORREF border, const ObjectEvent* event);
    virtual CanvasObject* GetCanvas();
    virtual void OnMouseEnter();
    virtual void OnMouseLeave();
    virtual void OnMouseDown();
    virtual void OnClick();
    // Repaints the canvas for a state (TEXT_BUTTON_*); other values only refresh it.
    virtual void Draw(DWORD state);
    virtual void SetClickEvent(const ObjectEvent* event);
    // Repaints the normal state.
    virtual void SetTextColor(COLORREF color);
    virtual std::string GetText();
    // Repaints the normal state.
    virtual void SetText(const char* text);
    virtual DWORD HasHandCursor();
    virtual void SetHandCursor(DWORD flag);
    virtual void ShowHandCursor();
    virtual void RestoreCursor();

    //---- Plain members ----

    const ObjectEvent& GetClickEvent() const { return m_clickEvent; }
    int32_t GetFontSize() const { return m_nFontSize; }
    const std::string& Caption() const { return m_caption; }

private:
    CanvasObject* m_pCanvas = nullptr;
    ObjectEvent m_clickEvent{};
    COLORREF m_crKey = 0;
    COLORREF m_crBorder = 0;
    std::string m_caption;
    int32_t m_nFontSize = 0;
    DWORD m_dwHandCursor = 0;
};
