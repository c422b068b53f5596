#include "cardtable/cardgame/GameInfoBox.h"

#include <cstdio>

#include "engine/objects/CanvasObject.h"
#include "engine/objects/KeyColor.h"
#include "engine/objects/NumberText.h"
#include "framework/app/MarkupText.h"
#include "rules/CardFunc.h"
#include "rules/GameTable.h"

namespace {

constexpr int kGameBoxWidth = 143;
constexpr int kGameBoxHeight = 66;
constexpr double kBoxDepth = 100.0;
constexpr double kPartDepth = 0.0000001;
constexpr DWORD kDigitStyle = 18;
constexpr COLORREF kMatchTextColor = 0x81C593;
constexpr int kMatchDescColor = 655045;
constexpr double kFadeStep = 0.1;
constexpr DWORD kFadePeriod = 30;

} // namespace

NumberText* CGameInfoBox::MakeDigits(const char* pszGlyph, const char* pszImage)
{
    auto* pDigits = new NumberText;
    m_pView->AddToScene(pDigits);
    pDigits->CreateDigits("digit_basescore", kDigitStyle);
    const ImageRef glyph = m_pView->GetImageRef(pszImage, 0);
    pDigits->SetGlyph(pszGlyph, &glyph);
    pDigits->SetDepth(m_pCanvas->GetDepth() + kPartDepth);
    pDigits->Refresh();
    return pDigits;
}

void CGameInfoBox::ShowGameInfo(const TableInfo& table, const RECT& view)
{
    if (!m_pCanvas) {
        m_pCanvas = m_pView->CreateCanvas(kGameBoxWidth, kGameBoxHeight, KEY_COLOR_MAGENTA);
        if (!m_pCanvas)
            return;
        m_pCanvas->BringToTop();
        m_pCanvas->SetDepth(kBoxDepth);
        m_pCanvas->Refresh();
    }
    if (!m_pScoreDigits)
        m_pScoreDigits = MakeDigits("分", "str_分");
    if (!m_pMultipleDigits)
        m_pMultipleDigits = MakeDigits("倍", "倍");

    const GameStartRecord& start = table.Start;
    char text[32];
    m_pCanvas->Clear();
    DrawAt("str_基础分", 0, 10, 10);
    std::snprintf(text, sizeof text, "%d分", start.nBaseScore);
    m_pScoreDigits->DrawString(m_pCanvas, 80, 11, text, DRAW_STRING_AT_LEFT);
    DrawAt("叫牌", 0, 10, 30);
    if (start.dwStatus & TS_WAITING_THROW) {
        // A negative card id must not pick a negative frame.
        const int nFrame = ((start.nSpecialCard % CARDS_PER_DECK) + CARDS_PER_DECK) % CARDS_PER_DECK;
        DrawAt("牌角", nFrame, 80, 30);
        if (start.nMultiple > 1) {
            DrawAt("倍率", 0, 10, 50);
            std::snprintf(text, sizeof text, "%d倍", start.nMultiple);
            m_pMultipleDigits->DrawString(m_pCanvas, 80, 53, text, DRAW_STRING_AT_LEFT);
        }
    }
    Place(view);
    FadeIn();
}

void CGameInfoBox::ShowMatchInfo(const TableInfo& table, const RECT& view, const MatchInfoFacts& facts)
{
    const ImageRef background = m_pView->GetImageRef("比赛信息框", 0);
    if (!m_pCanvas) {
        m_pCanvas = m_pView->CreateCanvas(background.width, background.height, KEY_COLOR_MAGENTA);
        if (!m_pCanvas)
            return;
        m_pCanvas->BringToTop();
        m_pCanvas->DrawImage(&background, 0, 0, 0, 0, 0.0, 1.0);
        m_pCanvas->Refresh();
    }
    m_pCanvas->Clear();
    m_pCanvas->DrawImage(&background, 0, 0, 0, 0, 0.0, 1.0);
    m_pCanvas->SetColor(kMatchTextColor, 1.0);
    if (!facts.bHasSeat)
        return;

    const GameStartRecord& start = table.Start;
    char text[512];
    const bool bTitled = facts.format == "定局淘汰";
    int y = 30;
    if (bTitled) {
        std::snprintf(text, sizeof text, "本轮第%d局", start.nBoutNO);
        m_pCanvas->SetFont(20, 400, "宋体");
        m_pCanvas->DrawTextCentered(m_pCanvas->GetCanvasWidth() / 2, 25, text);
        y = 40;
    }
    m_pCanvas->SetFont(12, 400, "宋体");
    m_pCanvas->SetMargins(20, bTitled ? 20 : 10);
    m_pCanvas->SetSpacing(0, 6);
    // The lines are the engine's text script: the format texts are the hall's, kept plain.
    std::snprintf(text, sizeof text, "基础分  : %d分", start.nBaseScore);
    m_pCanvas->DrawText(20, y, text);
    std::snprintf(text, sizeof text, "赛制    : %s", CanvasText(facts.format).c_str());
    m_pCanvas->DrawText(20, y + 20, text);
    std::snprintf(text, sizeof text, "赛制说明: <color=%d>%s", kMatchDescColor, CanvasText(facts.description).c_str());
    m_pCanvas->DrawText(20, y + 40, text);
    Place(view);
    if (facts.bReplay) {
        m_pCanvas->Show();
        m_pCanvas->SetAlpha(1.0);
        m_pCanvas->Refresh();
        return;
    }
    FadeIn();
}

void CGameInfoBox::Hide()
{
    if (!m_pCanvas)
        return;
    m_pCanvas->Hide();
    m_pCanvas->Refresh();
}

void CGameInfoBox::Place(const RECT& view)
{
    m_pCanvas->MoveTo(view.left + m_pCanvas->GetCanvasWidth() / 2, view.top + m_pCanvas->GetCanvasHeight() / 2);
    m_pCanvas->Refresh();
}

void CGameInfoBox::FadeIn()
{
    m_pCanvas->Show();
    m_pCanvas->SetAlpha(0.0);
    m_pCanvas->SetDepth(kBoxDepth);
    m_pCanvas->Refresh();
    m_pView->FadeTo(m_pCanvas, kFadeStep, 1.0, kFadePeriod, nullptr);
}

void CGameInfoBox::DrawAt(const char* pszImage, int nFrame, int x, int y)
{
    const ImageRef ref = m_pView->GetImageRef(pszImage, nFrame);
    m_pCanvas->DrawImage(&ref, x, y, -1, -1, 0.0, 1.0);
}
