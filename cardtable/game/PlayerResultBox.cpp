#include "cardtable/game/PlayerResultBox.h"

#include "cardtable/game/BoxEvents.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/NumberText.h"
#include "engine/objects/ObjectFlags.h"
#include "engine/objects/UIObject.h"

namespace {

constexpr int kButtonY = 298;
constexpr int kCountdownDx = 50;
// The style word the skin's digit strips are loaded with.
constexpr DWORD kDigitStyle = 18;
constexpr double kPartDepth = 0.0000001;
constexpr DWORD kTickMs = 1000;

} // namespace

void CPlayerResultBox::Draw(const VkBrGameResult& result, const TableInfo& table, const SettlementFacts& facts)
{
    if (!m_pCanvas)
        Create(table.Start.nPlayMode);
    if (!m_pCanvas)
        return;
    if (m_pCountdown) {
        m_pCountdown->StopCounting();
        m_pCountdown->SetValue(PLAYER_RESULT_SECONDS);
        m_pCountdown->CountTo(0, 1, kTickMs, nullptr);
    }
    const ObjectEvent carryOn{m_pView->GetId(), EVENT_CONTINUE_AFTER_RESULT, 0, 0};
    m_pView->Wait(PLAYER_RESULT_SECONDS * kTickMs, &carryOn);
    DrawSettlement(m_pView, m_pCanvas, result, table, facts);
}

void CPlayerResultBox::Hide()
{
    if (!m_pCanvas)
        return;
    m_pCanvas->Hide();
    m_pCanvas->Refresh();
}

void CPlayerResultBox::Create(int nPlayMode)
{
    m_pCanvas = CreateSettlementCanvas(m_pView, nPlayMode);
    if (!m_pCanvas)
        return;
    m_pCanvas->AddEventBinding(EVENT_LDRAG, {m_pView->GetId(), EVENT_PLAYER_RESULT_DRAG, 0, 0});
    m_pCanvas->AddEventBinding(EVENT_RBUTTON_DOWN, {m_pView->GetId(), EVENT_PLAYER_RESULT_HIDE, 0, 0});
    const int nCentreX = static_cast<int>(m_pCanvas->GetWidth()) / 2;
    AttachSettlementButton(m_pView, m_pCanvas, "结果框继续游戏", EVENT_CONTINUE_AFTER_RESULT, nCentreX, kButtonY);

    m_pCountdown = new NumberText;
    m_pView->AddToScene(m_pCountdown);
    m_pCountdown->CreateDigits("ScoreDigit", kDigitStyle);
    m_pCountdown->BringToTop();
    m_pCountdown->MoveTo(static_cast<int>(m_pCanvas->GetLeft()) + nCentreX + kCountdownDx,
                         static_cast<int>(m_pCanvas->GetTop()) + kButtonY);
    m_pCountdown->SetDepth(m_pCanvas->GetDepth() + kPartDepth);
    m_pCanvas->AddChild(m_pCountdown, LINK_PART);
}
