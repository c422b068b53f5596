// The side column's hand-offs to the chat box: the three roads of a line, the notice, the
// face picker and the view's clearing and layout, and the sanitiser of other players' text.

#include "framework/app/GameApp.h"
#include "framework/app/PeerText.h"
#include "framework/panels/ChatBox.h"
#include "framework/panels/ChatView.h"
#include "framework/panels/SystemLayer.h"

std::string CSystemLayer::PeerText(const std::string& text) { return SanitizePeerText(text); }

CChatBox* CSystemLayer::FindChatBox() { return dynamic_cast<CChatBox*>(FindBar(CHAT_BOX_NAME)); }

BOOL CSystemLayer::HasChatBox() { return FindChatBox() != nullptr; }

void CSystemLayer::CreateChatBox() { AddToScene(new CChatBox); }

void CSystemLayer::AddChatText(const std::string& line)
{
    if (CGameApp* pApp = CGameApp::Current())
        pApp->AddChatText(line.c_str());
}

void CSystemLayer::AddToChatBox(const std::string& line)
{
    if (CChatBox* pBox = FindChatBox())
        pBox->AddText(line.c_str());
}

void CSystemLayer::AddToChatView(const std::string& line)
{
    CChatBox* pBox = FindChatBox();
    if (CChatView* pView = pBox ? pBox->GetView() : nullptr)
        pView->AddText(line.c_str());
}

void CSystemLayer::LayoutChatBox()
{
    if (CChatBox* pBox = FindChatBox())
        pBox->LayoutContent();
}

void CSystemLayer::ClearChat()
{
    if (CChatBox* pBox = FindChatBox())
        pBox->ClearChat();
}

void CSystemLayer::ShowFacePicker()
{
    if (CChatBox* pBox = FindChatBox())
        pBox->ToggleFacePicker();
}

void CSystemLayer::ShowNotice(LPCSTR lpszText)
{
    if (CChatBox* pBox = FindChatBox())
        pBox->ShowNotice(lpszText);
}
