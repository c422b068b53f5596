#include "framework/panels/UserListBlock.h"

#include <algorithm>
#include <cstdio>

#include "engine/modules/input/InputState.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/KeyColor.h"
#include "engine/objects/WidgetMath.h"
#include "engine/objects/WidgetSupport.h"
#include "framework/app/GameApp.h"
#include "framework/app/MarkupText.h"
#include "framework/panels/SceneHost.h"
#include "net/HallHelpers.h"
#include "platform/afx/WinApp.h"

namespace {

constexpr const char* ROW_IMAGE = "UserListBlock";
constexpr const char* WATCH_ICON = "bit_LookOn";
constexpr int TEXT_LEFT = 4;
constexpr int TEXT_TOP = 12;
constexpr int NAME_LEFT = 34;
constexpr int PICTURE_WIDTH = 32;
constexpr int PICTURE_HEIGHT = 30;
// A text ends this far before its column's end, cut with dots when longer.
constexpr int FIELD_GAP = 2;
constexpr int SHORT_TEXT = 10;
constexpr int NICK_TEXT = 12;

// The text cut to n bytes, never inside a double-byte character; outside text never starts
// a colour tag on the canvas.
std::string Cut(const char* pszText, int n)
{
    char sz[64] = {};
    TruncateDbcsString(pszText, sz, n + 1);
    return CanvasText(sz);
}

// The field, zero-terminated within its array whatever the record holds.
template <size_t N> std::string Field(const char (&text)[N])
{
    return std::string(text, std::find(text, text + N, '\0'));
}

} // namespace

void CUserListBlock::Create(int nWidth, int nHeight)
{
    GameObject::SetSize(nWidth, nHeight);
    CanvasObject* pCanvas = CreateCanvas(nWidth, nHeight, KEY_COLOR_MAGENTA);
    if (!pCanvas)
        return;
    pCanvas->SetColor(0, 1.0);
    SetTarget(pCanvas, LINK_PART);
    pCanvas->BindEvent(EVENT_LBUTTON_DOWN, GetId(), EVENT_ROW_PICK, 0, 0);
    // The second press of a double click: its first press already picked the row and named the
    // player, so the name goes into the chat input once.
    pCanvas->BindEvent(EVENT_LDOUBLE_CLICK, GetId(), EVENT_ROW_NOTHING, 0, 0);
    pCanvas->BindEvent(EVENT_RBUTTON_DOWN, GetId(), EVENT_ROW_MENU, 0, 0);
    pCanvas->BindEvent(EVENT_MOUSE_MOVE, GetId(), EVENT_ROW_HOVER, 0, 0);
    pCanvas->BindEvent(EVENT_MOUSE_LEAVE, GetId(), EVENT_ROW_LEAVE, 0, 0);
    AddFlags(OBJECT_FLAG_FOCUSABLE);
}

void CUserListBlock::SelectRow(int nIndex)
{
    m_nMenuRow = nIndex;
    PlaySound("SndSelectBlock", 1, nullptr);
}

void CUserListBlock::ClearRows()
{
    m_Rows.clear();
    m_nMenuRow = -1;
}

void CUserListBlock::SetColumns(const std::vector<UserListColumn>* pColumns) { m_pColumns = pColumns; }

int CUserListBlock::AddRow(const UserRow& row)
{
    m_Rows.push_back(row);
    return GetRowCount();
}

const UserRow* CUserListBlock::GetRow(int nIndex) const { return HasRow(nIndex) ? &m_Rows[nIndex] : nullptr; }

int CUserListBlock::GetRowHeight()
{
    const ImageRef row = GetImageRef(ROW_IMAGE, 0);
    return row.record ? row.height : 0;
}

void CUserListBlock::SetSize(double dWidth, double dHeight)
{
    GameObject::SetSize(dWidth, dHeight);
    if (auto* pCanvas = dynamic_cast<CanvasObject*>(GetTarget());
        pCanvas && pCanvas != static_cast<GameObject*>(this)) {
        pCanvas->ResizeBuffer(WholePart(dWidth), WholePart(dHeight));
        pCanvas->Resize(dWidth, dHeight);
        pCanvas->Refresh();
    }
    Refresh();
}

void CUserListBlock::RedrawAll()
{
    auto* pCanvas = dynamic_cast<CanvasObject*>(GetTarget());
    if (!pCanvas)
        return;
    pCanvas->Clear();
    for (int i = 0; i < GetRowCount(); ++i)
        DrawRow(i);
    pCanvas->Refresh();
}

void CUserListBlock::DrawRow(int nIndex)
{
    auto* pCanvas = dynamic_cast<CanvasObject*>(GetTarget());
    CGameApp* pApp = CGameApp::Current();
    if (!HasRow(nIndex) || !pCanvas || !pApp)
        return;
    const UserRow& row = m_Rows[nIndex];
    const int h = GetRowHeight();
    const int y = nIndex * h;
    const int nWidth = WholePart(GetWidth());
    pCanvas->ClearRect(0, y, nWidth, y + h);
    pCanvas->SetColor(pApp->GetPlayerViewTextColor(), 1.0);
    const ImageRef back = GetImageRef(ROW_IMAGE, nIndex == m_nHoverRow ? 0 : row.nBackFrame % 2 + 1);
    pCanvas->DrawImage(&back, 0, y, nWidth, h, 0.0, 1.0);
    if (row.record.nUserID > 0) {
        pCanvas->SetFont(12, row.record.nUserID == pApp->GetUserID() ? 700 : 400, WIDGET_FONT_FACE);
        DrawColumns(row, y);
    }
    pCanvas->Refresh();
}

void CUserListBlock::DrawColumns(const UserRow& row, int y)
{
    auto* pCanvas = dynamic_cast<CanvasObject*>(GetTarget());
    CGameApp* pApp = CGameApp::Current();
    if (!m_pColumns || !pCanvas || !pApp)
        return;
    const PlayerRecord& record = row.record;
    const bool bWatcher = record.nLookOn != 0;
    char sz[32] = {};
    int x = 0;
    for (const UserListColumn& column : *m_pColumns) {
        std::string text;
        switch (column.nKind) {
        case USER_COLUMN_NAME:
            if (!bWatcher) {
                const std::string picture = GetCharacterImage(record.nCharacterID, CHARACTER_KIND_SMALL);
                const ImageRef image = picture.empty() ? ImageRef{} : GetImageRef(picture.c_str(), 0);
                if (image.record)
                    pCanvas->DrawImage(&image, x + 1, y + 1, PICTURE_WIDTH, PICTURE_HEIGHT, 0.0, 1.0);
            } else {
                const ImageRef icon = GetImageRef(WATCH_ICON, 0);
                if (icon.record)
                    pCanvas->DrawImage(&icon, x + 1 + (PICTURE_WIDTH - icon.width) / 2,
                                       y + 3 + (PICTURE_HEIGHT - icon.height) / 2, -1, -1, 0.0, 1.0);
            }
            text = CanvasText(Field(record.szUserName));
            break;
        case USER_COLUMN_SCORE:
            std::snprintf(sz, sizeof sz, "%d", record.nScore);
            text = sz;
            break;
        case USER_COLUMN_SILVER:
            std::snprintf(sz, sizeof sz, "%d", record.nSilver);
            text = sz;
            break;
        case USER_COLUMN_LEVEL:
            text = Cut(Field(record.szLevelName).c_str(), SHORT_TEXT);
            break;
        case USER_COLUMN_WEALTH:
            text = Cut(GetWealthTitle(record.nSilver, sz), SHORT_TEXT);
            break;
        case USER_COLUMN_WATCHED: {
            const PlayerRecord* pWatched = bWatcher ? pApp->GetPlayer(record.nChairNO) : nullptr;
            if (!pWatched)
                continue; // nothing drawn: the column takes no room
            text = Cut(Field(pWatched->szUserName).c_str(), SHORT_TEXT);
            break;
        }
        case USER_COLUMN_NICK:
            text = Cut(Field(record.szNickName).c_str(), NICK_TEXT);
            break;
        default:
            // Kind 6 shows nothing; the record carries no sex for kind 8.
            continue;
        }
        // Each text in its own column: a long one is cut, never drawn over the next.
        const int nLeft = column.nKind == USER_COLUMN_NAME ? NAME_LEFT : TEXT_LEFT;
        if (!text.empty())
            pCanvas->DrawText(x + nLeft, y + TEXT_TOP,
                              pCanvas->CutTextToWidth(text.c_str(), column.nWidth - nLeft - FIELD_GAP).c_str());
        x += column.nWidth;
    }
}

int CUserListBlock::RowAtPoint(int x, int y)
{
    GameObject* pCanvas = GetTarget();
    RECT clip{};
    if (!(pCanvas->GetFlags() & OBJECT_FLAG_CLIP) || !pCanvas->GetClipRect(&clip))
        return -1;
    if (x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom)
        return -1;
    if (x < pCanvas->GetLeft() || x >= pCanvas->GetRight() || y < pCanvas->GetTop() || y >= pCanvas->GetBottom())
        return -1;
    const int h = GetRowHeight();
    if (h <= 0)
        return -1;
    return WholePart(y - pCanvas->GetTop()) / h;
}

int CUserListBlock::RowOfEvent(const ObjectEvent& event, int* px, int* py)
{
    const InputState* pState = EventInputState(*this, event);
    if (!pState)
        return -1;
    if (px)
        *px = pState->x;
    if (py)
        *py = pState->y;
    return RowAtPoint(pState->x, pState->y);
}

std::string CUserListBlock::GetRowName(int nIndex)
{
    return HasRow(nIndex) ? Field(m_Rows[nIndex].record.szUserName) : "";
}

int CUserListBlock::GetRowUserID(int nIndex) { return HasRow(nIndex) ? m_Rows[nIndex].record.nUserID : 0; }

int CUserListBlock::GetRowCharacter(int nIndex) { return HasRow(nIndex) ? m_Rows[nIndex].record.nCharacterID : 0; }

int CUserListBlock::GetRowSilver(int nIndex) { return HasRow(nIndex) ? m_Rows[nIndex].record.nSilver : 0; }

int CUserListBlock::GetRowScore(int nIndex) { return HasRow(nIndex) ? m_Rows[nIndex].record.nScore : 0; }

std::string CUserListBlock::GetRowLevelName(int nIndex)
{
    return HasRow(nIndex) ? Field(m_Rows[nIndex].record.szLevelName) : "";
}

void CUserListBlock::RemoveAllowedWatcher(const int* pUserID)
{
    if (pUserID)
        m_AllowedWatchers.erase(*pUserID);
}

void CUserListBlock::OnHover(const ObjectEvent& event)
{
    const int nRow = RowOfEvent(event);
    if (!HasRow(nRow) || nRow == m_nHoverRow || m_Rows[nRow].record.nUserID <= 0)
        return;
    const int nOld = m_nHoverRow;
    if (HasRow(nOld))
        m_Rows[nOld].bHover = 0;
    m_nHoverRow = nRow;
    m_Rows[nRow].bHover = 1;
    DrawRow(nOld);
    DrawRow(nRow);
}

void CUserListBlock::OnLeave()
{
    const int nOld = m_nHoverRow;
    if (HasRow(nOld))
        m_Rows[nOld].bHover = 0;
    m_nHoverRow = -1;
    DrawRow(nOld);
}

DWORD CUserListBlock::OnEvent(const ObjectEvent& event)
{
    switch (event.dwEventId) {
    case EVENT_ROW_PICK:
        OnPick(event);
        return 1;
    case EVENT_ROW_MENU:
        OnOpenMenu(event);
        return 1;
    case EVENT_ROW_COPY_NAME:
        CopyName();
        return 1;
    case EVENT_ROW_HIDE_MENU:
        HideMenu();
        return 1;
    case EVENT_ROW_DETAILS:
        RequestDetails();
        return 1;
    case EVENT_ROW_CALL:
        CallPlayer();
        return 1;
    case EVENT_ROW_NOTHING:
        return 1;
    case EVENT_ROW_LEAVE:
        OnLeave();
        return 1;
    case EVENT_ROW_INFO_LINE:
        if (IsMenuShown())
            HideMenu();
        return 1;
    case EVENT_ROW_HOVER:
        OnHover(event);
        return 1;
    case EVENT_ROW_WATCH:
        ToggleWatchPermission();
        return 1;
    default:
        return Control::OnEvent(event);
    }
}
