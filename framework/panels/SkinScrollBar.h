#pragma once
// CSkinScrollBar: the scroll bar of the side panels. The engine's scroll bar does the work (the
// track canvas, the thumb drawn from skin images, its grip picture, the arrows, thumb drags and
// track presses, which move the position and tell the notify target at once with 19840362);
// this class gives its operations the side panels' names and adds the panels' own rules: a
// step of 0 is a step, the position report carries the orientation, and the truncated
// position and its maximum. One orientation for its whole life.

#include "engine/modules/paint/ImageRef.h"
#include "engine/objects/ScrollBar.h"

// A side panel's string properties that name its scroll bars' images, five from each of these:
// the track, the thumb, its grip and the two arrows.
constexpr int VERT_PROPERTY_FIRST = 22;
constexpr int HORZ_PROPERTY_FIRST = 27;

class CSkinScrollBar : public ScrollBar {
public:
    CSkinScrollBar() = default;
    ~CSkinScrollBar() override = default;

    // The engine's, through the panels' rules below.
    void SetLineStep(double dStep) override { SetScrollStep(dStep); }
    void NotifyChanged() override { NotifyOwner(); }

    //---- Own operations, in slot order ----

    virtual void SetThumbPattern(ImageRef frame) { SetThumbIcon(frame); }
    // Each arrow exists only in its orientation; the setters of the other do nothing.
    virtual void SetUpButton(ImageRef frame) { CreateUpButton(frame); }
    virtual void SetDownButton(ImageRef frame) { CreateDownButton(frame); }
    virtual void SetLeftButton(ImageRef frame) { CreateLeftButton(frame); }
    virtual void SetRightButton(ImageRef frame) { CreateRightButton(frame); }
    virtual void SetBackImage(ImageRef frame) { SetTrackImage(frame); }
    // Negative values keep the old step; 0 is a step.
    virtual void SetScrollStep(double dStep);
    // Stores the position and places thumb and arrows; nothing more for a range of 0.
    virtual void SetScrollInfo(double dPosition, double dPage, double dRange, double dStep)
    {
        SetScroll(dPosition, dPage, dRange, dStep);
    }
    // 19840362 with the vertical flag as its second word.
    virtual void NotifyOwner() { SendScrollChanged(IsVertical() ? TRUE : FALSE); }
    virtual void Redraw() { Repaint(); }
    // Range - page, truncated; never below 0 (a page as large as the range cannot move).
    virtual int GetMaxPosition();
    virtual int GetPosition();

    //---- Plain members ----

    Button* GetFirstArrow() const { return GetFirstButton(); }
    Button* GetSecondArrow() const { return GetSecondButton(); }
    PictureObject* GetPattern() const { return GetThumbIcon(); }
    double GetScrollStep() const { return GetLineStep(); }
};
