#pragma once
// CSkinMenuItem: one line of a CSkinPopupMenu. A text button that paints itself with its own
// back colours per state, an optional bold face, an optional icon before the caption and an
// optional two-tone separator under it.

#include <cstdint>

#include "engine/modules/paint/ImageRef.h"
#include "engine/objects/TextButton.h"

class CSkinMenuItem : public TextButton {
public:
    CSkinMenuItem() = default;
    ~CSkinMenuItem() override = default;

    // States 0 normal, 1 hover, 2 pressed (inverted in place while the pressed colour is 0),
    // 3 disabled (alpha 0.3).
    void Draw(DWORD dwState) override;
    // Stores the colour and redraws the normal state.
    void SetTextColor(COLORREF crText) override;

    //---- Own operations, in slot order ----

    // Stored; drawn from the next redraw on.
    virtual void SetIcon(ImageRef icon);
    virtual void SetSeparator(BOOL bSeparator);
    // Stored when above 0; the indent in force.
    virtual int SetTextIndent(int nIndent);
    virtual void SetBold(BOOL bBold);
    virtual void SetBackColours(COLORREF crNormal, COLORREF crHover, COLORREF crPressed);
    virtual void SetSeparatorColours(COLORREF crDark, COLORREF crLight);
    virtual void SetMargin(int nMargin);
    // The icon's height when it lies between 1 and 23, else 24.
    virtual int GetIconSize();

    //---- Plain members ----

    CSkinMenuItem* GetNext() const { return m_pNext; }
    void SetNext(CSkinMenuItem* pNext) { m_pNext = pNext; }
    BOOL HasSeparator() const { return m_bSeparator; }
    BOOL IsBold() const { return m_bBold; }
    int GetTextIndent() const { return m_nTextIndent; }
    const ImageRef& GetIcon() const { return m_Icon; }

private:
    void DrawCaption(COLORREF crColour);

    int m_nMargin = 4;
    COLORREF m_crText = 0;
    COLORREF m_crNormal = 0xF0F0F0;
    COLORREF m_crHover = 0xCBDADC;
    COLORREF m_crPressed = 0;
    COLORREF m_crSeparatorDark = 0xA0A0A0;
    COLORREF m_crSeparatorLight = 0xFFFFFF;
    CSkinMenuItem* m_pNext = nullptr;
    BOOL m_bSeparator = FALSE;
    ImageRef m_Icon{};
    int m_nTextIndent = 40;
    BOOL m_bBold = FALSE;
};
