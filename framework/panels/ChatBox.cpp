#include "framework/panels/ChatBox.h"

#include "engine/modules/input/InputState.h"
#include "engine/objects/Button.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/ObjectFlags.h"
#include "engine/objects/ObjectModule.h"
#include "framework/panels/ChatView.h"
#include "framework/panels/SceneHost.h"
#include "framework/panels/SystemLayer.h"

#include <cstdlib>

namespace {

constexpr DWORD VIEW_STYLE = RICH_SCROLLBARS | RICH_KEEP_IN_VIEW | RICH_SELECTABLE | RICH_EXTRA | RICH_LINKS;
constexpr DWORD VIEW_CREATE_ARG = 512;
constexpr COLORREF VIEW_BACK = 0xFF00FF; // the view's key colour: the box's pictures show through
constexpr int32_t CHAT_MAX_FONT_SIZE = 30;
constexpr int32_t NOTICE_MAX_FONT_SIZE = 3000;
constexpr int32_t AFTER_NOTICE_MAX_FONT_SIZE = 300;
constexpr int32_t CHAT_FONT_SIZE = 12;
constexpr int32_t CHAT_LINE_SPACING = 5;
constexpr int32_t TEXT_OFFSET_Y = 3;
constexpr int32_t TEXT_MARGIN_X = 12;
constexpr int32_t TEXT_MARGIN_Y = 7;
// The view follows the box's place, depth and visibility and goes with it.
constexpr DWORD LINK_VIEW = LINK_DELETE | LINK_REFRESH | LINK_DEPTH | LINK_POSITION | LINK_SHOW | LINK_HIDE;
constexpr int PICKER_COLUMNS = 10;
constexpr int PICKER_ROWS = 8;
constexpr int PICKER_FACE_SIZE = 32;
constexpr int PICKER_MARGIN = 2;
constexpr double PICKER_RIGHT_GAP = 50.0;
constexpr double PICKER_DEPTH = 10000.0;
const char* const FACE_BUTTON = "系统栏表情按钮";
const char* const FACE_INDEX = "表情索引.text";

} // namespace

void CChatBox::Create()
{
    SetName("ChatBox");
    m_pView = new CChatView;
    AddToScene(m_pView);
    if (!m_pView->IsRegistered()) {
        delete m_pView;
        m_pView = nullptr;
        return;
    }
    m_pView->Create(100, 50, VIEW_STYLE, VIEW_CREATE_ARG);
    AddChild(m_pView, LINK_VIEW);
    m_pView->SetBackColor(VIEW_BACK);
    m_pView->Show();
    m_pView->SetMaxFontSize(CHAT_MAX_FONT_SIZE);
    m_pView->SetFontSize(CHAT_FONT_SIZE);
    m_pView->SetTextColor(0);
    m_pView->SetLineSpacing(CHAT_LINE_SPACING);
    LayoutContent();
}

void CChatBox::LayoutContent()
{
    PlaceFacePicker();
    if (!m_pView)
        return;
    const auto width = static_cast<int32_t>(GetWidth());
    const auto height = static_cast<int32_t>(GetHeight());
    m_pView->MoveTo(GetX(), GetY());
    if (width < 1 || height < 1)
        return;
    m_pView->SetBackSize(width, height);
    const ImageRef top = GetImageRef("SystemChatBox1", 0);
    const ImageRef tile = GetImageRef("SystemChatBox2", 0);
    const int32_t topHeight = top.record ? top.height : 0;
    if (top.record)
        m_pView->DrawBackImage(top, 0, 0, width, topHeight);
    // Without a tile height only the top is drawn.
    if (tile.record && tile.height > 0)
        for (int32_t y = topHeight; y < height; y += tile.height)
            m_pView->DrawBackImage(tile, 0, y, width, tile.height);
    m_pView->SetTextOffset(0, TEXT_OFFSET_Y);
    m_pView->Resize(width - TEXT_MARGIN_X, height - TEXT_MARGIN_Y);
    m_pView->Refresh();
}

Button* CChatBox::FindFaceButton() { return dynamic_cast<Button*>(FindObjectByName(FACE_BUTTON)); }

void CChatBox::ToggleFacePicker()
{
    Button* pButton = FindFaceButton();
    if (!m_pFacePicker) {
        m_pFacePicker = new CFacePicker;
        AddToScene(m_pFacePicker);
        if (!m_pFacePicker->IsRegistered()) {
            delete m_pFacePicker;
            m_pFacePicker = nullptr;
            return;
        }
        m_pFacePicker->CreateGrid(PICKER_COLUMNS, PICKER_ROWS, PICKER_FACE_SIZE, PICKER_MARGIN);
        m_pFacePicker->Show();
        m_pFacePicker->SetFocusable(TRUE);
        m_pFacePicker->Refresh();
        m_pFacePicker->BindEvent(EVENT_FOCUS_LOST, GetId(), EVENT_FACE_PICKER_BLUR, 0, 0);
        PlaceFacePicker();
        LoadFaceIndex();
        SetFocusObject(m_pFacePicker->GetId());
        if (pButton)
            pButton->SetChecked(TRUE);
        return;
    }
    if (pButton && pButton->IsChecked()) {
        m_pFacePicker->Hide();
        SetFocusObject(0);
        pButton->SetChecked(FALSE);
        m_pFacePicker->Refresh();
        return;
    }
    m_pFacePicker->Show();
    PlaceFacePicker();
    SetFocusObject(m_pFacePicker->GetId());
    if (pButton)
        pButton->SetChecked(TRUE);
    m_pFacePicker->Refresh();
}

std::vector<FaceRecord> CChatBox::ParseFaceIndex(const std::string& strIndex)
{
    std::vector<FaceRecord> faces;
    size_t start = 0;
    while (start < strIndex.size()) {
        size_t stop = strIndex.find('|', start);
        if (stop == std::string::npos)
            stop = strIndex.size();
        const std::string item = strIndex.substr(start, stop - start);
        start = stop + 1;
        const size_t equals = item.find('=');
        if (equals == std::string::npos || equals == 0)
            continue;
        const std::string name = item.substr(0, equals);
        faces.push_back(FaceRecord{name, "#" + name, std::atoi(item.c_str() + equals + 1)});
    }
    return faces;
}

void CChatBox::LoadFaceIndex()
{
    if (!m_pFacePicker)
        return;
    const BYTE* pData = GetResourceData(FACE_INDEX);
    for (const FaceRecord& face : ParseFaceIndex(pData ? reinterpret_cast<const char*>(pData) : ""))
        m_pFacePicker->AddFace(face.strName.c_str(), face.strCode.c_str(), face.nFrameCount);
    m_pFacePicker->DrawPage();
}

void CChatBox::PlaceFacePicker()
{
    if (!m_pFacePicker)
        return;
    // Above the input bar at the bottom of the side column's rectangle (the layer object
    // itself is not where the column is drawn); the box's own rectangle without a scene.
    RECT column{};
    GetSubSystemRect(&column);
    const bool bColumn = column.right > column.left && column.bottom > column.top;
    auto* pLayer = dynamic_cast<CSystemLayer*>(FindObjectByName("SubSystem"));
    const double right = bColumn ? column.right : GetRight();
    const double bottom = bColumn ? column.bottom - (pLayer ? pLayer->GetInputBarHeight() : 0) : GetBottom();
    m_pFacePicker->MoveTo(static_cast<int>(right - m_pFacePicker->GetWidth() / 2 - PICKER_RIGHT_GAP),
                          static_cast<int>(bottom - m_pFacePicker->GetHeight() / 2));
    m_pFacePicker->SetDepth(PICKER_DEPTH);
    m_pFacePicker->Refresh();
}

void CChatBox::ClearChat()
{
    if (m_pView)
        m_pView->Clear();
}

void CChatBox::AddText(const char* pszMarkup)
{
    if (!m_pView)
        return;
    m_pView->ResetTextStyle();
    m_pView->AddText(pszMarkup);
    m_pView->ScrollToEnd();
}

void CChatBox::ShowNotice(const char* pszMarkup)
{
    if (!m_pView)
        return;
    m_pView->ResetTextStyle();
    const bool bLinksWereOff = (m_pView->GetStyle() & RICH_LINKS) == 0;
    if (bLinksWereOff)
        m_pView->EnableLinks(true);
    m_pView->SetMaxFontSize(NOTICE_MAX_FONT_SIZE);
    m_pView->AddText(pszMarkup);
    m_pView->ScrollToEnd();
    if (bLinksWereOff)
        m_pView->EnableLinks(false);
    m_pView->SetMaxFontSize(AFTER_NOTICE_MAX_FONT_SIZE);
}

DWORD CChatBox::OnEvent(const ObjectEvent& event)
{
    if (event.dwEventId != EVENT_FACE_PICKER_BLUR)
        return Control::OnEvent(event);
    Button* pButton = FindFaceButton();
    if (m_pFacePicker && m_pFacePicker->IsShown()) {
        // A press on the face button closes the picker through the button's own click.
        const InputState* state = GetModule() ? GetModule()->FindInputState(event.param2) : nullptr;
        if (pButton && state && pButton->HitTest(state->x, state->y))
            return 1;
        if (pButton)
            pButton->SetChecked(FALSE);
        m_pFacePicker->Hide();
        m_pFacePicker->Refresh();
        return 1;
    }
    if (pButton)
        pButton->SetChecked(FALSE);
    return 1;
}
