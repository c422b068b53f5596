#pragma once
// CSkinScrollBar: the scroll bar of the side panels. A track canvas (the target) with a thumb
// canvas drawn from skin images, an optional grip picture on the thumb and an arrow button at
// each end. Thumb drags and track presses move the position and tell the notify target at
// once (19840362); the arrows only send their own events, and the owner answers with
// SetScrollInfo. One orientation for its whole life.

#include <cstdint>

#include "engine/modules/paint/ImageRef.h"
#include "engine/objects/Control.h"
#include "engine/objects/ScrollBar.h" // the scroll event ids
#include "engine/objects/ScrollPosition.h"

class Button;
class CanvasObject;
class PictureObject;

class CSkinScrollBar : public Control {
public:
    CSkinScrollBar() = default;
    ~CSkinScrollBar() override = default;

    // The whole bar with its arrows; the track takes what the arrows leave. Nothing when no
    // room is left for the track.
    void Resize(double dWidth, double dHeight) override;
    DWORD OnEvent(const ObjectEvent& event) override;

    //---- Own operations, in slot order ----

    virtual void Create(DWORD dwNotifyId, int nWidth, int nHeight, BOOL bVertical, DWORD dwReserved);
    virtual void SetThumbPattern(ImageRef frame);
    // Each arrow exists only in its orientation; the setters of the other do nothing.
    virtual void SetUpButton(ImageRef frame);
    virtual void SetDownButton(ImageRef frame);
    virtual void SetLeftButton(ImageRef frame);
    virtual void SetRightButton(ImageRef frame);
    virtual void SetBackImage(ImageRef frame);
    virtual void SetThumbImage(ImageRef frame);
    // Track plus arrows, along the bar.
    virtual int GetLength();
    virtual int GetThumbLength();
    // Negative values keep the old step.
    virtual void SetScrollStep(double dStep);
    // Stores the position and places thumb and arrows; nothing more for a range of 0.
    virtual void SetScrollInfo(double dPosition, double dPage, double dRange, double dStep);
    virtual void NotifyOwner();
    virtual void Redraw();
    virtual void SetMinThumbLength(double dLength);
    // Range - page, truncated; never below 0 (a page as large as the range cannot move).
    virtual int GetMaxPosition();
    virtual int GetPosition();

    //---- Plain members ----

    const ScrollPosition& GetScrollPosition() const { return m_Scroll; }
    BOOL IsVertical() const { return m_bVertical; }
    CanvasObject* GetThumb() const { return m_pThumb; }
    CanvasObject* GetTrack() const { return m_pTrack; }
    Button* GetFirstArrow() const { return m_pFirstArrow; }
    Button* GetSecondArrow() const { return m_pSecondArrow; }
    PictureObject* GetPattern() const { return m_pPattern; }
    double GetScrollStep() const { return m_dStep; }

private:
    void MakeArrow(const ImageRef& frame, DWORD dwEventId, Button** ppArrow);
    void SetThumbState(int nState);
    void DragThumb(const ObjectEvent& event);
    void PressTrack(const ObjectEvent& event);
    // Along the bar: an object's length, start and end.
    double LengthOf(GameObject* pObject);
    double StartOf(GameObject* pObject);
    double EndOf(GameObject* pObject);

    CanvasObject* m_pThumb = nullptr;
    BOOL m_bVertical = TRUE;
    DWORD m_dwNotifyId = 0;
    ScrollPosition m_Scroll{};
    double m_dMinThumb = 15.0;
    double m_dStep = 0.0;
    Button* m_pFirstArrow = nullptr;
    Button* m_pSecondArrow = nullptr;
    ImageRef m_ThumbImage{};
    ImageRef m_TrackImage{};
    CanvasObject* m_pTrack = nullptr;
    PictureObject* m_pPattern = nullptr;
};
