#include "cardtable/game/VoiceBox.h"

#include "cardtable/game/VoiceTextItem.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/ObjectFlags.h"
#include "engine/objects/WidgetMath.h"

namespace {

// Items follow the box's moves, depth, refreshes, shows and hides.
constexpr DWORD LINK_VOICE_ITEM = LINK_HIDE | LINK_SHOW | LINK_POSITION | LINK_DEPTH | LINK_REFRESH;
constexpr COLORREF ITEM_KEY = 0xFFFFFF;
constexpr double ITEM_DEPTH = 0.01;
constexpr int BOX_WIDTH = 200;
// The frame: its top part's height, the bottom part's, and the rows it adds to the items.
constexpr int FRAME_TOP = 53;
constexpr int FRAME_BOTTOM = 19;
constexpr int FRAME_ROWS = 62;
constexpr int MIDDLE_SHORTER = 72;
constexpr int ITEM_LEFT = 14;
constexpr int ITEM_RAISE = 6;

} // namespace

void CVoiceBox::Create(int32_t itemWidth, int32_t itemHeight, int32_t fontSize, COLORREF key)
{
    m_nItemWidth = itemWidth;
    m_nItemHeight = itemHeight;
    m_nFontSize = fontSize;
    if (CanvasObject* pCanvas = CreateCanvas(itemWidth, itemHeight, key))
        SetTarget(pCanvas, LINK_PART);
    BringToTop();
}

MenuItem* CVoiceBox::AddItem(const char* text, const ObjectEvent* event, COLORREF color, DWORD)
{
    auto* pItem = new CVoiceTextItem;
    AddToScene(pItem);
    if (!pItem->IsRegistered()) {
        delete pItem;
        return nullptr;
    }
    pItem->Create(text, m_nItemWidth, m_nItemHeight, m_nFontSize, ITEM_KEY, 0, event);
    pItem->SetDepth(GetDepth() + ITEM_DEPTH);
    pItem->SetTextColor(color);
    AddChild(pItem, LINK_VOICE_ITEM);
    if (!m_pFirst) {
        m_pFirst = pItem;
    } else {
        MenuItem* pLast = m_pFirst;
        while (pLast->GetNext())
            pLast = pLast->GetNext();
        pLast->SetNext(pItem);
    }
    Layout();
    return pItem;
}

int CVoiceBox::GetItemCount() const
{
    int nCount = 0;
    for (MenuItem* pItem = m_pFirst; pItem; pItem = pItem->GetNext())
        ++nCount;
    return nCount;
}

MenuItem* CVoiceBox::GetItem(int32_t index)
{
    if (index < 0)
        return nullptr;
    MenuItem* pItem = m_pFirst;
    for (int i = 0; pItem && i < index; ++i)
        pItem = pItem->GetNext();
    return pItem;
}

void CVoiceBox::Layout()
{
    if (!m_pFirst) {
        Hide();
        return;
    }
    GameObject* pTarget = GetTarget();
    const int nHeight = GetItemCount() * m_nItemHeight + FRAME_ROWS;
    if (auto* pCanvas = dynamic_cast<CanvasObject*>(pTarget)) {
        pCanvas->ResizeBuffer(BOX_WIDTH, nHeight);
        pCanvas->Resize(BOX_WIDTH, nHeight);
        pCanvas->Clear();
        const ImageRef top = GetImageRef("语音框_1", 0);
        const ImageRef middle = GetImageRef("语音框_2", 0);
        const ImageRef bottom = GetImageRef("语音框_3", 0);
        pCanvas->DrawImage(&top, 0, 0, -1, -1, 0, 1.0);
        pCanvas->DrawImage(&middle, 0, FRAME_TOP, BOX_WIDTH, nHeight - MIDDLE_SHORTER, 0, 1.0);
        pCanvas->DrawImage(&bottom, 0, nHeight - FRAME_BOTTOM, -1, -1, 0, 1.0);
    }
    if (!pTarget)
        return;
    const int x = WholePart(pTarget->GetLeft() + (m_nItemWidth + 1) / 2 + ITEM_LEFT);
    int y = WholePart(pTarget->GetTop() + (m_nItemHeight + 1) / 2 + FRAME_TOP - ITEM_RAISE);
    for (MenuItem* pItem = m_pFirst; pItem; pItem = pItem->GetNext()) {
        pItem->MoveTo(x, y);
        pItem->Refresh();
        y += m_nItemHeight;
    }
}
