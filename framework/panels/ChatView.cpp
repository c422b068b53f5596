#include "framework/panels/ChatView.h"

#include "engine/objects/CanvasObject.h"
#include "engine/objects/ScrollBar.h"
#include "engine/richtext/InlineObject.h"
#include "framework/app/ChatStyleTag.h"
#include "framework/app/GameApp.h"
#include "framework/panels/ThreeSlices.h"
#include "framework/web/Screenshot.h"
#include "framework/web/UrlFilter.h"
#include "net/Log.h"
#include "platform/display/DisplayWindows.h"
#include "platform/shell/Shell.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr double VBAR_SHIFT = 5.0;
constexpr size_t FACE_NAME_BYTES = 4;
constexpr COLORREF RESET_COLOR = 0;
constexpr int32_t RESET_SIZE = 12;

} // namespace

void CChatView::ResetTextStyle()
{
    m_crText = RESET_COLOR;
    m_nFontSize = RESET_SIZE;
    SetFaceName("宋体");
}

void CChatView::Resize(int32_t width, int32_t height)
{
    RichTextBox::Resize(width, height);
    if ((m_dwStyle & RICH_SCROLLBARS) && m_pVBar && m_bVBarShown)
        m_pVBar->MoveBy(VBAR_SHIFT, 0);
}

void CChatView::DrawBackImage(ImageRef ref, int32_t x, int32_t y, int32_t width, int32_t height)
{
    DrawThreeSlices(m_pBack, ref, x, y, width, height);
}

DWORD CChatView::ReadStyleTag(const std::string& body)
{
    const ChatStyleTag tag = ReadChatStyleTag(body);
    if (tag.bNotify)
        return 1;
    m_dwStyleFlags |= tag.dwFlags;
    if (tag.bColor)
        m_crText = tag.crColor;
    // Sizes below 1 keep the current size; large ones stop at the box's largest.
    if (tag.bSize && tag.nSize >= 1)
        m_nFontSize = static_cast<int32_t>(std::min<int64_t>(tag.nSize, m_nMaxFontSize));
    if (m_dwStyleFlags & ELEMENT_BOLD)
        m_nFontSize = std::min(m_nFontSize + 1, m_nMaxFontSize);
    if (tag.bFace)
        SetFaceName(tag.strFace);
    if (tag.bSelfLink)
        ReadSelfNamedLink();
    if (tag.bUrl)
        AddLinkText(tag.strUrl, tag.strUrl, "");
    if (tag.bUrlText)
        AddLinkText(tag.urlText[0], tag.urlText[1], tag.urlText.size() > 2 ? tag.urlText[2] : "");
    return tag.bTaken ? 1 : 0;
}

void CChatView::ReadSelfNamedLink()
{
    if (!(m_dwStyle & RICH_LINKS) || !m_pTagStart || !m_pScanResume)
        return;
    const char* text = m_pScanResume; // past the tag's '>'
    const char* open = std::strchr(text, '<');
    const char* close = std::strchr(text, '>');
    if (!open || open[1] != '>' || (close && close < open) || open == text)
        return;
    const std::string word(text, open);
    AddLinkText(word, word, "");
    m_pScanResume = open + 2; // the "<>" belongs to the link: it restores nothing
}

DWORD CChatView::ReadObjectTag(const std::string& body)
{
    if (body.find('#') == std::string::npos)
        return RichTextBox::ReadObjectTag(body);
    if (body.size() < 1 + FACE_NAME_BYTES)
        return 0;
    const std::string name = body.substr(1, FACE_NAME_BYTES);
    const std::string image = "pqf" + name;
    if (!GetImageRef(image.c_str(), 0).record)
        return 0;
    auto* face = new InlineObject();
    AddToScene(face);
    if (!face->IsRegistered()) {
        delete face;
        return 0;
    }
    face->CreateAnimation(image.c_str(), 0, 0);
    face->SetDescription(("#" + name).c_str());
    AppendElement(AddObjectElement(face));
    return 1;
}

void CChatView::OpenLink(const char* url)
{
    if (!url || !*url)
        return;
    // Links come from the server's lines and from other players: only the screenshot
    // folder, as a folder, and web addresses are opened.
    if (ShellFolderLiesIn(url, GetScreenshotFolder())) {
        const auto result =
            reinterpret_cast<intptr_t>(ShellExecuteA(HWND{}, nullptr, "explorer", url, nullptr, SW_SHOWNORMAL));
        if (result <= 32)
            LogPrintf("chat link: folder not opened (%d)", static_cast<int>(result));
        return;
    }
    if (StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://")) {
        if (auto* pApp = CGameApp::Current())
            pApp->OpenWebPage(url, TRUE);
        return;
    }
    LogPrintf("chat link refused: %.64s", url);
}

void CChatView::OnFocusLost()
{
    ClearSelection();
    RichTextBox::OnFocusLost();
}
