#pragma once
// CSplitterBar: the thin strip between the game area and the side column of the game frame
// scene, with one arrow that collapses the side column or brings it back. The scene places
// and sizes it; the bar keeps only whether the side column is collapsed and tells the scene
// its new side-bar width when the arrow is pressed.

#include "engine/objects/Control.h"

class CanvasObject;

// Events the arrow canvas sends to the bar.
constexpr DWORD EVENT_SPLITTER_ENTER = 80000002;
constexpr DWORD EVENT_SPLITTER_LEAVE = 80000003;
constexpr DWORD EVENT_SPLITTER_PRESS = 80000004;

class CSplitterBar : public Control {
public:
    CSplitterBar() = default;
    ~CSplitterBar() override = default;

    // Names the bar "SplitterBar" and makes its background (the target) and arrow canvases.
    void Create() override;
    // The arrow's hover, leave and press; everything else goes to the base.
    DWORD OnEvent(const ObjectEvent& event) override;

    //---- Own operations, in slot order ----

    // Sizes the background to the bar, puts the arrow on the bar's centre, then Redraw.
    virtual void Layout();
    virtual void Redraw();
    // Stores the flag only: the caller redraws and sets the side-bar width itself.
    virtual void SetCollapsed(BOOL bCollapsed);
    virtual BOOL IsCollapsed();
    virtual BOOL IsExpanded();

    // Collapsed because the window was too small for the side column, not by the player: a
    // window large enough again opens it. SetCollapsed and the arrow make the state the
    // player's again. As SetCollapsed, the flags only.
    void FoldForSize();
    BOOL IsFoldedForSize() const { return m_bFoldedForSize; }

    CanvasObject* GetArrowCanvas() const { return m_pArrow; }

private:
    // The arrow of the current state ("箭头左" while collapsed) in `frame`, over the whole arrow canvas.
    void DrawArrow(int32_t nFrame);
    void OnArrowPressed();

    int32_t m_bCollapsed = 0;
    int32_t m_bFoldedForSize = 0;
    CanvasObject* m_pArrow = nullptr;      // owned by the engine
    CanvasObject* m_pBackground = nullptr; // the target; owned by the engine
};
