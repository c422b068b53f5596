#pragma once
// CFramedField: what the framed input fields (CInputBox, CDropCombo) share. A back canvas
// (the target) with two children: a face canvas showing the skin image "InputBoxBkg" and one
// CEditBox on it; and the edit box's text operations, which each field offers in its own
// slots. The engine owns every part.

#include <string>

#include "engine/modules/paint/ImageRef.h"
#include "engine/objects/Control.h"
#include "engine/objects/KeyColor.h"

class CEditBox;
class CanvasObject;

constexpr const char* FIELD_IMAGE = "InputBoxBkg";
// How the parts on the back follow it.
constexpr DWORD FIELD_PART_LINKS = 0x1980A2;

class CFramedField : public Control {
public:
    CFramedField() = default;
    ~CFramedField() override = default;

    void SetMaxLength(int nLength);

    CEditBox* GetEditBox() const { return m_pEdit; }
    CanvasObject* GetFace() const { return m_pFace; }

protected:
    // The back and the face at the frame's own size, the frame drawn on the face, then the
    // focused edit box, nEditRoom narrower than the frame and 4 pixels lower. False when a
    // part could not be made; the parts made before it stay.
    bool CreateField(const ImageRef& frame, int nEditRoom);

    // The edit box's operations; each does nothing before CreateField.
    void FocusEdit();
    // The whole text selected, so that what is typed next replaces it.
    void SelectEdit();
    void ClearEdit();
    // Appends and gives the field the focus.
    void AppendEdit(const char* lpszText);
    // The text without markup.
    std::string EditText();

private:
    CEditBox* m_pEdit = nullptr;
    CanvasObject* m_pFace = nullptr;
};
