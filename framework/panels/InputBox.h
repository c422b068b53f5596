#pragma once
// CInputBox: a framed input field. The skin image "InputBoxBkg" drawn as a nine-slice frame
// of any size on a face canvas, with one CEditBox inside. The back canvas is the target; the
// face and the edit box are its children. The engine owns all three.

#include <cstdint>
#include <string>

#include "engine/objects/Control.h"

class CEditBox;
class CanvasObject;

class CInputBox : public Control {
public:
    CInputBox() = default;
    ~CInputBox() override = default;

    // Builds the box at the image's own size; runs when the owner registers it.
    void Create() override;

    //---- Own operations, in slot order ----

    // Negative sizes are ignored; 0 means the image's.
    virtual void SetSize(int nWidth, int nHeight);
    virtual void SetWidth(int nWidth);
    virtual void SetHeight(int nHeight);
    virtual void Layout();
    virtual void SetFocus();
    virtual void Clear();
    // Appends (callers clear first) and gives the field the focus.
    virtual void SetText(const char* lpszText);
    // The text without markup; empty before Create.
    virtual std::string GetText();
    // Every pixel of left <= x < right, top <= y < bottom of the face; nothing for the key colour.
    virtual void FillRect(int nLeft, int nTop, int nRight, int nBottom, COLORREF crFill);

    void SetMaxLength(int nLength);
    void SetEditFlags(DWORD dwFlags);
    DWORD GetEditFlags() const;

    CEditBox* GetEditBox() const { return m_pEdit; }
    CanvasObject* GetFace() const { return m_pFace; }

private:
    // The interior in the edit box's background colour, inside a 2-pixel rim of the frame.
    void FillInterior();

    int m_nWidth = 0;
    int m_nHeight = 0;
    CEditBox* m_pEdit = nullptr;
    CanvasObject* m_pFace = nullptr;
};
