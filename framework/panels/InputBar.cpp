#include "framework/panels/InputBar.h"

#include <algorithm>

#include "engine/objects/Button.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/KeyColor.h"
#include "engine/objects/PopupMenu.h"
#include "engine/richtext/RichEditBox.h"
#include "framework/panels/SystemLayer.h"
#include "framework/panels/ThreeSlices.h"

namespace {

// The parts follow the background's moves, depth and refreshes, not its size: the bar's
// size is the background's alone.
constexpr DWORD PART_LINKS = LINK_POSITION | LINK_DEPTH | LINK_REFRESH | LINK_ROTATE;
constexpr int EDIT_WIDTH = 168;
constexpr DWORD EDIT_STYLE = 0x42000; // single line with a history
constexpr COLORREF EDIT_TEXT_COLOR = 0x414A28;
constexpr double INPUT_BOX_DEPTH = 0.1;
constexpr double EDIT_DEPTH = 0.2;
constexpr double QUICK_CHAT_DEPTH = 0.3;
constexpr int ITEM_FIRST_X = 20;
constexpr int ITEM_GAP = 10;
constexpr int ITEM_TOP = 6;
constexpr int INPUT_BOX_LEFT = 10;
constexpr int INPUT_BOX_TOP = 32;
constexpr int INPUT_BOX_RIGHT_GAP = 28;
constexpr int EDIT_RIGHT_GAP = 8;
constexpr int SEND_RIGHT_GAP = 10;
constexpr int MENU_ITEM_WIDTH = 200;
constexpr int MENU_ITEM_HEIGHT = 20;
constexpr int MENU_FONT_SIZE = 12;
constexpr COLORREF MENU_KEY_COLOR = 0x2E7412;
constexpr COLORREF MENU_ITEM_COLOR = 0xA40755;
constexpr double MENU_DEPTH = 10000.0;

ImageRef Frame(GameObject& owner, const char* name) { return static_cast<UIObject&>(owner).GetImageRef(name, 0); }

int FrameWidth(const ImageRef& frame) { return frame.record ? frame.width : 0; }
int FrameHeight(const ImageRef& frame) { return frame.record ? frame.height : 0; }

DWORD SubSystemId(UIObject& owner)
{
    GameObject* pSubSystem = owner.FindObjectByName("SubSystem");
    return pSubSystem ? pSubSystem->GetId() : 0;
}

} // namespace

void CInputBar::Create()
{
    SetName(INPUT_BAR_NAME);
    const ImageRef bar = Frame(*this, "SystemInputBar");
    const ImageRef quick = Frame(*this, "btnQuickChat");
    const ImageRef send = Frame(*this, "btnSendChat");
    const ImageRef box = Frame(*this, "InputBoxBkg");
    const DWORD dwSubSystem = SubSystemId(*this);

    m_pBackground = CreateCanvas(FrameWidth(bar), FrameHeight(bar), KEY_COLOR_MAGENTA);
    if (!m_pBackground)
        return;
    m_pBackground->DrawImage(&bar, 0, 0, 0, 0, 0.0, 1.0);
    m_pBackground->Show();
    m_pBackground->Refresh();
    SetTarget(m_pBackground, LINK_PART);

    m_pInputBox = CreateCanvas(FrameWidth(box), FrameHeight(box), KEY_COLOR_MAGENTA);
    if (m_pInputBox) {
        m_pInputBox->DrawImage(&box, 0, 0, 0, 0, 0.0, 1.0);
        m_pInputBox->Show();
        m_pInputBox->SetDepth(GetDepth() + INPUT_BOX_DEPTH);
        m_pInputBox->Refresh();
        m_pBackground->AddChild(m_pInputBox, PART_LINKS);
    }

    m_pEdit = new RichEditBox;
    AddToScene(m_pEdit);
    m_pEdit->Create(EDIT_WIDTH, FrameHeight(box) - 4, EDIT_STYLE);
    m_pEdit->SetBackColor(KEY_COLOR_MAGENTA);
    m_pEdit->SetTextColor(EDIT_TEXT_COLOR);
    m_pEdit->SetDepth(GetDepth() + EDIT_DEPTH);
    m_pEdit->Show();
    m_pEdit->Refresh();
    m_pEdit->SetSubmitTarget(dwSubSystem, EVENT_SIDE_LINE_SUBMITTED, FALSE);
    m_pBackground->AddChild(m_pEdit, PART_LINKS);

    m_pQuickChat = MakeButton(quick, dwSubSystem, EVENT_SIDE_QUICK_CHAT);
    m_pQuickChat->SetFireOnPress();
    m_pQuickChat->SetDepth(GetDepth() + QUICK_CHAT_DEPTH);
    m_pQuickChat->Show();
    m_pBackground->AddChild(m_pQuickChat, PART_LINKS);

    m_pSend = MakeButton(send, dwSubSystem, EVENT_SIDE_SEND_BUTTON);
    m_pSend->Show();
    m_pBackground->AddChild(m_pSend, PART_LINKS);

    Layout();
}

Button* CInputBar::MakeButton(const ImageRef& image, DWORD dwSubSystem, DWORD dwEvent)
{
    auto* pButton = new Button;
    AddToScene(pButton);
    const ObjectEvent click{dwSubSystem, dwEvent, 0, 0};
    pButton->Create(&image, &click, 0, 0);
    pButton->SetSound(1, "SndTouchButton");
    pButton->SetSound(2, "SndHitButton");
    return pButton;
}

void CInputBar::Layout()
{
    if (!m_pBackground)
        return;
    const double dLeft = GetLeft(), dTop = GetTop();
    const int nWidth = static_cast<int>(GetWidth());
    const int nHeight = static_cast<int>(GetHeight());

    double x = ITEM_FIRST_X;
    for (GameObject* pItem : m_pItems) {
        if (!pItem)
            continue;
        pItem->MoveTo(dLeft + x, dTop + pItem->GetHeight() / 2 + ITEM_TOP);
        pItem->Refresh();
        x = static_cast<int>(x + pItem->GetWidth() + ITEM_GAP);
    }

    const ImageRef bar = Frame(*this, "SystemInputBar");
    m_pBackground->ResizeBuffer(nWidth, nHeight);
    m_pBackground->Clear();
    DrawThreeSlices(m_pBackground, bar, 0, 0, nWidth, nHeight);
    m_pBackground->Refresh();

    LayoutInputBox(nWidth);
    CentreSilverDialogs();
}

void CInputBar::LayoutInputBox(int nWidth)
{
    if (!m_pInputBox || !m_pEdit)
        return;
    const double dLeft = GetLeft(), dTop = GetTop();
    const ImageRef box = Frame(*this, "InputBoxBkg");
    const int nQuickWidth = FrameWidth(Frame(*this, "btnQuickChat"));
    const int nSendWidth = FrameWidth(Frame(*this, "btnSendChat"));
    const int nBoxWidth = nWidth - nSendWidth - INPUT_BOX_RIGHT_GAP;
    const int nBoxHeight = FrameHeight(box);

    m_pInputBox->ResizeBuffer(nBoxWidth, nBoxHeight);
    m_pInputBox->SetSize(nBoxWidth, nBoxHeight);
    m_pInputBox->Refresh();
    m_pInputBox->Clear();
    if (nBoxWidth > FrameWidth(box)) {
        DrawThreeSlices(m_pInputBox, box, 0, 0, nBoxWidth, nBoxHeight);
    } else if (box.record && nBoxWidth > 0) {
        // Narrower than the image: both ends kept, the middle cut out.
        const int nLeftPart = (nBoxWidth + 1) / 2;
        const int nRightPart = nBoxWidth - nLeftPart;
        ImageRef left = box;
        left.width = nLeftPart;
        m_pInputBox->DrawImage(&left, 0, 0, nLeftPart, nBoxHeight, 0.0, 1.0);
        if (nRightPart > 0) {
            ImageRef right = box;
            right.x += box.width - nRightPart;
            right.width = nRightPart;
            m_pInputBox->DrawImage(&right, nLeftPart, 0, nRightPart, nBoxHeight, 0.0, 1.0);
        }
    }
    const double dBoxX = dLeft + nBoxWidth / 2 + INPUT_BOX_LEFT;
    const double dBoxY = dTop + nBoxHeight / 2.0 + INPUT_BOX_TOP;
    m_pInputBox->MoveTo(dBoxX, dBoxY);
    m_pInputBox->Refresh();

    const int nEditWidth = nBoxWidth - nQuickWidth - EDIT_RIGHT_GAP;
    const int nEditHeight = static_cast<int>(m_pEdit->GetHeight());
    m_pEdit->GameObject::Resize(nEditWidth, nEditHeight);
    m_pEdit->Resize(nEditWidth, nEditHeight);
    m_pEdit->Refresh();
    m_pEdit->MoveTo(dBoxX - nQuickWidth / 2.0 + 3, dBoxY);

    const double dBoxRight = dLeft + INPUT_BOX_LEFT + nBoxWidth;
    if (m_pQuickChat) {
        m_pQuickChat->MoveTo(dBoxRight - m_pQuickChat->GetWidth() / 2 + 1, m_pEdit->GetY());
        m_pQuickChat->Refresh();
    }
    if (m_pSend) {
        m_pSend->MoveTo(dLeft + nWidth - m_pSend->GetWidth() / 2 - SEND_RIGHT_GAP, m_pEdit->GetY());
        m_pSend->Refresh();
    }
}

int CInputBar::AddBarItem(GameObject* pItem)
{
    for (GameObject*& pPlace : m_pItems) {
        if (pPlace)
            continue;
        pPlace = pItem;
        Layout();
        return 1;
    }
    return 0;
}

GameObject* CInputBar::GetBarItem(int nIndex) const
{
    return nIndex >= 0 && nIndex < INPUT_BAR_ITEMS ? m_pItems[nIndex] : nullptr;
}

void CInputBar::AppendInputText(LPCSTR lpszText)
{
    if (!m_pEdit || !lpszText)
        return;
    m_pEdit->AddText(lpszText);
    m_pEdit->TakeFocus();
}

void CInputBar::ClearInput()
{
    if (m_pEdit)
        m_pEdit->Clear();
}

void CInputBar::SubmitInput()
{
    if (m_pEdit)
        m_pEdit->OnEnter();
}

int CInputBar::GetInputLength() { return m_pEdit ? m_pEdit->GetElementCount() : 0; }

void CInputBar::AddQuickPhrase(LPCSTR lpszText)
{
    if (!lpszText)
        return;
    if (!m_pPhraseMenu) {
        m_pPhraseMenu = new PopupMenu;
        AddToScene(m_pPhraseMenu);
        m_pPhraseMenu->Create(MENU_ITEM_WIDTH, MENU_ITEM_HEIGHT, MENU_FONT_SIZE, MENU_KEY_COLOR);
        m_pPhraseMenu->BringToTop();
        m_pPhraseMenu->SetFocusable(TRUE);
        m_pPhraseMenu->SetDepth(MENU_DEPTH);
        m_pPhraseMenu->Hide();
    }
    m_phrases.emplace_back(lpszText);
    const ObjectEvent click{SubSystemId(*this), EVENT_SIDE_PHRASE_PICKED, ParamOf(m_phrases.back().c_str()),
                            ParamOf(m_pPhraseMenu)};
    m_pPhraseMenu->AddItem(m_phrases.back().c_str(), &click, MENU_ITEM_COLOR, 0);
}

void CInputBar::ToggleQuickPhraseMenu()
{
    if (!m_pPhraseMenu)
        return;
    if (m_pPhraseMenu->IsShown()) {
        HidePhraseMenu();
        return;
    }
    SetFocusObject(m_pPhraseMenu->GetId());
    // Right-aligned on the button above it, but never out over the bar's left edge: a narrow
    // side column has less room left of the button than the menu is wide.
    if (m_pQuickChat)
        m_pPhraseMenu->MoveTo(std::max(m_pQuickChat->GetRight(), GetLeft() + m_pPhraseMenu->GetWidth()) -
                                  m_pPhraseMenu->GetWidth() / 2,
                              m_pQuickChat->GetTop() - m_pPhraseMenu->GetHeight() / 2);
    m_pPhraseMenu->Show();
    m_pPhraseMenu->Refresh();
}

void CInputBar::HidePhraseMenu()
{
    if (!m_pPhraseMenu)
        return;
    m_pPhraseMenu->Hide();
    m_pPhraseMenu->Refresh();
}
