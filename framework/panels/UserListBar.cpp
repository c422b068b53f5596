#include "framework/panels/UserListBar.h"

#include <algorithm>

#include "engine/objects/CanvasObject.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/KeyColor.h"
#include "engine/objects/ScrollBar.h"
#include "engine/objects/WidgetMath.h"
#include "engine/objects/WidgetSupport.h"
#include "framework/app/GameApp.h"
#include "framework/panels/SkinScrollBar.h"
#include "framework/panels/UserListBlock.h"
#include "platform/afx/WinApp.h"

namespace {

constexpr const char* HEADER_IMAGE = "SystemUserListBar";
constexpr const char* DIVIDER_IMAGE = "SystemDivide";
constexpr const char* ROW_IMAGE = "UserListBlock";
constexpr const char* CORNER_IMAGE = "滚动角";
constexpr double PART_DEPTH = 0.005;
constexpr double CORNER_DEPTH = 0.001;
// The bars follow the block's shows, hides and refreshes and go with it.
constexpr DWORD LINK_BLOCK_BAR = 0x180021;
constexpr int BAR_START_LENGTH = 100;
constexpr int HORIZONTAL_STEP = 10;
constexpr int EXTRA_ROWS = 3;

// Moves an object so that its top-left corner is at (left, top).
void PlaceTopLeft(GameObject* pObject, double dLeft, double dTop)
{
    pObject->MoveTo(dLeft + pObject->GetWidth() / 2, dTop + pObject->GetHeight() / 2);
}

void PlaceTopRight(GameObject* pObject, double dRight, double dTop)
{
    pObject->MoveTo(dRight - pObject->GetWidth() / 2, dTop + pObject->GetHeight() / 2);
}

} // namespace

void CUserListBar::Create() { SetName(USER_LIST_BAR_NAME); }

int CUserListBar::AddColumnRecord(const UserListColumn& column)
{
    m_Columns.push_back(column);
    ++m_nColumnCount;
    m_nTotalWidth += column.nWidth;
    return m_nColumnCount;
}

int CUserListBar::AddColumn(int nKind, int nWidth, const char* lpszTitle, DWORD, DWORD, DWORD)
{
    return AddColumnRecord(UserListColumn{nKind, nWidth, lpszTitle});
}

int CUserListBar::HeaderHeight()
{
    const ImageRef header = GetImageRef(HEADER_IMAGE, 0);
    return header.record ? header.height : 0;
}

int CUserListBar::RowHeight()
{
    const ImageRef row = GetImageRef(ROW_IMAGE, 0);
    return row.record ? row.height : 0;
}

CUserListBlock* CUserListBar::GetBlock() { return m_pBlock; }

int CUserListBar::GetRowCount()
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp)
        return 0;
    int nRows = 0;
    for (int nChair = 0; nChair < PLAYER_CHAIR_MAX; ++nChair)
        nRows += pApp->HasChairPlayer(nChair) ? 1 : 0;
    for (int i = 0; i < TABLE_WATCHER_MAX; ++i)
        if (const PlayerRecord* pWatcher = pApp->GetWatcher(i); pWatcher && pWatcher->nUserID != 0)
            ++nRows;
    return std::max(nRows, pApp->GetChairCount() + EXTRA_ROWS);
}

CSkinScrollBar* CUserListBar::MakeBar(BOOL bVertical, int nFirst)
{
    auto* pBar = new CSkinScrollBar;
    AddToScene(pBar);
    if (!pBar->IsRegistered()) {
        delete pBar;
        return nullptr;
    }
    const ImageRef track = GetImageRef(GetStringProperty(nFirst), 0);
    if (bVertical)
        pBar->Create(GetId(), track.record ? track.width : 0, BAR_START_LENGTH, TRUE, 0);
    else
        pBar->Create(GetId(), BAR_START_LENGTH, track.record ? track.height : 0, FALSE, 0);
    pBar->SetBackImage(track);
    pBar->SetThumbImage(GetImageRef(GetStringProperty(nFirst + 1), 0));
    pBar->SetThumbPattern(GetImageRef(GetStringProperty(nFirst + 2), 0));
    if (bVertical) {
        pBar->SetUpButton(GetImageRef(GetStringProperty(nFirst + 3), 0));
        pBar->SetDownButton(GetImageRef(GetStringProperty(nFirst + 4), 0));
    } else {
        pBar->SetLeftButton(GetImageRef(GetStringProperty(nFirst + 3), 0));
        pBar->SetRightButton(GetImageRef(GetStringProperty(nFirst + 4), 0));
    }
    return pBar;
}

void CUserListBar::Init()
{
    const int hh = HeaderHeight();
    if (hh <= 0)
        return;
    m_pBlock = new CUserListBlock;
    AddToScene(m_pBlock);
    if (!m_pBlock->IsRegistered()) {
        delete m_pBlock;
        m_pBlock = nullptr;
        return;
    }
    m_pBlock->Create(m_nTotalWidth, RowHeight() * GetRowCount());
    m_pBlock->SetColumns(&m_Columns);
    m_pBlock->SetDepth(GetDepth() + PART_DEPTH);
    m_pBlock->CreateMenu();
    m_pBlock->Show();
    m_pBlock->Refresh();

    m_pHeader = CreateCanvas(m_nTotalWidth, hh, KEY_COLOR_MAGENTA);
    if (m_pHeader) {
        m_pHeader->SetDepth(GetDepth() + PART_DEPTH);
        m_pHeader->Show();
        m_pHeader->Refresh();
        m_pHeader->AddFlags(OBJECT_FLAG_FOCUSABLE);
        m_pHeader->BindEvent(EVENT_WHEEL_AWAY, GetId(), EVENT_SCROLL_UP, 0, 0);
        m_pHeader->BindEvent(EVENT_WHEEL_TOWARDS, GetId(), EVENT_SCROLL_DOWN, 0, 0);
    }
    m_pHorzBar = MakeBar(FALSE, HORZ_PROPERTY_FIRST);
    m_pVertBar = MakeBar(TRUE, VERT_PROPERTY_FIRST);
    for (CSkinScrollBar* pBar : {m_pHorzBar, m_pVertBar})
        if (pBar)
            m_pBlock->AddChild(pBar, LINK_BLOCK_BAR);
    m_pBlock->Show();
    m_pBlock->Refresh();

    const int vw = m_pVertBar ? static_cast<int>(m_pVertBar->GetWidth()) : 0;
    const int hh2 = m_pHorzBar ? static_cast<int>(m_pHorzBar->GetHeight()) : 0;
    // The header corner closes the header row: as high as the header.
    m_pHeaderCorner = CreateCanvas(vw, hh, KEY_COLOR_MAGENTA);
    m_pScrollCorner = CreateCanvas(vw, hh2, KEY_COLOR_MAGENTA);
    for (CanvasObject* pCorner : {m_pHeaderCorner, m_pScrollCorner}) {
        if (!pCorner)
            continue;
        pCorner->SetDepth(GetDepth() + CORNER_DEPTH);
        pCorner->Show();
        pCorner->Refresh();
    }
    m_pBlock->BindEvent(EVENT_WHEEL_AWAY, GetId(), EVENT_SCROLL_UP, 0, 0);
    m_pBlock->BindEvent(EVENT_WHEEL_TOWARDS, GetId(), EVENT_SCROLL_DOWN, 0, 0);
    Layout();
}

void CUserListBar::PlaceBlock()
{
    const double L = GetLeft(), T = GetTop(), R = GetRight(), B = GetBottom();
    const int hh = HeaderHeight();
    const double vw = m_pVertBar ? m_pVertBar->GetWidth() : 0;
    const double hh2 = m_pHorzBar ? m_pHorzBar->GetHeight() : 0;
    m_pBlock->SetClipRect(RECT{WholePart(L), WholePart(T + hh), WholePart(R - vw), WholePart(B - hh2)});
    PlaceTopLeft(m_pBlock, L, T + hh);
    m_pBlock->Refresh();
}

void CUserListBar::Layout()
{
    if (GetWidth() < 0)
        return;
    const double L = GetLeft(), T = GetTop(), R = GetRight(), B = GetBottom();
    const int hh = HeaderHeight();
    if (m_pHeader && m_pHeaderCorner) {
        const double dRoom = R - L - m_pHeaderCorner->GetWidth();
        if (dRoom > m_nTotalWidth) {
            m_nTotalWidth = WholePart(dRoom);
            m_pHeader->ResizeBuffer(m_nTotalWidth, hh);
            m_pHeader->Resize(m_nTotalWidth, hh);
        }
        m_pHeader->SetClipRect(RECT{WholePart(L), WholePart(T), WholePart(R), WholePart(T + hh)});
        PlaceTopLeft(m_pHeader, L, T);
        m_pHeader->Refresh();
        PlaceTopRight(m_pHeaderCorner, R, T);
        m_pHeaderCorner->Refresh();
    }
    if (m_pBlock && m_pHorzBar && m_pVertBar) {
        PlaceBlock();
        const double vw = m_pVertBar->GetWidth();
        const double hh2 = m_pHorzBar->GetHeight();
        const int nHorz = WholePart(R - L - vw);
        m_pHorzBar->Resize(nHorz, hh2);
        m_pHorzBar->MoveTo(L + nHorz / 2.0, B - hh2 * 0.5);
        m_pHorzBar->Refresh();
        m_pHorzBar->SetScrollInfo(m_pHorzBar->GetScrollPosition().position, nHorz, m_pBlock->GetWidth(), -1.0);
        m_pHorzBar->NotifyOwner();
        const int nVert = WholePart(B - T - hh - hh2);
        m_pVertBar->Resize(vw, nVert);
        m_pVertBar->MoveTo(R - vw * 0.5, T + hh + nVert / 2.0);
        m_pVertBar->Refresh();
        m_pVertBar->SetScrollInfo(m_pVertBar->GetScrollPosition().position, nVert, m_pBlock->GetHeight(), -1.0);
        m_pVertBar->NotifyOwner();
    }
    if (m_pScrollCorner) {
        m_pScrollCorner->MoveTo(R - m_pScrollCorner->GetWidth() / 2, B - m_pScrollCorner->GetHeight() / 2);
        m_pScrollCorner->Refresh();
    }
    DrawHeader();
    RefreshUsers();
}

void CUserListBar::RefreshUsers()
{
    CGameApp* pApp = CGameApp::Current();
    if (!m_pBlock || !pApp)
        return;
    m_pBlock->ClearRows();
    int n = 0;
    auto add = [&](const PlayerRecord* pRecord) {
        UserRow row{};
        if (pRecord)
            row.record = *pRecord;
        row.nBackFrame = n % 2 + 1;
        m_pBlock->AddRow(row);
        ++n;
    };
    // In a random-table room a seated user sees only his own seat.
    const BOOL bOwnOnly = pApp->IsRoomConfigBit3() && !pApp->IsLookOn();
    for (int nChair = 0; nChair < PLAYER_CHAIR_MAX; ++nChair) {
        const PlayerRecord* pPlayer = pApp->GetPlayer(nChair);
        if (pApp->HasChairPlayer(nChair) && pPlayer && (!bOwnOnly || pPlayer->nUserID == pApp->GetUserID()))
            add(pPlayer);
    }
    for (int i = 0; i < TABLE_WATCHER_MAX; ++i)
        if (const PlayerRecord* pWatcher = pApp->GetWatcher(i); pWatcher && pWatcher->nUserID != 0)
            add(pWatcher);
    while (n < pApp->GetChairCount() + EXTRA_ROWS)
        add(nullptr);
    m_pBlock->SetSize(m_nTotalWidth, RowHeight() * n);
    PlaceBlock();
    if (m_pVertBar && m_pHorzBar) {
        const double T = GetTop(), B = GetBottom();
        const double dVert = B - T - HeaderHeight() - m_pHorzBar->GetHeight();
        m_pVertBar->SetScrollInfo(m_pVertBar->GetScrollPosition().position, dVert, m_pBlock->GetHeight(), -1.0);
        m_pVertBar->NotifyOwner();
        const double dHorz = GetRight() - GetLeft() - m_pVertBar->GetWidth();
        m_pHorzBar->SetScrollInfo(m_pHorzBar->GetScrollPosition().position, dHorz, m_pBlock->GetWidth(), -1.0);
        m_pHorzBar->NotifyOwner();
    }
    m_pBlock->RedrawAll();
}

void CUserListBar::DrawHeader()
{
    CGameApp* pApp = CGameApp::Current();
    if (!m_pHeader || !pApp)
        return;
    const ImageRef header = GetImageRef(HEADER_IMAGE, 0);
    m_pHeader->Clear();
    m_pHeader->SetColor(pApp->GetPlayerViewHeaderColor(), 1.0);
    m_pHeader->SetFont(12, 400, WIDGET_FONT_FACE);
    m_pHeader->DrawImage(&header, 0, 0, 0, 0, 0.0, 1.0);
    const ImageRef divider = GetImageRef(DIVIDER_IMAGE, 0);
    int x = 0;
    for (size_t i = 0; i < m_Columns.size(); ++i) {
        const char* lpszTitle = m_Columns[i].lpszTitle ? m_Columns[i].lpszTitle : "";
        if (i == 0) {
            m_pHeader->DrawText(x + 3, 3, lpszTitle);
        } else {
            if (divider.record)
                m_pHeader->DrawImage(&divider, x, 2, -1, -1, 0.0, 1.0);
            m_pHeader->DrawText(x + 4, 3, lpszTitle);
        }
        x += m_Columns[i].nWidth;
    }
    m_pHeader->Refresh();
    if (m_pHeaderCorner) {
        m_pHeaderCorner->Clear();
        m_pHeaderCorner->DrawImage(&header, 0, 0, WholePart(m_pHeaderCorner->GetWidth()), HeaderHeight(), 0.0, 1.0);
        m_pHeaderCorner->Refresh();
    }
    const ImageRef corner = GetImageRef(CORNER_IMAGE, 0);
    if (m_pScrollCorner && corner.record && corner.height > 0) {
        m_pScrollCorner->Clear();
        m_pScrollCorner->DrawImage(&corner, 0, 0, 0, 0, 0.0, 1.0);
        m_pScrollCorner->Refresh();
    }
}

void CUserListBar::StepBar(CSkinScrollBar* pBar, double dPage, double dRange, int nPosition, bool bAlways)
{
    nPosition = std::clamp(nPosition, 0, pBar->GetMaxPosition());
    if (!bAlways && nPosition == pBar->GetPosition())
        return;
    pBar->SetScrollInfo(nPosition, dPage, dRange, -1.0);
    pBar->NotifyOwner();
}

void CUserListBar::ScrollUp()
{
    if (m_pVertBar && m_pBlock)
        StepBar(m_pVertBar, m_pVertBar->GetLength(), m_pBlock->GetHeight(), m_pVertBar->GetPosition() - RowHeight(),
                false);
}

void CUserListBar::ScrollDown()
{
    if (m_pVertBar && m_pBlock)
        StepBar(m_pVertBar, m_pVertBar->GetLength(), m_pBlock->GetHeight(), m_pVertBar->GetPosition() + RowHeight(),
                true);
}

void CUserListBar::ScrollLeft()
{
    if (m_pHorzBar && m_pBlock && m_pVertBar)
        StepBar(m_pHorzBar, GetRight() - GetLeft() - m_pVertBar->GetWidth(), m_pBlock->GetWidth(),
                m_pHorzBar->GetPosition() - HORIZONTAL_STEP, false);
}

void CUserListBar::ScrollRight()
{
    if (m_pHorzBar && m_pBlock && m_pVertBar)
        StepBar(m_pHorzBar, GetRight() - GetLeft() - m_pVertBar->GetWidth(), m_pBlock->GetWidth(),
                m_pHorzBar->GetPosition() + HORIZONTAL_STEP, true);
}

void CUserListBar::OnScroll(const ScrollPosition* pPosition, BOOL bVertical)
{
    if (!pPosition || !m_pBlock)
        return;
    if (bVertical) {
        PlaceTopLeft(m_pBlock, m_pBlock->GetLeft(), GetTop() + HeaderHeight() - pPosition->position);
    } else {
        PlaceTopLeft(m_pBlock, GetLeft() - pPosition->position, m_pBlock->GetTop());
        if (m_pHeader)
            PlaceTopLeft(m_pHeader, GetLeft() - pPosition->position, m_pHeader->GetTop());
    }
    m_pBlock->Refresh();
    if (m_pHeader)
        m_pHeader->Refresh();
}

DWORD CUserListBar::OnEvent(const ObjectEvent& event)
{
    switch (event.dwEventId) {
    case EVENT_SCROLL_CHANGED:
        OnScroll(ParamPtr<const ScrollPosition>(event.param1), event.param2 != 0);
        return 1;
    case EVENT_SCROLL_RIGHT:
        ScrollRight();
        return 1;
    case EVENT_SCROLL_LEFT:
        ScrollLeft();
        return 1;
    case EVENT_SCROLL_UP:
        ScrollUp();
        return 1;
    case EVENT_SCROLL_DOWN:
        ScrollDown();
        return 1;
    case EVENT_USER_LIST_REFRESH:
        RefreshUsers();
        return 1;
    case EVENT_USER_LIST_BLOCK_REFRESH:
        if (m_pBlock)
            m_pBlock->ClearAllowedWatchers();
        return Control::OnEvent(event);
    default:
        return Control::OnEvent(event);
    }
}
