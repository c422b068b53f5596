#include "cardtable/game/GameSetBoard.h"

#include "cardtable/cardgame/TableViewEvents.h"
#include "cardtable/game/VkBrApp.h"
#include "engine/objects/Button.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/CheckBox.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/KeyColor.h"
#include "engine/objects/PictureObject.h"

namespace {

struct GameSetRow {
    const char* pszLabel;
    int32_t CVkBrApp::*pOption;
    DWORD dwLabelEvent;
};

constexpr GameSetRow kRows[GAMESET_BOXES] = {
    {"打开背景音乐", &CVkBrApp::nMusic, 80000107},
    {"打开游戏音效", &CVkBrApp::nSoundEffect, 80000106},
    {"智能选牌", &CVkBrApp::nCardSelect, 80000110},
    {"屏蔽放弃敲桌声", &CVkBrApp::nRejectPassSound, 80000108},
    {"不接受看牌请求", &CVkBrApp::nRejectKanPaiAsk, 80000109},
};

constexpr int FIRST_ROW_DX = 40;
constexpr int FIRST_ROW_DY = 45;
constexpr int ROW_STEP = 25;
constexpr int LABEL_WIDTH = 170;
constexpr int BUTTONS_DY = 187;
constexpr int OK_DX = 84;
constexpr int CANCEL_DX = 176;
constexpr double DEPTH_BOARD = 80000.0;

} // namespace

void CGameSetBoard::Create()
{
    PictureObject* pPanel = CreatePicture(GetImageRef("bit_gamesetboard", 0));
    pPanel->Show();
    pPanel->SetDraggable(TRUE);
    pPanel->Refresh();
    SetTarget(pPanel, LINK_PART);

    CVkBrApp* pApp = CVkBrApp::Current();
    const ImageRef box = GetImageRef("复选框", 0);
    // The rows and buttons are offsets from the picture's top-left corner.
    const double x = pPanel->GetLeft();
    const double y = pPanel->GetTop();
    for (int i = 0; i < GAMESET_BOXES; ++i) {
        const GameSetRow& row = kRows[i];
        const double dRowY = y + FIRST_ROW_DY + ROW_STEP * i;
        auto* pBox = new CheckBox;
        AddToScene(pBox);
        pBox->Create(&box, pApp && pApp->*row.pOption ? 1 : 0);
        pBox->MoveTo(x + FIRST_ROW_DX, dRowY);
        pBox->SetDepth(pPanel->GetDepth() + 0.01);
        pBox->Refresh();
        m_pBoxes[i] = pBox;

        CanvasObject* pLabel = CreateCanvas(LABEL_WIDTH, box.height, KEY_COLOR_MAGENTA);
        pLabel->SetColor(0x000000, 1.0);
        pLabel->SetFont(12, 400, "宋体");
        pLabel->MoveTo(pBox->GetRight() + LABEL_WIDTH / 2.0, dRowY);
        pLabel->SetDepth(pPanel->GetDepth() + 0.01);
        pLabel->DrawText(15, 4, row.pszLabel);
        pLabel->BindEvent(EVENT_LBUTTON_DOWN, GetId(), row.dwLabelEvent, 0, 0);
        pPanel->AddChild(pBox, LINK_PART);
        pPanel->AddChild(pLabel, LINK_PART);
    }

    const struct {
        const char* pszImage;
        DWORD dwEvent;
        int nLeft;
    } kButtons[] = {{"btn_gameset_ok", EVENT_GAMESET_OK, OK_DX},
                    {"btn_gameset_cancel", EVENT_GAMESET_CANCEL, CANCEL_DX}};
    for (const auto& spec : kButtons) {
        auto* pButton = new Button;
        AddToScene(pButton);
        const ImageRef image = GetImageRef(spec.pszImage, 0);
        const ObjectEvent click{GetId(), spec.dwEvent, 0, 0};
        pButton->Create(&image, &click, 0, 0);
        pButton->SetSound(1, "SndTouchButton");
        pButton->SetSound(2, "SndHitButton");
        pButton->MoveTo(x + spec.nLeft, y + BUTTONS_DY);
        pButton->SetDepth(pPanel->GetDepth() + 0.1);
        pPanel->AddChild(pButton, LINK_PART);
    }
    pPanel->SetDepth(DEPTH_BOARD);
    // The board waits hidden until the player opens it.
    Hide();
    Refresh();
}

DWORD CGameSetBoard::OnEvent(const ObjectEvent& event)
{
    switch (event.dwEventId) {
    case EVENT_GAMESET_OK:
        Apply();
        Hide();
        Refresh();
        return TRUE;
    case EVENT_GAMESET_CANCEL:
        ResetBoxes();
        Hide();
        Refresh();
        return TRUE;
    default:
        break;
    }
    for (int i = 0; i < GAMESET_BOXES; ++i) {
        if (event.dwEventId == kRows[i].dwLabelEvent) {
            if (m_pBoxes[i])
                m_pBoxes[i]->Toggle();
            return TRUE;
        }
    }
    return Control::OnEvent(event);
}

void CGameSetBoard::Apply()
{
    if (CVkBrApp* pApp = CVkBrApp::Current()) {
        for (int i = 0; i < GAMESET_BOXES; ++i) {
            if (m_pBoxes[i])
                pApp->*kRows[i].pOption = m_pBoxes[i]->IsChecked() ? 1 : 0;
        }
    }
    if (GameObject* pMainGame = FindObjectByName("MainGame"))
        SendEvent({pMainGame->GetId(), TABLE_EVENT_SOUND_SETTING, 0, 0});
}

CheckBox* CGameSetBoard::GetBox(int nIndex) const
{
    return nIndex >= 0 && nIndex < GAMESET_BOXES ? m_pBoxes[nIndex] : nullptr;
}

void CGameSetBoard::ResetBoxes()
{
    CVkBrApp* pApp = CVkBrApp::Current();
    if (!pApp)
        return;
    for (int i = 0; i < GAMESET_BOXES; ++i) {
        if (m_pBoxes[i])
            m_pBoxes[i]->SetChecked(pApp->*kRows[i].pOption ? 1 : 0);
    }
}
