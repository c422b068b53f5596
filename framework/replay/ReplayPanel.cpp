#include "framework/replay/ReplayPanel.h"

#include <cstring>

#include "engine/objects/Button.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/KeyColor.h"
#include "engine/objects/ObjectFlags.h"
#include "engine/objects/ProgressBar.h"
#include "engine/util/FormatDuration.h"
#include "framework/replay/ReplayChooserWnd.h"

namespace {

constexpr double PART_DEPTH = 0.01;
constexpr double TIP_DEPTH = 0.1;
constexpr double EDGE_GAP = 30;
constexpr double BUTTON_GAP = 15;
constexpr double BAR_GAP = 10;
constexpr int TIP_HEIGHT = 18;

const char* const FONT_FACE = "宋体";

} // namespace

CReplayPanel::CReplayPanel() = default;

CReplayPanel::~CReplayPanel() { m_Image.Clear(); }

CanvasObject* CReplayPanel::GetBoard() { return dynamic_cast<CanvasObject*>(GetTarget()); }

Button* CReplayPanel::MakeButton(LPCSTR lpszImage, DWORD dwEventId, double dCentreX)
{
    CanvasObject* pBoard = GetBoard();
    auto* pButton = new Button;
    AddToScene(pButton);
    const ImageRef image = GetImageRef(lpszImage, 0);
    const ObjectEvent click{GetId(), dwEventId, 0, 0};
    pButton->Create(&image, &click, BUTTON_ENTER_KEY, 0);
    pButton->SetDepth(pBoard->GetDepth() + PART_DEPTH);
    pButton->MoveTo(dCentreX, pBoard->GetY());
    pButton->Refresh();
    pButton->AddEventBinding(EVENT_HOVER, ObjectEvent{GetId(), EVENT_REPLAY_HOVER, pButton->GetId(), 0});
    pButton->AddEventBinding(EVENT_HOVER_END, ObjectEvent{GetId(), EVENT_REPLAY_HOVER_END, pButton->GetId(), 0});
    // A press ends the hover without its end event: the pointer leaving the button after a
    // click ends it too.
    pButton->AddEventBinding(EVENT_MOUSE_LEAVE, ObjectEvent{GetId(), EVENT_REPLAY_HOVER_END, pButton->GetId(), 0});
    pBoard->AddChild(pButton, LINK_PART);
    return pButton;
}

void CReplayPanel::Create()
{
    const ImageRef board = GetImageRef("Rep_bitBoard", 0);
    CanvasObject* pBoard = CreateCanvas(board.width, board.height, KEY_COLOR_MAGENTA);
    if (!pBoard)
        return;
    SetTarget(pBoard, LINK_PART);
    pBoard->SetDraggable(TRUE);
    pBoard->AddFlags(OBJECT_FLAG_PIXEL_HIT);

    m_pBtnPlay = MakeButton("Rep_btnPlay", EVENT_REPLAY_PLAY, pBoard->GetLeft() + EDGE_GAP);
    m_pBtnReset = MakeButton("Rep_btnReset", EVENT_REPLAY_RESET, m_pBtnPlay->GetRight() + BUTTON_GAP);
    m_pBtnPreStep = MakeButton("Rep_btnPreStep", EVENT_REPLAY_STEP_BACK, m_pBtnReset->GetRight() + BUTTON_GAP);
    m_pBtnNextStep = MakeButton("Rep_btnNextStep", EVENT_REPLAY_STEP_FORWARD, m_pBtnPreStep->GetRight() + BUTTON_GAP);

    m_pProgress = new ProgressBar;
    AddToScene(m_pProgress);
    const ImageRef back = GetImageRef("Rep_Rrogressbar", 0);
    const ImageRef bar = GetImageRef("Rep_Rrogressbar", 1);
    m_pProgress->Create(back, bar, 0.0);
    // The thumb, a square from the start of the filled bar, is what the user drags; the bar
    // reports to the panel.
    ImageRef thumb = bar;
    thumb.width = bar.height < bar.width ? bar.height : bar.width;
    m_pProgress->SetThumb(thumb, GetId());
    m_pProgress->MoveTo(m_pBtnNextStep->GetRight() + BAR_GAP + back.width / 2.0, pBoard->GetY());
    m_pProgress->SetDepth(pBoard->GetDepth() + PART_DEPTH);
    pBoard->AddChild(m_pProgress, LINK_PART);

    m_pBtnOpen = MakeButton("Rep_btnOpenFile", EVENT_REPLAY_OPEN, pBoard->GetRight() - EDGE_GAP);
    UpdateButtons();
    Draw();
}

void CReplayPanel::Draw()
{
    CanvasObject* pBoard = GetBoard();
    if (!pBoard)
        return;
    pBoard->Clear();
    const ImageRef board = GetImageRef("Rep_bitBoard", 0);
    pBoard->DrawImage(&board, 0, 0, 0, 0, 0.0, 1.0);
    m_strTimeText.clear();
    if (m_Image.GetLength() > 0 && m_pProgress) {
        const int nTotal = GetRecordedTime();
        const auto nShown = static_cast<DWORD>(m_pProgress->GetValue() * nTotal);
        m_strTimeText = FormatDuration(nShown) + "/" + FormatDuration(static_cast<DWORD>(nTotal));
        pBoard->SetFont(10, 400, FONT_FACE);
        pBoard->SetColor(0xFFFFFF, 1.0);
        const auto nLeft = static_cast<int32_t>(m_pProgress->GetRight() - pBoard->GetLeft() -
                                                5.0 * static_cast<double>(m_strTimeText.size()));
        const auto nTop = static_cast<int32_t>(m_pProgress->GetBottom() - pBoard->GetTop());
        pBoard->DrawText(nLeft, nTop, m_strTimeText.c_str());
    }
    pBoard->Refresh();
}

void CReplayPanel::ShowTip(DWORD dwButtonId)
{
    const struct {
        Button* pButton;
        const char* pszText;
    } tips[] = {
        {m_pBtnPlay, "播放"},       {m_pBtnReset, "停止"},    {m_pBtnPreStep, "上一步"},
        {m_pBtnNextStep, "下一步"}, {m_pBtnOpen, "选择录像"},
    };
    const char* pszText = nullptr;
    for (const auto& tip : tips)
        if (tip.pButton && tip.pButton->GetId() == dwButtonId)
            pszText = tip.pszText;
    CanvasObject* pBoard = GetBoard();
    if (!pszText || !pBoard)
        return;
    if (!m_pTip) {
        m_pTip = CreateCanvas(10, 10, 0xFFFFFF);
        if (!m_pTip)
            return;
        m_pTip->SetDepth(pBoard->GetDepth() + TIP_DEPTH);
        // On the board's layer: the game view brings the panel to the top one, and a depth
        // counts only within a layer.
        if (pBoard->GetLayer() == LAYER_TOP)
            m_pTip->BringToTop();
        else
            m_pTip->SetLayer(pBoard->GetLayer());
        m_pTip->SetFont(12, 400, FONT_FACE);
    }
    GameObject* pButton = FindObject(dwButtonId);
    if (!pButton)
        return;
    const int nWidth = 6 * static_cast<int>(std::strlen(pszText)) + 6;
    m_pTip->ResizeBuffer(nWidth, TIP_HEIGHT);
    m_pTip->Resize(nWidth, TIP_HEIGHT);
    m_pTip->Clear();
    m_pTip->DrawText(3, 3, pszText);
    m_pTip->Show();
    m_pTip->MoveTo(pButton->GetRight(), pBoard->GetTop() - TIP_HEIGHT / 2.0 + 10);
    m_pTip->DrawBorder(0, 1);
    m_pTip->Refresh();
}

void CReplayPanel::SetStepCap(DWORD dwMs) { m_dwStepCap = dwMs; }

BYTE* CReplayPanel::GetHeader() { return m_Image.GetData(); }

int CReplayPanel::GetPlayedTime() { return m_nPlayedTime; }

BOOL CReplayPanel::IsRecording() { return m_bRecording; }

void CReplayPanel::SetStepBackEnabled(BOOL bEnabled)
{
    m_bStepBackLock = !bEnabled;
    if (m_pBtnPreStep) {
        m_pBtnPreStep->Enable(bEnabled);
        m_pBtnPreStep->Refresh();
    }
}

void CReplayPanel::SeekToTime(int) {}

int CReplayPanel::PlayNextEvent() { return 0; }

void CReplayPanel::UpdateButtons() {}

int CReplayPanel::GetRecordedTime() { return 0; }

void CReplayPanel::ShowProgress(int nTime, int nTotal)
{
    if (nTotal != 0 && m_pProgress)
        m_pProgress->SetValue(static_cast<double>(nTime) / nTotal);
}

DWORD CReplayPanel::OnEvent(const ObjectEvent& event)
{
    switch (event.dwEventId) {
    case EVENT_REPLAY_PLAY:
        TogglePlay();
        break;
    case EVENT_REPLAY_STEP:
        m_pendingStep = 0;
        Step();
        break;
    case EVENT_REPLAY_RESET:
        Reset();
        break;
    case EVENT_REPLAY_STEP_BACK:
        OnStepBackButton();
        break;
    case EVENT_REPLAY_STEP_FORWARD:
        OnStepForwardButton();
        break;
    case EVENT_REPLAY_OPEN:
        OpenFile();
        break;
    case EVENT_REPLAY_HOVER:
        ShowTip(static_cast<DWORD>(event.param1));
        return 1;
    case EVENT_REPLAY_HOVER_END:
        if (m_pTip) {
            m_pTip->Hide();
            m_pTip->Refresh();
        }
        return 1;
    case EVENT_SCROLL_FIRST:
        break;
    default:
        return GameObject::OnEvent(event);
    }
    Draw();
    return 1;
}
