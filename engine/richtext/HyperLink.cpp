/*
 * Gives a stretch of rich text its link behaviour: the link text, the id of the owning box and an
 * optional hover picture. Create must run first, since the other operations work on what it
 * stores. A click posts the link text to the box, which opens it, and hovering fades the picture
 * in over the box's text canvas.
 */
#include "engine/richtext/HyperLink.h"

#include "engine/objects/CanvasObject.h"
#include "engine/objects/PictureObject.h"
#include "engine/objects/WidgetSupport.h"
#include "engine/richtext/RichTextBox.h"
#include "engine/richtext/RichTextEvents.h"

// The hover picture is linked with LINK_DELETE, so the object module deletes it with the link.
HyperLink::~HyperLink() = default;

void HyperLink::Create(const char* linkText, const char* pictureName, DWORD targetId)
{
    m_strLink = linkText ? linkText : "";
    m_dwTargetId = targetId;
    if (pictureName && *pictureName) {
        m_pHover = CreatePicture(GetImageRef(pictureName, 0));
        if (m_pHover) {
            AddChild(m_pHover, LINK_DELETE);
            m_pHover->Hide();
            m_pHover->Refresh();
        }
    }
}

void HyperLink::Activate(int32_t, int32_t)
{
    if (!m_strLink.empty())
        PostTextEvent(*this, m_dwTargetId, EVENT_OPEN_LINK, m_strLink.c_str());
}

void HyperLink::ShowHover(int32_t, int32_t)
{
    if (!m_pHover)
        return;
    // Without its box the picture has no place to go: it stays hidden.
    auto* box = dynamic_cast<RichTextBox*>(FindObject(m_dwTargetId));
    CanvasObject* text = box ? box->GetTextCanvas() : nullptr;
    if (!text)
        return;
    // One step above the value of GetDepthAbove, so that the picture covers the box's content.
    m_pHover->SetDepth(GetDepthAbove() + 1.0);
    m_pHover->SetAlpha(0.0);
    m_pHover->Show();
    m_pHover->MoveTo(text->GetX(), text->GetY());
    m_pHover->Refresh();
    // A fade left from an earlier hover would compete with the new one, so it is stopped before
    // FadeTo starts again from alpha 0.
    StopObjectActions(m_pHover->GetId());
    FadeTo(m_pHover, 0.1, 1.0, 0, nullptr);
}

void HyperLink::HideHover(int32_t, int32_t)
{
    if (!m_pHover)
        return;
    m_pHover->Hide();
    m_pHover->Refresh();
}

void HyperLink::ShowLinkCursor(int32_t, int32_t) { ShowWidgetHandCursor(*this, true); }
