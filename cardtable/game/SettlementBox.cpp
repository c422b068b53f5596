#include "cardtable/game/SettlementBox.h"

#include "cardtable/game/BoxEvents.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/UIObject.h"

void CSettlementBox::Draw(const VkBrGameResult& result, const TableInfo& table, const SettlementFacts& facts)
{
    if (!m_pCanvas)
        Create(table.Start.nPlayMode);
    if (m_pCanvas)
        DrawSettlement(m_pView, m_pCanvas, result, table, facts);
}

void CSettlementBox::Hide()
{
    if (!m_pCanvas)
        return;
    m_pCanvas->Hide();
    m_pCanvas->Refresh();
}

void CSettlementBox::Create(int nPlayMode)
{
    m_pCanvas = CreateSettlementCanvas(m_pView, nPlayMode);
    if (!m_pCanvas)
        return;
    m_pCanvas->AddEventBinding(EVENT_LDRAG, {m_pView->GetId(), EVENT_RESULT_BOX_DRAG, 0, 0});
    m_pCanvas->AddEventBinding(EVENT_RBUTTON_DOWN, {m_pView->GetId(), EVENT_RESULT_BOX_CLOSE, 0, 0});
    const int nWidth = static_cast<int>(m_pCanvas->GetWidth());
    AttachSettlementButton(m_pView, m_pCanvas, "结果框关闭按钮", EVENT_RESULT_BOX_CLOSE, nWidth - 25, 18);
    AttachSettlementButton(m_pView, m_pCanvas, "结果框确定", EVENT_RESULT_BOX_CLOSE, nWidth / 2, 298);
}
