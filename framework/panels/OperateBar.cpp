#include "framework/panels/OperateBar.h"

#include "engine/core/EngineIds.h"
#include "engine/core/GameCore.h"
#include "engine/objects/PictureObject.h"

namespace {

constexpr double ITEM_RAISE = 2.0;

} // namespace

void COperateBar::Create()
{
    SetName(OPERATE_BAR_NAME);
    const ImageRef image = GetImageRef("SystemOperateBar", 0);
    if (!image.record) {
        if (GameCore* pCore = GetCore())
            pCore->SendMessage(MODULE_ID_FAULT_LISTENER, FAULT_TEXT, 0, 0);
        Hide();
        return;
    }
    SetTarget(CreatePicture(image), LINK_PART);
    Show();
    LayoutItems();
}

void COperateBar::LayoutItems()
{
    if (!m_pItems[0])
        return;
    const double dLeft = GetLeft();
    const double w = m_pItems[0]->GetWidth();
    const int nGap = static_cast<int>((GetWidth() - 3 * w) * 0.25);
    const double dY = GetY() - ITEM_RAISE;
    for (int i = 0; i < OPERATE_BAR_ITEMS; ++i) {
        if (!m_pItems[i])
            continue;
        m_pItems[i]->MoveTo(dLeft + (i + 0.5) * w + (i + 1) * nGap, dY);
        m_pItems[i]->Refresh();
    }
}
