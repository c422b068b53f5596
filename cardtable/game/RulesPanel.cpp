#include "cardtable/game/RulesPanel.h"

#include <cstdio>

#include "cardtable/game/VkBrViewEvents.h"
#include "cardtable/game/WaitingText.h"
#include "engine/objects/Button.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/KeyColor.h"
#include "engine/objects/ObjectFlags.h"

namespace {

// Above the table's own pictures and boxes (the waiting texts, trustee, the round's result
// boxes at 60000.0) and the player's details, below the settings board and the boxes that ask:
// a box the round's end shows must not cover the rules the player opened, nor their close sign.
constexpr double kPanelDepth = 75000.0;
// Opaque pixels only take the arrows' clicks.
constexpr DWORD kPictureFlags = 0x4;

} // namespace

void CRulesPanel::Toggle(const RECT& view)
{
    if (m_pPanel && m_pPanel->IsShown()) {
        m_pPanel->Hide();
        m_pPanel->Refresh();
        return;
    }
    if (!m_pPanel)
        Create();
    if (!m_pPanel)
        return;
    Centre(view);
    m_pPanel->Show();
    m_pPanel->Refresh();
}

void CRulesPanel::Centre(const RECT& view) { CentreInView(m_pPanel, view); }

void CRulesPanel::PreviousPage()
{
    if (!m_pPage)
        return;
    if (m_nPage > 1)
        --m_nPage;
    if (m_nPage == 1)
        m_pPrevious->Enable(FALSE);
    if (m_nPage < RULE_PAGES)
        m_pNext->Enable(TRUE);
    DrawPage();
}

void CRulesPanel::NextPage()
{
    if (!m_pPage)
        return;
    if (m_nPage < RULE_PAGES)
        ++m_nPage;
    if (m_nPage == RULE_PAGES)
        m_pNext->Enable(FALSE);
    if (m_nPage > 1)
        m_pPrevious->Enable(TRUE);
    DrawPage();
}

void CRulesPanel::Close()
{
    if (!m_pPanel)
        return;
    m_pPanel->Hide();
    m_pPanel->Refresh();
}

void CRulesPanel::Drag(double dx, double dy)
{
    if (!m_pPanel)
        return;
    m_pPanel->MoveBy(dx, dy);
    m_pPanel->Refresh();
}

void CRulesPanel::Create()
{
    const ImageRef background = m_pView->GetImageRef("PL_RuleBG", 0);
    m_pPanel = m_pView->CreateCanvas(background.width, background.height, KEY_COLOR_MAGENTA);
    if (!m_pPanel)
        return;
    m_pPanel->BringToTop();
    m_pPanel->SetDepth(kPanelDepth);
    m_pPanel->Refresh();
    m_pPanel->DrawImage(&background, 0, 0, -1, -1, 0.0, 1.0);
    m_pPanel->AddEventBinding(EVENT_LDRAG, {m_pView->GetId(), VKBR_EVENT_RULES_DRAG, 0, 0});

    const ImageRef first = m_pView->GetImageRef("Rule1", 0);
    m_nPage = 1;
    m_pPage = m_pView->CreateCanvas(first.width, first.height, KEY_COLOR_MAGENTA);
    if (m_pPage) {
        m_pPage->BringToTop();
        m_pPage->SetDepth(m_pPanel->GetDepthAbove());
        m_pPage->Refresh();
        m_pPage->DrawImage(&first, 0, 0, -1, -1, 0.0, 1.0);
        m_pPage->MoveTo(static_cast<int>(m_pPanel->GetLeft()) + background.width / 2,
                        static_cast<int>(m_pPanel->GetTop()) + background.height / 2 + 17);
        m_pPage->SetFont(16, 600, "宋体");
        WritePageText(first.width, first.height);
        m_pPanel->AddChild(m_pPage, LINK_PART);
    }

    const int nLeft = static_cast<int>(m_pPanel->GetLeft());
    const int nTop = static_cast<int>(m_pPanel->GetTop());
    const int nRight = static_cast<int>(m_pPanel->GetRight());
    const int nMiddle = nTop + background.height / 2;
    m_pPrevious = MakeButton("Btn_Arrow1", VKBR_EVENT_RULES_PREVIOUS, nLeft + 55, nMiddle);
    m_pNext = MakeButton("Btn_Arrow2", VKBR_EVENT_RULES_NEXT, nRight - 50, nMiddle);
    MakeButton("Sign_关闭", VKBR_EVENT_RULES_CLOSE, nRight - 93, nTop + 58);
    m_pPrevious->Enable(FALSE);
    m_pNext->Enable(TRUE);
}

Button* CRulesPanel::MakeButton(const char* pszImage, DWORD dwEvent, int x, int y)
{
    auto* pButton = new Button;
    m_pView->AddToScene(pButton);
    const ImageRef image = m_pView->GetImageRef(pszImage, 0);
    const ObjectEvent click{m_pView->GetId(), dwEvent, 0, 0};
    pButton->Create(&image, &click, 0, kPictureFlags);
    pButton->MoveTo(x, y);
    pButton->SetDepth(m_pPanel->GetDepthAbove());
    pButton->SetSound(1, "SndTouchButton");
    pButton->SetSound(2, "SndHitButton");
    m_pPanel->AddChild(pButton, LINK_PART);
    return pButton;
}

void CRulesPanel::DrawPage()
{
    char name[16];
    std::snprintf(name, sizeof name, "Rule%d", m_nPage);
    const ImageRef page = m_pView->GetImageRef(name, 0);
    m_pPage->Clear();
    m_pPage->DrawImage(&page, 0, 0, -1, -1, 0.0, 1.0);
    WritePageText(page.width, page.height);
}

void CRulesPanel::WritePageText(int nWidth, int nHeight)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d / %d", m_nPage, RULE_PAGES);
    m_pPage->DrawText(nWidth / 2 - 18, nHeight - 26, text);
    m_pPage->Refresh();
}
