#include "framework/panels/DropCombo.h"

#include <algorithm>
#include <string>

#include "engine/objects/Button.h"
#include "engine/objects/CanvasObject.h"
#include "framework/panels/DropList.h"
#include "framework/panels/EditBox.h"
#include "framework/panels/FramePart.h"

namespace {

constexpr const char* BUTTON_IMAGE = "btnQuickChat";
constexpr COLORREF LIST_KEY = 0x2E7412;
constexpr COLORREF ENTRY_COLOUR = 0xA40755;
constexpr int LIST_ITEM_HEIGHT = 20;
constexpr int LIST_FONT = 12;
constexpr double LIST_DEPTH = 95000.0;
constexpr int EDIT_BUTTON_ROOM = 20;
constexpr DWORD BUTTON_PICTURE_FLAGS = 4;

} // namespace

void CDropCombo::Create()
{
    if (!CreateField(GetImageRef(FIELD_IMAGE, 0), EDIT_BUTTON_ROOM))
        return;
    auto* pBack = dynamic_cast<CanvasObject*>(GetTarget());
    const ImageRef button = GetImageRef(BUTTON_IMAGE, 0);
    m_pButton = new Button;
    AddToScene(m_pButton);
    if (!m_pButton->IsRegistered()) {
        delete m_pButton;
        m_pButton = nullptr;
        return;
    }
    const ObjectEvent toggle{GetId(), EVENT_DROP_TOGGLE, 0, 0};
    m_pButton->Create(&button, &toggle, 0, BUTTON_PICTURE_FLAGS);
    m_pButton->SetSound(1, "SndTouchButton");
    m_pButton->SetSound(2, "SndHitButton");
    m_pButton->SetFireOnPress();
    m_pButton->SetDepth(GetDepth() + 0.2);
    m_pButton->Refresh();
    pBack->AddChild(m_pButton, FIELD_PART_LINKS);
    Layout();
}

void CDropCombo::Layout()
{
    auto* pBack = dynamic_cast<CanvasObject*>(GetTarget());
    CanvasObject* pFace = GetFace();
    CEditBox* pEdit = GetEditBox();
    if (!pBack || !pFace)
        return;
    const ImageRef back = GetImageRef(FIELD_IMAGE, 0);
    const ImageRef button = GetImageRef(BUTTON_IMAGE, 0);
    const int bw = button.record ? button.width : 0;
    const int bgw = back.record ? back.width : 0;
    const int bgh = back.record ? back.height : 0;
    if (m_nWidth == 0)
        m_nWidth = bgw;
    const int W = m_nWidth;
    pBack->ResizeBuffer(W, bgh);
    pBack->Resize(W, bgh);
    pFace->ResizeBuffer(W, bgh);
    pFace->Resize(W, bgh);
    pFace->Clear();
    if (W > bgw) {
        // Both ends at their own size, a 2-pixel column of the middle stretched between them.
        const int half = bgw / 2;
        DrawFramePart(pFace, back, FramePiece{0, 0, half, bgh}, FramePiece{0, 0, half, bgh});
        DrawFramePart(pFace, back, FramePiece{half, 0, 2, bgh}, FramePiece{half, 0, W - 2 * half, bgh});
        DrawFramePart(pFace, back, FramePiece{bgw - half, 0, half, bgh}, FramePiece{W - half, 0, half, bgh});
    } else {
        // The image's two ends joined in the middle.
        const int half = (W + 1) / 2;
        DrawFramePart(pFace, back, FramePiece{0, 0, half, bgh}, FramePiece{0, 0, half, bgh});
        DrawFramePart(pFace, back, FramePiece{bgw - (W - half), 0, W - half, bgh}, FramePiece{half, 0, W - half, bgh});
    }
    const double dTop = GetTop();
    pFace->MoveTo(GetLeft() + W / 2.0, dTop + bgh / 2.0);
    pFace->Show();
    pFace->Refresh();
    if (pEdit) {
        const int nEditHeight = static_cast<int>(pEdit->GetHeight());
        pEdit->GameObject::Resize(W - bw, nEditHeight);
        pEdit->Resize(W - bw, nEditHeight);
        pEdit->MoveTo(pFace->GetX() - bw / 2.0 + 3, dTop + bgh / 2.0);
        pEdit->Show();
        pEdit->Refresh();
    }
    if (m_pButton) {
        m_pButton->MoveTo(pFace->GetRight() - bw / 2.0 + 1, pEdit ? pEdit->GetY() : dTop + bgh / 2.0);
        m_pButton->Show();
        m_pButton->Refresh();
    }
}

void CDropCombo::SetWidth(int nWidth)
{
    m_nWidth = nWidth;
    Layout();
}

void CDropCombo::SetText(const char* lpszText) { AppendEdit(lpszText); }

void CDropCombo::Clear() { ClearEdit(); }

void CDropCombo::AddItem(const char* lpszText)
{
    if (!m_pList) {
        m_pList = new CDropList;
        AddToScene(m_pList);
        if (!m_pList->IsRegistered()) {
            delete m_pList;
            m_pList = nullptr;
            return;
        }
        m_pList->Create(m_nWidth - 2, LIST_ITEM_HEIGHT, LIST_FONT, LIST_KEY);
        m_pList->BringToTop();
        m_pList->AddFlags(OBJECT_FLAG_FOCUSABLE);
        m_pList->SetDepth(LIST_DEPTH);
    }
    if (static_cast<int>(m_Entries.size()) >= DROP_ENTRIES_MAX) {
        m_pList->RemoveItem(m_Entries.front().c_str());
        m_Entries.pop_front();
    }
    const std::string& entry = m_Entries.emplace_back(lpszText ? lpszText : "");
    const ObjectEvent pick{GetId(), EVENT_DROP_PICKED, ParamOf(entry.c_str()), ParamOf(m_pList)};
    m_pList->AddItem(entry.c_str(), &pick, ENTRY_COLOUR, 0);
}

void CDropCombo::ToggleList()
{
    if (!m_pList)
        return;
    if (m_pList->IsShown()) {
        m_pList->Hide();
        m_pList->Refresh();
        return;
    }
    SetFocusObject(m_pList->GetTarget()->GetId()); // the canvas holds the focus flag
    if (m_pButton)
        m_pList->MoveTo(m_pButton->GetRight() - m_pList->GetWidth() / 2,
                        m_pButton->GetBottom() + m_pList->GetHeight() / 2);
    m_pList->Show();
    m_pList->Refresh();
}

void CDropCombo::SetFocus() { FocusEdit(); }

std::string CDropCombo::GetText() { return EditText(); }

DWORD CDropCombo::OnEvent(const ObjectEvent& event)
{
    if (event.dwEventId == EVENT_DROP_TOGGLE) {
        ToggleList();
    } else if (event.dwEventId == EVENT_DROP_PICKED && m_pList) {
        // Only the texts this combo handed out are read.
        const auto* pszText = ParamPtr<const char>(event.param1);
        const bool bOwn = std::any_of(m_Entries.begin(), m_Entries.end(),
                                      [&](const std::string& entry) { return entry.c_str() == pszText; });
        if (bOwn) {
            const std::string text = pszText;
            Clear();
            SetText(text.c_str());
        }
        m_pList->Hide();
        m_pList->Refresh();
    }
    return CFramedField::OnEvent(event);
}
