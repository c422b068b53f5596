#include "framework/panels/MatchListBlock.h"

#include "engine/objects/CanvasObject.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/KeyColor.h"
#include "engine/objects/ObjectFlags.h"
#include "engine/richtext/RichTextEvents.h"
#include "framework/app/MarkupText.h"
#include "framework/panels/MatchListView.h"
#include "framework/protocol/TextField.h"

namespace {

constexpr LPCSTR ROW_IMAGE = "MatchListBlock";
constexpr COLORREF HIGHLIGHT_TEXT = 0x407382;
constexpr COLORREF ROW_TEXT = 0x415928;
constexpr int32_t STATUS_OUT_BUT_LISTED = -4;

} // namespace

int MatchRowStyle(int i, int nZone, bool bZone)
{
    if (i == 0)
        return MATCH_ROW_STYLE_FIRST;
    return bZone && i < nZone ? 1 + i % 2 : 3 + i % 2;
}

void CMatchListBlock::Build(DWORD dwViewId, int nWidth, int nHeight, const MatchRankEntry& record, int nStyle)
{
    m_pCanvas = CreateCanvas(nWidth, nHeight, KEY_COLOR_MAGENTA);
    if (!m_pCanvas)
        return;
    m_pCanvas->SetColor(0, 1.0);
    SetTarget(m_pCanvas, LINK_PART);
    const auto forward = [&](DWORD dwInput, DWORD dwEvent) {
        m_pCanvas->AddEventBinding(dwInput, ObjectEvent{dwViewId, dwEvent, static_cast<EngineParam>(GetId()), 0});
    };
    forward(EVENT_LBUTTON_DOWN, EVENT_MATCH_ROW_PICK);
    forward(EVENT_RBUTTON_DOWN, EVENT_MATCH_ROW_MENU);
    forward(EVENT_MOUSE_ENTER, EVENT_MATCH_ROW_ENTER);
    forward(EVENT_MOUSE_LEAVE, EVENT_MATCH_ROW_LEAVE);
    m_record = record;
    m_nStyle = nStyle;
    Draw();
}

std::string CMatchListBlock::RankText() const { return std::to_string(m_record.nRankKey); }

std::string CMatchListBlock::ScoreText() const
{
    return m_record.bEliminated && m_record.nStatus != STATUS_OUT_BUT_LISTED ? "出局"
                                                                             : std::to_string(m_record.nPointsA);
}

void CMatchListBlock::Draw()
{
    if (!m_pCanvas)
        return;
    const int nFrame = m_bHighlight ? 0 : m_nStyle == MATCH_ROW_STYLE_FIRST ? 1 : m_nStyle;
    const ImageRef back = GetImageRef(ROW_IMAGE, nFrame);
    m_pCanvas->Clear();
    m_pCanvas->DrawImage(&back, 0, 0, 0, 0, 0.0, 1.0);
    m_pCanvas->SetColor(m_bHighlight ? HIGHLIGHT_TEXT : ROW_TEXT, 1.0);
    m_pCanvas->SetFont(12, m_nStyle == MATCH_ROW_STYLE_FIRST ? 700 : 400, "宋体");
    const int w = m_pCanvas->GetCanvasWidth();
    const int y = m_pCanvas->GetCanvasHeight() / 2;
    m_pCanvas->DrawTextCentered(w / 8, y, RankText().c_str());
    m_pCanvas->DrawTextCentered(w / 2, y, CanvasText(FieldText(m_record.szUserName)).c_str());
    m_pCanvas->DrawTextCentered(7 * w / 8, y, ScoreText().c_str());
    m_pCanvas->Refresh();
}

void CMatchListBlock::SetHighlight(BOOL bOn)
{
    m_bHighlight = bOn;
    Draw();
}

std::string CMatchListBlock::GetPlayerName() { return FieldText(m_record.szUserName); }

int CMatchListBlock::GetUserID() { return m_record.nUserID; }

DWORD CMatchListBlock::OnEvent(const ObjectEvent& event)
{
    if (event.dwEventId != EVENT_FIT_TO_VIEW || !m_pCanvas)
        return InlineObject::OnEvent(event);
    const int nWidth = static_cast<int>(event.param1);
    if (nWidth <= 0)
        return 1;
    m_pCanvas->ResizeBuffer(nWidth, m_pCanvas->GetCanvasHeight());
    m_pCanvas->SetSize(nWidth, m_pCanvas->GetHeight());
    SetSize(nWidth, GetHeight());
    Draw();
    return 1;
}
