#pragma once

#include "engine/modules/paint/ImageRef.h"
#include "engine/objects/Control.h"
#include "engine/objects/ScrollPosition.h"

class Button;
class CanvasObject;
class PictureObject;

// Events a scroll bar sends its notify target.
constexpr DWORD EVENT_SCROLL_CHANGED = 19840362; // param1: ScrollPosition*, during the call
constexpr DWORD EVENT_SCROLL_RIGHT = 19840363;
constexpr DWORD EVENT_SCROLL_LEFT = 19840364;
constexpr DWORD EVENT_SCROLL_UP = 19840365;
constexpr DWORD EVENT_SCROLL_DOWN = 19840366;

// The engine's skinned scroll bar, vertical or horizontal: a track canvas (the target), a
// thumb canvas whose length and place show a page within a range, an optional icon on the
// thumb and optional arrow buttons at the track's ends. Dragging the thumb or pressing the
// track changes the position and tells the owner at once; the arrow buttons only send their
// events, and the owner answers with SetScroll. Where the thumb has nowhere to move (a page
// as large as the range, a track no longer than the thumb) it sits at the track's start and
// every drag or press gives position 0. The framework's skinned bar derives from it.
class ScrollBar : public Control {
public:
    ScrollBar() = default;
    ~ScrollBar() override = default;

    // The track takes the new size less the arrow buttons; the control keeps its own.
    void Resize(double width, double height) override;
    DWORD OnEvent(const ObjectEvent& event) override;

    //---- Own operations, in slot order ----

    virtual void Create(DWORD notifyId, int32_t width, int32_t height, DWORD vertical, DWORD extra);
    virtual void SetThumbIcon(ImageRef image);
    // Each arrow button exists only in its orientation; the others do nothing.
    virtual void CreateUpButton(ImageRef image);
    virtual void CreateDownButton(ImageRef image);
    virtual void CreateLeftButton(ImageRef image);
    virtual void CreateRightButton(ImageRef image);
    virtual void SetTrackImage(ImageRef image);
    virtual void SetThumbImage(ImageRef image);
    // Track plus arrow buttons, along the bar.
    virtual int32_t GetLength();
    virtual int32_t GetThumbLength();
    // Stored when above 0.
    virtual void SetLineStep(double step);
    // Stores the position and lays the bar out (nothing more for a range of 0).
    virtual void SetScroll(double position, double page, double range, double lineStep);
    virtual void NotifyChanged();
    virtual void Repaint();
    virtual void SetMinThumbLength(double length);

    //---- Plain members ----

    const ScrollPosition& GetScrollPosition() const { return m_scroll; }
    DWORD IsVertical() const { return m_dwVertical; }
    double GetLineStep() const { return m_dLineStep; }
    CanvasObject* GetThumb() const { return m_pThumb; }
    CanvasObject* GetTrack() const { return m_pTrack; }
    Button* GetFirstButton() const { return m_pFirstButton; }
    Button* GetSecondButton() const { return m_pSecondButton; }
    PictureObject* GetThumbIcon() const { return m_pThumbIcon; }

protected:
    // For a derived bar's own step rule.
    void StoreLineStep(double step) { m_dLineStep = step; }
    // 19840362 to the notify target with a copy of the position; `detail` is its second word.
    void SendScrollChanged(EngineParam detail);

private:
    // Whether the thumb can move along the track at all.
    bool CanMove();
    // Makes and stores an arrow button sending `eventId`, and places it.
    void MakeArrowButton(const ImageRef& image, DWORD eventId);
    void SetThumbState(int32_t state);
    void DragThumb(const ObjectEvent& event);
    void PressTrack(const ObjectEvent& event);
    // Along the bar: the length of an object, its start and end, the mouse coordinate and move.
    double LengthOf(GameObject* object);
    double StartOf(GameObject* object);
    double EndOf(GameObject* object);

    CanvasObject* m_pThumb = nullptr;
    DWORD m_dwVertical = 1;
    DWORD m_dwExtra = 0;
    DWORD m_dwNotifyId = 0;
    ScrollPosition m_scroll{};
    double m_dMinThumb = 15.0;
    double m_dLineStep = 0.0;
    Button* m_pFirstButton = nullptr;
    Button* m_pSecondButton = nullptr;
    ImageRef m_thumbImage{};
    ImageRef m_trackImage{};
    CanvasObject* m_pTrack = nullptr;
    PictureObject* m_pThumbIcon = nullptr;
};
