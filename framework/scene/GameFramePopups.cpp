// The scene's boxes and pop-ups: message, exit and link boxes in the middle of the view,
// the notice board, another player's leave request sliding in at the bottom right, and the
// trustee-play animation. Each box takes the next value of the board depth counter, so the
// newest lies above the older ones.

#include <cstring>
#include <string>

#include "engine/objects/Button.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/KeyColor.h"
#include "engine/objects/PictureObject.h"
#include "framework/app/GameApp.h"
#include "framework/app/MarkupText.h"
#include "framework/panels/RequestBoxes.h"
#include "framework/panels/SystemInfoBox.h"
#include "framework/protocol/BodyRead.h"
#include "framework/protocol/CoreProperties.h"
#include "framework/protocol/RequestBodies.h"
#include "framework/protocol/TextField.h"
#include "framework/scene/GameFrame.h"
#include "framework/scene/SceneEvents.h"
#include "net/hall/PlayerAlerts.h"

namespace {

constexpr double BOX_DEPTH_BASE = 90000.0;
constexpr int MESSAGE_BOX_DEPTH_STEP = 2;
constexpr int POPUP_DEPTH_STEP = 10;
constexpr int POPUP_EDGE = 4;
constexpr double POPUP_SPEED = 15.0;
constexpr int LEAVE_BOX_SECONDS = 30;
constexpr int LEAVE_FACE_KIND = 1;
constexpr int NOTICE_MARGIN = 20;
constexpr int NOTICE_TEXT_TOP = 50;
constexpr int NOTICE_OK_LEFT = 135;
constexpr int NOTICE_OK_TOP = 163;
constexpr double AUTO_PLAY_DEPTH = 52000.0;

} // namespace

int32_t CGameFrame::NextBoardCount()
{
    const int32_t n = GetIntProperty(PROPERTY_BOARD_COUNT) + 1;
    SetIntProperty(PROPERTY_BOARD_COUNT, n);
    return n;
}

void CGameFrame::SetBoxDepth(GameObject* pBox, double dDepth)
{
    // A box's depth is its frame canvas's, which lies above the box object itself.
    pBox->AddDepth(dDepth - pBox->GetDepth());
}

void CGameFrame::ShowMessageBox(LPCSTR lpszText, const ObjectEvent* pFirst, const ObjectEvent* pSecond, int nSeconds,
                                DWORD dwStyle, LPCSTR lpszFace)
{
    OpenMessageBox(lpszText, pFirst, pSecond, nSeconds, dwStyle, lpszFace, nullptr, nullptr, nullptr, 0);
}

void CGameFrame::ShowExitMessageBox(LPCSTR lpszText, int nSeconds, DWORD dwStyle, LPCSTR lpszFace)
{
    // Either answer leaves: through the server, or by closing the window.
    const ObjectEvent quit{GetId(), EVENT_SCENE_QUIT, 0, 0};
    const ObjectEvent close{GetId(), EVENT_SCENE_CLOSE, 0, 0};
    OpenMessageBox(lpszText, &quit, &close, nSeconds, dwStyle, lpszFace, nullptr, nullptr, nullptr, 0);
}

void CGameFrame::ShowLinkBox(LPCSTR lpszText, LPCSTR lpszLink, int nLinkMode, int nSeconds, DWORD dwStyle,
                             LPCSTR lpszFace, LPCSTR lpszFirstButton, LPCSTR lpszSecondButton)
{
    const ObjectEvent quit{GetId(), EVENT_SCENE_QUIT, 0, 0};
    const ObjectEvent close{GetId(), EVENT_SCENE_CLOSE, 0, 0};
    OpenMessageBox(lpszText, &quit, &close, nSeconds, dwStyle, lpszFace, lpszFirstButton, lpszSecondButton,
                   lpszLink ? lpszLink : "", nLinkMode);
}

void CGameFrame::OpenMessageBox(LPCSTR lpszText, const ObjectEvent* pFirst, const ObjectEvent* pSecond, int nSeconds,
                                DWORD dwStyle, LPCSTR lpszFace, LPCSTR lpszFirstButton, LPCSTR lpszSecondButton,
                                LPCSTR lpszLink, int nLinkMode)
{
    const int32_t n = NextBoardCount();
    auto* pBox = new CSystemInfoBox;
    AddToScene(pBox);
    // Many texts are the server's: they show as they are, never as markup.
    const std::string strText = CanvasText(lpszText ? lpszText : "");
    pBox->Create(strText.c_str(), pFirst, pSecond, nSeconds, dwStyle, lpszFace, lpszFirstButton, lpszSecondButton);
    // The first button opens the link too, through OpenWebPage and its signing rule.
    if (lpszLink)
        pBox->SetLink(lpszLink, nLinkMode);
    pBox->Show();
    pBox->SetDraggable(TRUE);
    RECT view{};
    GetViewRect(&view);
    pBox->MoveTo((view.right - view.left) / 2, (view.bottom - view.top) / 2);
    SetBoxDepth(pBox, BOX_DEPTH_BASE + MESSAGE_BOX_DEPTH_STEP * n);
    pBox->Refresh();
    PlaySound("Snd_msg", 1, nullptr);
}

void CGameFrame::ShowNoticeBoard(LPCSTR lpszText, COLORREF crText, int nFontHeight)
{
    const ImageRef board = GetImageRef("bit_systemboard", 0);
    if (!board.record)
        return;
    if (!m_pNoticeBoard) {
        m_pNoticeBoard = CreateCanvas(board.width, board.height, KEY_COLOR_MAGENTA);
        if (!m_pNoticeBoard)
            return;
        m_pNoticeBoard->BringToTop();
        m_pNoticeBoard->SetDraggable(TRUE);
        m_pNoticeBoard->SetMargins(NOTICE_MARGIN, NOTICE_MARGIN);
        const ObjectEvent hide{m_pNoticeBoard->GetId(), EVENT_HIDE, 0, 0};
        AddBoardButton(m_pNoticeBoard, "btn_gameset_ok", hide, NOTICE_OK_LEFT, NOTICE_OK_TOP, BUTTON_ENTER_KEY);
    }
    m_pNoticeBoard->SetFont(nFontHeight, 400, "宋体");
    m_pNoticeBoard->SetColor(crText, 1.0);
    m_pNoticeBoard->SetSpacing(0, nFontHeight / 4);
    m_pNoticeBoard->Clear();
    m_pNoticeBoard->DrawImage(&board, 0, 0, board.width, board.height, 0.0, 1.0);
    m_pNoticeBoard->DrawCenteredLines(CanvasText(lpszText ? lpszText : "").c_str(), NOTICE_TEXT_TOP);
    RECT rcMain{};
    GetMainGameRect(&rcMain);
    m_pNoticeBoard->MoveTo(rcMain.left + (rcMain.right - rcMain.left) / 2,
                           rcMain.top + (rcMain.bottom - rcMain.top) / 3);
    m_pNoticeBoard->Show();
    m_pNoticeBoard->Refresh();
    PlaySound("snd_dang", 1, nullptr);
}

void CGameFrame::ShowLeaveRequest(const BYTE* pBody, int nLen)
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp || !pBody || nLen < static_cast<int>(sizeof(int32_t)))
        return;
    // The bytes past a short body read as zeros; the reason ends with its field at the latest.
    const LeaveReasonBody request = BodyRecord<LeaveReasonBody>(pBody, nLen);
    const PlayerRecord* pRecord = pApp->FindUser(request.head.nUserId);
    if (!pRecord)
        return;
    const int32_t nUserID = request.head.nUserId;
    const std::string strFace = LoadCharacterImage(pRecord->nCharacterID, LEAVE_FACE_KIND);
    const ObjectEvent agree{GetId(), EVENT_LEAVE_ANSWER, static_cast<EngineParam>(nUserID), 1};
    const ObjectEvent refuse{GetId(), EVENT_LEAVE_ANSWER, static_cast<EngineParam>(nUserID), 0};
    auto* pBox = new CLeaveRequestBox;
    AddToScene(pBox);
    pBox->Show(FieldText(pRecord->szUserName).c_str(), FieldText(request.szReason).c_str(), strFace.c_str(), &agree,
               &refuse, LEAVE_BOX_SECONDS);
    pBox->SetDraggable(TRUE);
    SetBoxDepth(pBox, BOX_DEPTH_BASE);
    pBox->Refresh();
    PlaySound("SndHi", 1, nullptr);
    PopupBoard(pBox);
}

void CGameFrame::PopupBoard(GameObject* pBox)
{
    if (!pBox)
        return;
    const int32_t n = NextBoardCount();
    SetBoxDepth(pBox, BOX_DEPTH_BASE + POPUP_DEPTH_STEP * n);
    RECT view{};
    GetViewRect(&view);
    const double dWidth = view.right - view.left;
    const double dHeight = view.bottom - view.top;
    const double dX = dWidth - pBox->GetWidth() / 2 - POPUP_EDGE;
    pBox->MoveTo(dX, dHeight + pBox->GetHeight() / 2);
    pBox->Show();
    pBox->Refresh();
    SlideTo(pBox, static_cast<int32_t>(dX), static_cast<int32_t>(dHeight - pBox->GetHeight() / 2 - POPUP_EDGE),
            POPUP_SPEED, 0.0, POPUP_SPEED, nullptr);
    FlashMainWindow();
}

void CGameFrame::ShowAutoPlay(BOOL bOn)
{
    if (!m_pAutoPlayAnimation) {
        m_pAutoPlayAnimation = CreatePicture(GetImageRef("animation_autoplaying", 0));
        if (!m_pAutoPlayAnimation)
            return;
        m_pAutoPlayAnimation->SetDepth(AUTO_PLAY_DEPTH);
        RECT rcMain{};
        GetMainGameRect(&rcMain);
        m_pAutoPlayAnimation->MoveTo(rcMain.left + (rcMain.right - rcMain.left) / 2,
                                     rcMain.top + (rcMain.bottom - rcMain.top) / 2);
        m_pAutoPlayAnimation->Refresh();
    }
    if (bOn) {
        AnimateFrames(m_pAutoPlayAnimation, 0, -1, 0, 0, nullptr);
        m_pAutoPlayAnimation->Show();
    } else {
        StopObjectActions(m_pAutoPlayAnimation->GetId());
        m_pAutoPlayAnimation->Hide();
    }
    m_pAutoPlayAnimation->Refresh();
}
