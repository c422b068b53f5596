#include "cardtable/game/SettlementDrawing.h"

#include <cstdio>
#include <cstring>

#include "engine/objects/BitmapText.h"
#include "engine/objects/Button.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/KeyColor.h"
#include "engine/objects/ObjectFlags.h"
#include "framework/app/MarkupText.h"

namespace {

constexpr double kBoxDepth = 60000.0;
constexpr double kPartDepth = 0.0000001;
constexpr COLORREF kOwnRowColor = 0x1CFFB;
constexpr COLORREF kRowColor = 0xD9ECE0;
constexpr int kRowTop = 68;
constexpr int kRowPitch = 38;
constexpr int kStampX = 422;
constexpr int kNameX = 65;
constexpr int kPlaceX = 200;
// A name ends this far before the place word: a longer one is cut with dots.
constexpr int kNameGap = 4;

bool IsChair(int nChair) { return nChair >= 0 && nChair < VKBR_CHAIRS; }

bool IsAlone(int nPlayMode) { return nPlayMode == 3 || nPlayMode == 4; }

void DrawNamed(UIObject* pView, CanvasObject* pBox, const char* pszImage, int nFrame, int x, int y)
{
    const ImageRef ref = pView->GetImageRef(pszImage, nFrame);
    pBox->DrawImage(&ref, x, y, -1, -1, 0.0, 1.0);
}

const char* RoleIcon(int nChair, const TableInfo& table)
{
    if (nChair == table.Start.nLandlordChair)
        return "icon_地主";
    if (nChair == table.Start.nAllyChair)
        return "icon_老炮";
    return "icon_农民";
}

const char* ResultSound(int nResult)
{
    if (nResult == 0)
        return "Snd_GameWin";
    return nResult == 1 ? "Snd_clap" : "Snd_lose";
}

} // namespace

const char* SettlementSkin(int nPlayMode) { return IsAlone(nPlayMode) ? "结算框_优化2" : "结算框_优化1"; }

void SettlementRows(const TableInfo& table, int rows[VKBR_CHAIRS])
{
    const int nLandlord = table.Start.nLandlordChair;
    const int nAlly = table.Start.nAllyChair;
    int n = 0;
    if (IsChair(nLandlord)) {
        rows[n++] = nLandlord;
        if (IsChair(nAlly) && nAlly != nLandlord)
            rows[n++] = nAlly;
    }
    for (int c = 0; c < VKBR_CHAIRS; ++c)
        if (!(IsChair(nLandlord) && (c == nLandlord || c == nAlly)))
            rows[n++] = c;
}

std::string SettlementChangeText(int nChange)
{
    char text[16];
    std::snprintf(text, sizeof text, nChange > 0 ? "+%d" : "%d", nChange);
    return text;
}

CanvasObject* CreateSettlementCanvas(UIObject* pView, int nPlayMode)
{
    const ImageRef skin = pView->GetImageRef(SettlementSkin(nPlayMode), 0);
    CanvasObject* pBox = pView->CreateCanvas(skin.width, skin.height, KEY_COLOR_MAGENTA);
    if (!pBox)
        return nullptr;
    pBox->BringToTop();
    pBox->SetDepth(kBoxDepth);
    pBox->Refresh();
    return pBox;
}

Button* AttachSettlementButton(UIObject* pView, CanvasObject* pBox, const char* pszImage, DWORD dwEvent, int dx, int dy)
{
    auto* pButton = new Button;
    pView->AddToScene(pButton);
    const ImageRef image = pView->GetImageRef(pszImage, 0);
    const ObjectEvent click{pView->GetId(), dwEvent, 0, 0};
    pButton->Create(&image, &click, 0, 0);
    pButton->MoveTo(static_cast<int>(pBox->GetLeft()) + dx, static_cast<int>(pBox->GetTop()) + dy);
    pButton->SetDepth(pBox->GetDepth() + kPartDepth);
    pButton->SetSound(1, "SndTouchButton");
    pButton->SetSound(2, "SndHitButton");
    pBox->AddChild(pButton, LINK_PART);
    return pButton;
}

void DrawSettlement(UIObject* pView, CanvasObject* pBox, const VkBrGameResult& result, const TableInfo& table,
                    const SettlementFacts& facts)
{
    const int nPlayMode = table.Start.nPlayMode;
    pBox->Clear();
    const ImageRef skin = pView->GetImageRef(SettlementSkin(nPlayMode), 0);
    pBox->DrawImage(&skin, 0, 0, 0, 0, 0.0, 1.0);

    int rows[VKBR_CHAIRS];
    SettlementRows(table, rows);
    auto* pPen = dynamic_cast<BitmapText*>(pView->FindObjectByName("DigitPen"));
    for (int i = 0; i < VKBR_CHAIRS; ++i) {
        const int c = rows[i];
        const int y = kRowTop + kRowPitch * i;
        pBox->SetColor(c == facts.nOwnChair ? kOwnRowColor : kRowColor, 1.0);
        pBox->SetFont(14, 400, "宋体");
        const std::string name = CanvasText(facts.names[c]);
        pBox->DrawText(kNameX, y + 10, pBox->CutTextToWidth(name.c_str(), kPlaceX - kNameGap - kNameX).c_str());
        DrawNamed(pView, pBox, RoleIcon(c, table), 0, 20, y);
        const int nPlace = result.nPlace[c];
        if (nPlace > 0 && nPlace <= VKBR_CHAIRS)
            DrawNamed(pView, pBox, "word名次", nPlace - 1, kPlaceX, y + 1);
        if (result.nMenFlag[c] != 0)
            DrawNamed(pView, pBox, "word_闷", 0, 270, y + 4);
        const int nChange = facts.bSilverRoom ? result.Base.nDepositDiffs[c] : result.Base.nScoreDiffs[c];
        const std::string change = SettlementChangeText(nChange);
        if (pPen)
            pPen->DrawString(pBox, (67 - static_cast<int>(change.size())) * 5, y + 10, change.c_str(),
                             DRAW_STRING_AT_LEFT);
    }

    if (nPlayMode == 1 || nPlayMode == 3)
        DrawNamed(pView, pBox, "明打翻倍", 0, 30, 254);

    const bool bAlone = IsAlone(nPlayMode);
    const int nUpper = bAlone ? 72 : 88;
    const int nLower = bAlone ? 164 : 184;
    const int nLandlord = table.Start.nLandlordChair;
    const int r = IsChair(nLandlord) ? result.nResult[nLandlord] : 0;
    if (r == 0) {
        DrawNamed(pView, pBox, "平局", 0, kStampX, nUpper);
        DrawNamed(pView, pBox, "平局", 0, kStampX, nLower);
    } else {
        DrawNamed(pView, pBox, "图标_胜败", r == 1 ? 0 : 1, kStampX, nUpper);
        DrawNamed(pView, pBox, "图标_胜败", r == 1 ? 1 : 0, kStampX, nLower);
    }

    if (IsChair(facts.nOwnChair))
        pView->PlaySound(ResultSound(result.nResult[facts.nOwnChair]), 1, nullptr);
}
