// The side column's hand-offs to the chat box (the three roads of a line, the notice, the
// face picker, the view's clearing and layout), to the peer-text sanitiser and to the
// screenshot writer.
//
// The chat box, its view, the sanitiser and the writer are built on their own branch; until
// they land, the column has no chat box (every road below finds none and writes nothing),
// another player's text is escaped whole, so that none of it reads as markup, and a
// screenshot fails.

#include "framework/app/GameApp.h"
#include "framework/app/MarkupText.h"
#include "framework/panels/SystemLayer.h"

std::string CSystemLayer::PeerText(const std::string& text) { return EscapeMarkup(text); }

BOOL CSystemLayer::HasChatBox() { return FindBar(CHAT_BOX_NAME) != nullptr; }

void CSystemLayer::AddChatText(const std::string& line)
{
    if (CGameApp* pApp = App())
        pApp->AddChatText(line.c_str());
}

void CSystemLayer::AddToChatBox(const std::string&) {}

void CSystemLayer::AddToChatView(const std::string&) {}

void CSystemLayer::LayoutChatBox() {}

void CSystemLayer::ClearChat() {}

void CSystemLayer::ShowFacePicker() {}

void CSystemLayer::ShowNotice(LPCSTR) {}

void CSystemLayer::CreateChatBox() {}

BOOL CSystemLayer::WriteScreenshot(LPCSTR, int) { return FALSE; }
