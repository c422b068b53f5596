#pragma once

#include "engine/modules/paint/ImageRef.h"
#include "engine/objects/Control.h"

class CanvasObject;
class PictureObject;

// Sent to the notify target after a press on the bar or at the release that ends a drag;
// param1 points to the value (double, 0 to 1) during the call.
constexpr DWORD EVENT_PROGRESS_SEEK = 19840374;

// Shows a value between 0 and 1 as the filled part of a bar image over a background picture
// (the target), with an optional thumb at the end of the filled part (kept on the bar), an
// optional caption and a seek mode in which a press or a drag of the thumb or the bar sets
// the value and tells a notify target. The value can glide to a target in timed steps.
class ProgressBar : public Control {
public:
    ProgressBar() = default;
    ~ProgressBar() override = default;

    // The base show, then the thumb's endless frame animation.
    void Show() override;
    // The base hide, then the thumb's timed actions stop.
    void Hide() override;
    DWORD OnEvent(const ObjectEvent& event) override;

    //---- Own operations, in slot order ----

    virtual void Create(const ImageRef& background, const ImageRef& bar, double value);
    virtual void SetThumb(const ImageRef& thumb, DWORD notifyId);
    // Ignored while the thumb is dragged; at most 1.0; clears the glide's completion event.
    virtual void SetValue(double value);
    // Glides by |step| (0.01 for 0) every period ms; `event` (may be null) is sent when the
    // target is reached. A new glide makes the ticks of the old one stale.
    virtual void AnimateTo(double target, double step, DWORD period, const ObjectEvent* event);
    // Clamps the value to 0..1 (0 for a value that is not a number) and draws it.
    virtual void Redraw();
    // Made on first use.
    virtual CanvasObject* GetTextCanvas();
    // `size` 0 keeps the canvas's font size.
    virtual void SetText(const char* text, COLORREF color, int32_t size);
    // Without a thumb nothing happens.
    virtual void EnableSeek(BOOL on);
    virtual double GetValue();
    virtual CanvasObject* CreateTextCanvas();

    //---- Plain members ----

    CanvasObject* GetBarCanvas() const { return m_pBarCanvas; }
    PictureObject* GetThumbPicture() const { return m_pThumb; }
    DWORD IsDragging() const { return m_dwDragging; }

private:
    // The thumb's centre runs from ThumbStart over ThumbTravel pixels, so that the whole thumb
    // stays on the bar: at 1.0 nothing of it stands past the bar's end.
    double ThumbStart() const;
    double ThumbTravel() const;
    // The value whose thumb centre is at a scene x, cut to 0..1.
    double ValueAt(double x);
    void SendValue();
    void StartGlideWait();
    void OnGlideTick(EngineParam serial);

    ImageRef m_barRef{};
    CanvasObject* m_pTextCanvas = nullptr;
    CanvasObject* m_pBarCanvas = nullptr;
    PictureObject* m_pThumb = nullptr;
    ObjectEvent m_completion{};
    uint64_t m_qwSerial = 0;
    DWORD m_dwNotifyId = 0;
    DWORD m_dwDragging = 0;
    double m_dValue = 0.0;
    double m_dTarget = 0.0;
    double m_dStep = 0.01;
    DWORD m_dwPeriod = 100;
};
