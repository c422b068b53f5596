/*
 * Wraps a picture, animation or image button so that rich text can place it in a line like a
 * character. Each Create operation builds the picture through MakePicture and makes it the
 * control's target, and a button also binds the picture's pointer events back to this object.
 * OnEvent then turns those events into frame changes, and a click posts the data string to the
 * target object.
 */
#include "engine/richtext/InlineObject.h"

#include "engine/objects/EngineEvents.h"
#include "engine/objects/PictureObject.h"
#include "engine/objects/WidgetSupport.h"
#include "engine/richtext/RichTextEvents.h"

namespace {
// Frame indices within a button's image; the image has to hold its states in this order.
constexpr DWORD FRAME_NORMAL = 0;
constexpr DWORD FRAME_HOVER = 1;
constexpr DWORD FRAME_PRESSED = 2;
constexpr DWORD FRAME_DISABLED = 3;
} // namespace

PictureObject* InlineObject::MakePicture(const ImageRef& ref, int32_t width, int32_t height)
{
    PictureObject* picture = UIObject::CreatePicture(ref);
    if (!picture)
        return nullptr;
    // Each side falls back to the image on its own, so the proportions are not kept: a 32 x 16
    // image with width 0 and height 40 becomes 32 x 40.
    picture->Resize(width > 0 ? width : ref.width, height > 0 ? height : ref.height);
    picture->Refresh();
    m_pPicture = picture;
    return picture;
}

DWORD InlineObject::CreatePicture(ImageRef ref, int32_t width, int32_t height)
{
    if (PictureObject* picture = MakePicture(ref, width, height))
        SetTarget(picture, LINK_PART);
    // Set even when no picture could be made, and the id is returned as well, so the result does
    // not tell whether the picture exists.
    m_strDescription = "[图片]";
    return GetId();
}

DWORD InlineObject::CreateAnimation(const char* name, int32_t width, int32_t height)
{
    if (PictureObject* picture = MakePicture(GetImageRef(name, 0), width, height)) {
        SetTarget(picture, LINK_PART);
        AnimateFrames(picture, 0, -1, 0, 0, nullptr);
    }
    m_strDescription = "[动画]";
    return GetId();
}

DWORD InlineObject::CreateButton(const char* name, DWORD targetId, int32_t width, int32_t height)
{
    m_dwTargetId = targetId;
    if (PictureObject* picture = MakePicture(GetImageRef(name, 0), width, height)) {
        // The pointer meets the picture, not this control, so the picture's events are bound to
        // this object's id and arrive in OnEvent.
        BindButtonEvents(*picture, GetId());
        SetTarget(picture, LINK_PART);
    }
    m_strDescription = "[按钮]";
    return GetId();
}

void InlineObject::FitToArea(int32_t, int32_t) {}

void InlineObject::SetData(const char* text) { m_strData = text ? text : ""; }

void InlineObject::ShowObject(DWORD)
{
    Show();
    Refresh();
}

void InlineObject::HideObject()
{
    Hide();
    Refresh();
}

void InlineObject::SetObjectClip(const RECT* clip)
{
    // A null clip keeps the previous one; it does not remove it.
    if (!clip)
        return;
    SetClipRect(*clip);
    Refresh();
}

void InlineObject::SetDescription(const char* text) { m_strDescription = text ? text : ""; }
const char* InlineObject::GetDescription() { return m_strDescription.c_str(); }
DWORD InlineObject::GetPictureId() { return GetTarget()->GetId(); }
int32_t InlineObject::GetObjectWidth() { return static_cast<int32_t>(GetWidth()); }
int32_t InlineObject::GetObjectHeight() { return static_cast<int32_t>(GetHeight()); }

void InlineObject::SetFrame(DWORD frame)
{
    if (m_pPicture)
        m_pPicture->SetFrame(frame);
}

DWORD InlineObject::OnEvent(const ObjectEvent& event)
{
    switch (event.dwEventId) {
    case EVENT_MOUSE_ENTER:
        ShowWidgetHandCursor(*this, true);
        SetFrame(FRAME_HOVER);
        return 0;
    case EVENT_MOUSE_LEAVE:
        ShowWidgetHandCursor(*this, false);
        SetFrame(FRAME_NORMAL);
        return 0;
    case EVENT_LBUTTON_DOWN:
        SetFrame(FRAME_PRESSED);
        return 0;
    case EVENT_LCLICK:
        // The pointer is still over the button after a click, so it returns to the hover frame and
        // not to the normal one.
        SetFrame(FRAME_HOVER);
        PostTextEvent(*this, m_dwTargetId, EVENT_OPEN_LINK, m_strData.c_str());
        return 0;
    case EVENT_CONTROL_ENABLED:
    case EVENT_CONTROL_DISABLED: {
        const BOOL enable = event.dwEventId == EVENT_CONTROL_ENABLED;
        SetFrame(enable ? FRAME_HOVER : FRAME_DISABLED);
        EnableInput(enable);
        Refresh();
        return 0;
    }
    case EVENT_FIT_TO_VIEW:
        // The two words are the view's width and height, which RichTextBox::AddObject sends for an
        // object larger than its view.
        FitToArea(static_cast<int32_t>(event.param1), static_cast<int32_t>(event.param2));
        return 0;
    default:
        return Control::OnEvent(event);
    }
}
