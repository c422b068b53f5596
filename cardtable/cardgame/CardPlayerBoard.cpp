#include "cardtable/cardgame/CardPlayerBoard.h"

#include "engine/objects/CanvasObject.h"
#include "engine/objects/NumberText.h"
#include "engine/objects/PictureObject.h"

namespace {

constexpr double DEPTH_TIP = 10000.0;

} // namespace

DWORD CCardPlayerBoard::OnEvent(const ObjectEvent& event)
{
    if (event.dwEventId == EVENT_BOARD_HOVER || event.dwEventId == EVENT_BOARD_LEAVE) {
        m_bHover = event.dwEventId == EVENT_BOARD_HOVER;
        DrawNameBoard();
    }
    return Control::OnEvent(event);
}

void CCardPlayerBoard::SetActive(BOOL bActive)
{
    m_bActive = bActive;
    DrawNameBoard();
}

void CCardPlayerBoard::ShowReady() { ShowTip("animation_Ready"); }

void CCardPlayerBoard::HideReady() { HideTip(); }

void CCardPlayerBoard::ShowTip(const char* pszImage)
{
    const ImageRef image = GetImageRef(pszImage, 0);
    if (!m_pTip) {
        m_pTip = CreatePicture(image);
        m_pTip->BringToTop();
        m_pTip->SetDepth(DEPTH_TIP);
    } else {
        m_pTip->SetImage(&image, TRUE);
    }
    PlaceTip();
    m_pTip->Show();
    m_pTip->Refresh();
}

void CCardPlayerBoard::HideTip()
{
    if (!m_pTip)
        return;
    m_pTip->Hide();
    m_pTip->Refresh();
}

void CCardPlayerBoard::SetMatchScore(int, int) { DrawNameBoard(); }

BOOL CCardPlayerBoard::IsOffline() { return m_bOffline; }

void CCardPlayerBoard::HideStatus()
{
    if (!m_pStatus)
        return;
    m_pStatus->Hide();
    m_pStatus->Refresh();
}

void CCardPlayerBoard::SetSeat(int nSeat) { m_nSeat = nSeat; }

void CCardPlayerBoard::Redraw(BOOL bName, BOOL bFigure)
{
    if (bName)
        DrawNameBoard();
    // A changed character shows its new figure while no game runs.
    if (bFigure)
        ShowCharacter();
}

int CCardPlayerBoard::GetBoardWidth() { return m_pCardCount ? static_cast<int>(m_pCardCount->GetWidth()) : 0; }

int CCardPlayerBoard::GetBoardHeight() { return m_pCardCount ? static_cast<int>(m_pCardCount->GetHeight()) : 0; }
