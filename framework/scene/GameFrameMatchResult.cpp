// The match result board: the player's picture, the place and the prizes over a shade that
// keeps clicks from the game, with the close button and the award or exchange link.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/objects/Button.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/KeyColor.h"
#include "engine/objects/NumberText.h"
#include "engine/objects/ObjectFlags.h"
#include "engine/richtext/RichTextBox.h"
#include "framework/app/GameApp.h"
#include "framework/app/MarkupText.h"
#include "framework/protocol/BodyRead.h"
#include "framework/protocol/MatchRecords.h"
#include "framework/protocol/TextField.h"
#include "framework/scene/GameFrame.h"
#include "framework/scene/SceneEvents.h"

namespace {

constexpr int PRIZE_TEXT_WIDTH = 220;
constexpr int PRIZE_TEXT_HEIGHT = 100;
constexpr DWORD PRIZE_TEXT_STYLE = 1033;
constexpr int PRIZE_TEXT_OFFSET = 140;
constexpr int PRIZE_MAX_FONT_SIZE = 30;
constexpr int PRIZE_FONT_SIZE = 12;
constexpr COLORREF PRIZE_TEXT_COLOR = 0xffffff;
constexpr COLORREF AWARD_NAME_COLOR = 65535;
constexpr COLORREF RANK_POINTS_COLOR = 0xffff00;
constexpr int FACE_SIZE = 48;
constexpr int FACE_KIND_48 = 2;
constexpr int FACE_AT = 15;
constexpr double PLACE_X = 170.0;
constexpr double PLACE_Y = 30.0;
constexpr double RESULT_BOARD_DEPTH = 60000.0;
constexpr double RESULT_SHADE_DEPTH = 50000.0;
constexpr double RESULT_SHADE_ALPHA = 0.7;
constexpr int CLOSE_BUTTON_INSET = 20;
constexpr int LINK_BUTTON_INSET = 10;
constexpr int PLACE_GAP = 6;
constexpr LPCSTR PLACE_FACE = "宋体";
constexpr COLORREF PLACE_COLOR = 0x4ad2ff;
constexpr int PLACE_MIN_FONT = 12;

// The place line lies between the face picture and the board's right edge, where the layout
// puts it when it fits there, else moved inside. A place too long for the glyphs in that room
// (only a number no match reaches) is written in the biggest font that holds it on one line.
void DrawPlace(NumberText* pGlyphs, CanvasObject* pBoard, const char* lpszPlace)
{
    const int nRoomLeft = FACE_AT + FACE_SIZE + PLACE_GAP;
    const int nRoomRight = pBoard->GetCanvasWidth() - FACE_AT;
    const int nWidth = pGlyphs->MeasureText(lpszPlace);
    if (nWidth <= nRoomRight - nRoomLeft) {
        const double left = std::clamp(pGlyphs->StringStart(PLACE_X, lpszPlace, DRAW_STRING_QUARTER), double(nRoomLeft),
                                       double(nRoomRight - nWidth));
        pGlyphs->DrawString(pBoard, left, PLACE_Y, lpszPlace, DRAW_STRING_AT_LEFT);
        return;
    }
    const int nHeight = pGlyphs->GetCanvas() ? pGlyphs->GetCanvas()->GetCanvasHeight() : 0;
    int nFont = std::max(nHeight, PLACE_MIN_FONT);
    for (;; --nFont) {
        pBoard->SetFont(nFont, 700, PLACE_FACE);
        if (nFont == PLACE_MIN_FONT || pBoard->MeasureTextHeight(lpszPlace, nRoomRight - nRoomLeft) <=
                                           pBoard->MeasureTextHeight("0", nRoomRight - nRoomLeft))
            break;
    }
    pBoard->SetColor(PLACE_COLOR, 1.0);
    pBoard->DrawTextCentered((nRoomLeft + nRoomRight) / 2, int(PLACE_Y) + nHeight / 2, lpszPlace);
}

MatchResultRecord ResultOf(const BYTE* pRecord, int nLen)
{
    return pRecord ? BodyRecord<MatchResultRecord>(pRecord, nLen) : MatchResultRecord{};
}

} // namespace

std::string MatchPrizeText(const BYTE* pRecord, int nLen)
{
    const MatchResultRecord result = ResultOf(pRecord, nLen);
    std::string text = "\r\n";
    char szLine[256];
    if (result.nAwardID > 0) {
        // The award name ends with its field, whatever the server left after it.
        std::snprintf(szLine, sizeof szLine, "  <c=%u>%s\r\n", AWARD_NAME_COLOR,
                      EscapeMarkup(FieldText(result.szAwardName)).c_str());
        text += szLine;
    }
    if (result.nSilver != 0) {
        std::snprintf(szLine, sizeof szLine, "  银两   +%d\r\n", result.nSilver);
        text += szLine;
    }
    if (result.nTickets != 0) {
        std::snprintf(szLine, sizeof szLine, "  奖券   +%d\r\n", result.nTickets);
        text += szLine;
    }
    text += "\r\n";
    if (result.nRankPoints > 0) {
        std::snprintf(szLine, sizeof szLine, "  <c=%u>段位分   +%d", RANK_POINTS_COLOR, result.nRankPoints);
        text += szLine;
    }
    return text;
}

void CGameFrame::BuildMatchResultBoard()
{
    const ImageRef back = GetImageRef("MatchResultDlg", 0);
    m_pMatchResultBoard = CreateCanvas(back.record ? back.width : 1, back.record ? back.height : 1, KEY_COLOR_MAGENTA);
    if (!m_pMatchResultBoard)
        return;
    m_pMatchResultBoard->BringToTop();
    m_pMatchResultBoard->SetDraggable(TRUE);
    m_pMatchRankText = new NumberText;
    AddToScene(m_pMatchRankText);
    m_pMatchRankText->CreateDigits("digit_MatchRank", 2);
    const ImageRef di = GetImageRef("char_第", 0);
    const ImageRef ming = GetImageRef("char_名", 0);
    m_pMatchRankText->SetGlyph("第", &di);
    m_pMatchRankText->SetGlyph("名", &ming);
    m_pMatchResultText = new RichTextBox;
    AddToScene(m_pMatchResultText);
    m_pMatchResultText->Create(PRIZE_TEXT_WIDTH, PRIZE_TEXT_HEIGHT, PRIZE_TEXT_STYLE, 512);
    m_pMatchResultText->SetBackColor(KEY_COLOR_MAGENTA);
    m_pMatchResultText->SetMaxFontSize(PRIZE_MAX_FONT_SIZE);
    m_pMatchResultText->SetFontSize(PRIZE_FONT_SIZE);
    m_pMatchResultText->SetTextColor(PRIZE_TEXT_COLOR);
    m_pMatchResultText->MoveTo(m_pMatchResultBoard->GetLeft() + PRIZE_TEXT_OFFSET,
                               m_pMatchResultBoard->GetTop() + PRIZE_TEXT_OFFSET);
    m_pMatchResultText->SetDepth(m_pMatchResultBoard->GetDepth() + 0.01);
    m_pMatchResultBoard->AddChild(m_pMatchResultText, LINK_PART);
}

void CGameFrame::ShowMatchResultButtons(BOOL bAward)
{
    auto place = [this](Button*& pButton, LPCSTR lpszImage, DWORD dwEvent) {
        if (!pButton) {
            pButton = new Button;
            AddToScene(pButton);
            const ImageRef image = GetImageRef(lpszImage, 0);
            const ObjectEvent click{GetId(), dwEvent, 0, 0};
            pButton->Create(&image, &click, 0, OBJECT_FLAG_PIXEL_HIT);
            pButton->SetDepth(m_pMatchResultBoard->GetDepth() + 0.02);
            m_pMatchResultBoard->AddChild(pButton, LINK_PART);
        }
        pButton->Show();
        pButton->Refresh();
    };
    place(m_pBtnResultClose, "btn_redcrossEx", EVENT_SCENE_CLOSE);
    m_pBtnResultClose->MoveTo(m_pMatchResultBoard->GetRight() - CLOSE_BUTTON_INSET,
                              m_pMatchResultBoard->GetTop() + CLOSE_BUTTON_INSET);
    m_pBtnResultClose->Refresh();
    Button*& pShown = bAward ? m_pBtnAward : m_pBtnExchange;
    Button* pOther = bAward ? m_pBtnExchange : m_pBtnAward;
    place(pShown, bAward ? "btn_Award" : "btn_ExChange", bAward ? EVENT_CLAIM_AWARD : EVENT_AWARD_EXCHANGE);
    pShown->MoveTo(m_pMatchResultBoard->GetX(),
                   m_pMatchResultBoard->GetBottom() - pShown->GetHeight() / 2 - LINK_BUTTON_INSET);
    pShown->Refresh();
    if (pOther) {
        pOther->Hide();
        pOther->Refresh();
    }
}

void CGameFrame::ShowMatchResult(const BYTE* pRecord, int nLen)
{
    if (!pRecord || nLen <= 0)
        return;
    std::memset(m_MatchResult, 0, sizeof m_MatchResult);
    std::memcpy(m_MatchResult, pRecord, std::min<size_t>(sizeof m_MatchResult, static_cast<size_t>(nLen)));
    HideMatchStatus();
    if (m_pMainGame)
        m_pMainGame->OnEvent(ObjectEvent{0, EVENT_MATCH_RESULT_COMING, 0, 0});
    if (m_pMatchResultBoard && m_pMatchResultBoard->IsShown())
        return;
    const MatchResultRecord result = ResultOf(pRecord, nLen);
    CGameApp* pApp = CGameApp::Current();
    if (pApp) {
        // The own entry, found by the user id: without one the ranking stays as it is.
        const int n = std::clamp(pApp->GetMatchRankHead().nEntryCount, 0, MATCH_RANK_MAX);
        MatchRankEntry* pEntries = pApp->GetMatchRankEntries();
        MatchRankEntry* pOwn = std::find_if(
            pEntries, pEntries + n, [&](const MatchRankEntry& entry) { return entry.nUserID == pApp->GetUserID(); });
        if (pOwn != pEntries + n) {
            pOwn->nStatus = result.nMatchState;
            pOwn->nRankKey = result.nPlace;
        }
        if (SeatRecord* pSeat = pApp->FindSeatInfo(result.nUserID)) {
            pSeat->nBadge = result.nSeatBadge;
            pSeat->nRankPoints = result.nSeatRankPoints;
            pSeat->nWord264 = result.nSeatWord264;
        }
    }
    if (!m_pMatchResultBoard)
        BuildMatchResultBoard();
    if (!m_pMatchResultBoard)
        return;
    const ImageRef back = GetImageRef("MatchResultDlg", 0);
    m_pMatchResultBoard->Clear();
    m_pMatchResultBoard->DrawImage(&back, 0, 0, 0, 0, 0.0, 1.0);
    const PlayerRecord* pOwn = pApp ? pApp->GetPlayer(pApp->GetChairNO()) : nullptr;
    ImageRef face = GetImageRef(LoadCharacterImage(pOwn ? pOwn->nCharacterID : 0, FACE_KIND_48).c_str(), 0);
    if (face.record) {
        face.x += std::max(0, (face.width - FACE_SIZE) / 2);
        face.y += std::max(0, (face.height - FACE_SIZE) / 2);
        face.width = std::min(face.width, FACE_SIZE);
        face.height = std::min(face.height, FACE_SIZE);
        m_pMatchResultBoard->DrawImage(&face, FACE_AT, FACE_AT, face.width, face.height, 0.0, 1.0);
    }
    m_pMatchResultText->Clear();
    char szPlace[32];
    std::snprintf(szPlace, sizeof szPlace, "第%d名", result.nPlace);
    DrawPlace(m_pMatchRankText, m_pMatchResultBoard, szPlace);
    m_pMatchResultText->AddText(MatchPrizeText(pRecord, nLen).c_str());
    RECT rcMain{};
    GetMainGameRect(&rcMain);
    const int w = rcMain.right - rcMain.left;
    const int h = rcMain.bottom - rcMain.top;
    m_pMatchResultBoard->MoveTo(rcMain.left + w / 2, rcMain.top + 3 * h / 5);
    m_pMatchResultBoard->SetDepth(RESULT_BOARD_DEPTH);
    m_pMatchResultBoard->Show();
    m_pMatchResultBoard->Refresh();
    ShowMatchResultButtons(result.nAwardID > 0);
    if (!m_pMatchResultShade)
        m_pMatchResultShade = CreateCanvas(std::max(w, 1), std::max(h, 1), 0);
    if (m_pMatchResultShade) {
        m_pMatchResultShade->SetAlpha(RESULT_SHADE_ALPHA);
        m_pMatchResultShade->BringToTop();
        m_pMatchResultShade->EnableInput(TRUE);
        m_pMatchResultShade->MoveTo(rcMain.left + w / 2, rcMain.top + h / 2);
        m_pMatchResultShade->SetDepth(RESULT_SHADE_DEPTH);
        m_pMatchResultShade->Show();
        m_pMatchResultShade->Refresh();
    }
    // The side column and the game view read the own entry and seat again.
    for (WindowObject* pChild : {m_pSubSystem, m_pMainGame})
        if (pChild)
            pChild->OnEvent(ObjectEvent{0, EVENT_SIDE_MATCH_LIST, 0, 0});
    RefreshPlayerDetailInfo();
    if (m_pMainGame)
        m_pMainGame->OnEvent(ObjectEvent{0, EVENT_MATCH_RESULT_SHOWN, 0, 0});
}

void CGameFrame::HideMatchResult()
{
    for (CanvasObject* pObject : {m_pMatchResultBoard, m_pMatchResultShade}) {
        if (!pObject)
            continue;
        pObject->Hide();
        pObject->Refresh();
    }
}

void CGameFrame::OpenAwardPage(LPCSTR lpszAct)
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp)
        return;
    const MatchResultRecord kept = ResultOf(m_MatchResult, sizeof m_MatchResult);
    char szUrl[512];
    std::snprintf(szUrl, sizeof szUrl, "%s&act=%s&awardid=%d", pApp->GetAwardUrl().c_str(), lpszAct, kept.nAwardID);
    pApp->SendHallRecord(szUrl, HALL_OPEN_PAGE);
}

void CGameFrame::ClaimAward() { OpenAwardPage("lj"); }

void CGameFrame::OpenAwardExchange() { OpenAwardPage("dj"); }
