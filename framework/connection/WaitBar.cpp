#include "framework/connection/WaitBar.h"

#include <algorithm>

namespace {

constexpr UINT_PTR WAIT_BAR_TIMER = 1;

int Channel(COLORREF cr, int c) { return static_cast<int>((cr >> (8 * c)) & 0xFF); }

} // namespace

CWaitBar::CWaitBar() = default;

CWaitBar::~CWaitBar()
{
    for (HBRUSH& brush : m_hBrushes) {
        if (brush != nullptr)
            DeleteObject(brush);
    }
}

void CWaitBar::Start(UINT nPeriod)
{
    KillTimer(WAIT_BAR_TIMER);
    SetTimer(WAIT_BAR_TIMER, nPeriod);
}

void CWaitBar::Stop() { KillTimer(WAIT_BAR_TIMER); }

void CWaitBar::SetColors(COLORREF crFore, COLORREF crBack)
{
    m_crFore = crFore;
    m_crBack = crBack;
    BuildRamp();
    RebuildBrushes();
}

void CWaitBar::ComputeSteps()
{
    for (int c = 0; c < 3; ++c)
        m_nStep[c] = (Channel(m_crFore, c) - Channel(m_crBack, c)) / m_nPeak;
}

COLORREF CWaitBar::StepToward(COLORREF cr) const
{
    int v[3];
    for (int c = 0; c < 3; ++c) {
        const int back = Channel(m_crBack, c);
        v[c] = Channel(cr, c) - m_nStep[c];
        // A step past the background stops at it.
        if ((m_nStep[c] >= 0 && v[c] < back) || (m_nStep[c] < 0 && v[c] > back))
            v[c] = back;
    }
    return RGB(v[0], v[1], v[2]);
}

void CWaitBar::BuildRamp()
{
    m_crRing[m_nPeak] = m_crFore;
    ComputeSteps();
    for (int i = m_nPeak - 1; i >= 0; --i)
        m_crRing[i] = StepToward(m_crRing[i + 1]);
    for (int i = m_nPeak + 1; i < WAIT_BAR_BANDS; ++i)
        m_crRing[i] = StepToward(m_crRing[i - 1]);
}

void CWaitBar::RebuildBrushes()
{
    for (int i = 0; i < WAIT_BAR_BANDS; ++i) {
        if (m_hBrushes[i] != nullptr)
            DeleteObject(m_hBrushes[i]);
        m_hBrushes[i] = CreateSolidBrush(m_crRing[i]);
    }
}

void CWaitBar::Rotate()
{
    if (m_bForward)
        std::rotate(m_crRing, m_crRing + WAIT_BAR_BANDS - 1, m_crRing + WAIT_BAR_BANDS);
    else
        std::rotate(m_crRing, m_crRing + 1, m_crRing + WAIT_BAR_BANDS);
}

void CWaitBar::Draw(HDC hdc)
{
    HBRUSH hBack = CreateSolidBrush(m_crBack);
    FillRect(hdc, &m_rcBar, hBack);
    DeleteObject(hBack);
    const LONG extent = m_bHorizontal ? m_rcBar.right - m_rcBar.left : m_rcBar.bottom - m_rcBar.top;
    const LONG w = extent / WAIT_BAR_BANDS;
    for (int i = 0; i < WAIT_BAR_BANDS; ++i) {
        RECT band = m_rcBar;
        const LONG from = i * w;
        const LONG to = i == WAIT_BAR_BANDS - 1 ? extent : (i + 1) * w;
        if (m_bHorizontal) {
            band.left = m_rcBar.left + from;
            band.right = m_rcBar.left + to;
        } else {
            band.top = m_rcBar.top + from;
            band.bottom = m_rcBar.top + to;
        }
        if (m_hBrushes[i] != nullptr)
            FillRect(hdc, &band, m_hBrushes[i]);
    }
}

void CWaitBar::Draw()
{
    HWND hDialog = GetParent(m_hWnd);
    if (HDC hdc = GetDC(hDialog)) {
        Draw(hdc);
        ReleaseDC(hDialog, hdc);
    }
}

LRESULT CWaitBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && wParam == WAIT_BAR_TIMER) {
        Rotate();
        RebuildBrushes();
        Draw();
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
