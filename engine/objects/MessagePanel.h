#pragma once

#include "engine/objects/Control.h"

class CanvasObject;
class TextButton;

// The engine's small message box: a canvas (the target) on which the caller writes its text,
// an optional "确定" and an optional "取消" text button, an optional countdown next to OK that
// answers Cancel when it runs out, and a fade-out when it closes. It can be dragged by its
// body. It answers once: after the first answer (or Close) further clicks and ticks do
// nothing, while the fade-out runs.
class MessagePanel : public Control {
public:
    MessagePanel() = default;
    ~MessagePanel() override = default;

    DWORD OnEvent(const ObjectEvent& event) override;

    //---- Own operations, in slot order ----

    // A null event gives no button; a countdown of 0 or less none (at most 99 seconds).
    // Returns the canvas, or null when none could be made.
    virtual CanvasObject* Create(int32_t width, int32_t height, const ObjectEvent* okEvent,
                                 const ObjectEvent* cancelEvent, int32_t countdown);
    virtual CanvasObject* GetCanvas();
    virtual TextButton* GetOkButton();
    virtual TextButton* GetCancelButton();
    virtual void* GetExtra();
    virtual CanvasObject* GetCountCanvas();
    virtual void DrawCount();
    // Ends the countdown, fades the panel out and deletes it; only the first call acts.
    virtual void Close();

    //---- Plain members ----

    int32_t GetCount() const { return m_nCount; }
    bool IsClosing() const { return m_bClosing; }

private:
    TextButton* MakeButton(const char* caption, DWORD eventId, COLORREF key);
    void StartTick();
    // Posts the answer and closes, unless the panel has already answered.
    void Answer(const ObjectEvent& event);

    CanvasObject* m_pCanvas = nullptr;
    TextButton* m_pOk = nullptr;
    TextButton* m_pCancel = nullptr;
    void* m_pExtra = nullptr;
    CanvasObject* m_pCount = nullptr;
    int32_t m_nCount = 0;
    ObjectEvent m_okEvent{};
    ObjectEvent m_cancelEvent{};
    bool m_bClosing = false;
};
