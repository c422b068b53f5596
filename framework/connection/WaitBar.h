#pragma once
// CWaitBar: the wait dialog's animated bar of six bands, one bright band (the
// foreground colour) fading to both sides; each timer tick turns the ring one
// step so that the bright band travels along the bar. The dialog owns the
// pixels: the bar draws at its place in the dialog's client area.

#include "platform/afx/Wnd.h"
#include "platform/gdi/Gdi.h"

constexpr int WAIT_BAR_BANDS = 6;

class CWaitBar : public CWnd {
public:
    CWaitBar();
    ~CWaitBar() override;

    void Start(UINT nPeriod);
    void Stop();
    void SetColors(COLORREF crFore, COLORREF crBack);
    // Into a DC of the dialog; the other form takes the dialog's own DC and shows the result.
    void Draw(HDC hdc);
    void Draw();
    // Where the bar lies in the dialog's client area.
    void SetBarRect(const RECT& rc) { m_rcBar = rc; }

    const COLORREF* GetRing() const { return m_crRing; }
    const int* GetSteps() const { return m_nStep; }
    // One timer tick's turn of the ring.
    void Rotate();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ComputeSteps();
    COLORREF StepToward(COLORREF cr) const;
    void BuildRamp();
    void RebuildBrushes();

    COLORREF m_crRing[WAIT_BAR_BANDS] = {};
    COLORREF m_crFore = 0;
    COLORREF m_crBack = RGB(255, 255, 255);
    HBRUSH m_hBrushes[WAIT_BAR_BANDS] = {};
    BOOL m_bHorizontal = TRUE;
    BOOL m_bForward = TRUE;
    int m_nPeak = 3;
    int m_nStep[3] = {};
    RECT m_rcBar{};
};
