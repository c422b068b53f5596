#pragma once

#include "engine/objects/Control.h"

#include <string>

class PictureObject;

// One link of rich text: its target text, the box that owns it and an optional picture
// that fades in over the box while the mouse is on the link. Never drawn itself; the
// link's visible characters are elements of the box.
class HyperLink : public Control {
public:
    HyperLink() = default;
    // The hover picture goes with the link (a child linked for deletion).
    ~HyperLink() override;

    //---- Own operations, in slot order (x, y: the mouse in layout coordinates, unused) ----

    // With a non-empty picture name, makes the hover picture from frame 0 of it (hidden).
    virtual void Create(const char* linkText, const char* pictureName, DWORD targetId);
    // Posts EVENT_OPEN_LINK with a heap copy of the link text to the target; nothing for
    // an empty link text.
    virtual void Activate(int32_t x, int32_t y);
    virtual void ShowHover(int32_t x, int32_t y);
    virtual void HideHover(int32_t x, int32_t y);
    virtual void ShowLinkCursor(int32_t x, int32_t y);

    const std::string& GetLinkText() const { return m_strLink; }
    PictureObject* GetHoverPicture() const { return m_pHover; }

private:
    std::string m_strLink;
    PictureObject* m_pHover = nullptr;
    DWORD m_dwTargetId = 0;
};
