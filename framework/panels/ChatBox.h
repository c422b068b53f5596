#pragma once

#include "engine/objects/Control.h"
#include "framework/panels/FacePicker.h"

#include <string>
#include <vector>

class CChatView;

// The chat box's own event: the face picker lost the keyboard focus.
constexpr DWORD EVENT_FACE_PICKER_BLUR = 80001000;

// The scrolling chat area of the side column ("ChatBox"): it owns the chat view, paints the
// view's background from "SystemChatBox1" and "SystemChatBox2", and opens and closes the face
// picker for the system bar's face button ("系统栏表情按钮"). The view and the picker are
// engine objects that live as long as the box. UI thread only.
class CChatBox : public Control {
public:
    CChatBox() = default;
    ~CChatBox() override = default;

    void Create() override;
    DWORD OnEvent(const ObjectEvent& event) override;

    //---- Own operations, in slot order ----

    // Places the picker, centres the view on the box at the box's size and paints its
    // background; after every size change.
    virtual void LayoutContent();
    // The face button: makes, opens or closes the picker.
    virtual void ToggleFacePicker();
    // Fills the picker from the skin's face index "表情索引.text": items "name=frames"
    // separated by '|'.
    virtual void LoadFaceIndex();
    // The picker's right edge 50 pixels left of the side column's, its bottom on the top of
    // the input bar.
    virtual void PlaceFacePicker();
    virtual void ClearChat();
    // A line in black 宋体 12 whatever the line before ended with; the view scrolls to it.
    virtual void AddText(const char* pszMarkup);
    // A server notice: links and sizes up to 3000 allowed for it; from then on sizes up to
    // 300 pass in every line.
    virtual void ShowNotice(const char* pszMarkup);

    // The faces of a face index text: items "name=frames" separated by '|', the last one
    // with or without its '|'; an item without '=' or without a name names no face.
    static std::vector<FaceRecord> ParseFaceIndex(const std::string& strIndex);

    CChatView* GetView() const { return m_pView; }
    CFacePicker* GetFacePicker() const { return m_pFacePicker; }

private:
    class Button* FindFaceButton();

    CChatView* m_pView = nullptr;
    CFacePicker* m_pFacePicker = nullptr;
};
