#pragma once
// CSkinPopupMenu: the framework's pop-up list of CSkinMenuItems (the user list's row menu,
// the input bar's quick-silver menu). One column of items inside a 2-pixel border on a
// plain canvas (the target). It takes the keyboard focus while open and hides itself when
// the focus goes elsewhere; a click on an item sends that item's event, and the owner hides
// the menu. The items belong to the object module; the menu only links them.

#include <cstdint>

#include "engine/objects/Control.h"

class CSkinMenuItem;

class CSkinPopupMenu : public Control {
public:
    CSkinPopupMenu() = default;
    ~CSkinPopupMenu() override = default;

    // The hide of the focus-loss binding is ignored while the focus stays within the menu
    // (it moved between the menu and its canvas); everything else goes to the base.
    DWORD OnEvent(const ObjectEvent& event) override;

    //---- Own operations, in slot order ----

    virtual void Create(int nItemWidth, int nItemHeight, int nFontSize, COLORREF crBack);
    // A new item at the end; `pClick` may be null; null when no item could be made.
    virtual CSkinMenuItem* AddItem(LPCSTR lpszText, const ObjectEvent* pClick, COLORREF crText, DWORD dwUnused,
                                   BOOL bBold);
    // Marks the last item; 0 without items.
    virtual int AddSeparator();
    // Control::Enable on every item whose click event goes to that target with that id.
    virtual void EnableItem(DWORD dwTargetId, DWORD dwMessageId, BOOL bEnable);
    // Sizes the canvas for the items and stacks them; hides a menu without items.
    virtual void Layout();
    virtual CSkinMenuItem* GetItem(int nIndex);
    // The first item whose caption equals the text byte for byte, or null.
    virtual CSkinMenuItem* FindItem(LPCSTR lpszText);
    virtual void SetItemBackColours(COLORREF crNormal, COLORREF crHover, COLORREF crPressed);
    virtual void SetBorderColour(COLORREF crBorder);
    virtual void SetSeparatorColours(COLORREF crDark, COLORREF crLight);
    virtual void SetItemMargin(int nMargin);
    // Each caption centred by its byte count: a double-byte character is one font size wide.
    virtual void CentreItemTexts();

    //---- Plain members ----

    int GetItemWidth() const { return m_nItemWidth; }
    int GetItemHeight() const { return m_nItemHeight; }
    int GetItemCount() const;

private:
    int m_nItemWidth = 0;
    int m_nItemHeight = 0;
    int m_nFontSize = 12;
    int m_nBorder = 2;
    CSkinMenuItem* m_pFirst = nullptr;
};
