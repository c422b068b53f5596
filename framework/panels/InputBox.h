#pragma once
// CInputBox: a framed input field. The skin image "InputBoxBkg" drawn as a nine-slice frame
// of any size on the field's face, with its one CEditBox inside (CFramedField).

#include <cstdint>
#include <string>

#include "framework/panels/FramedField.h"

class CInputBox : public CFramedField {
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

    void SetEditFlags(DWORD dwFlags);
    DWORD GetEditFlags() const;

private:
    // The interior in the edit box's background colour, inside a 2-pixel rim of the frame.
    void FillInterior();

    int m_nWidth = 0;
    int m_nHeight = 0;
};
