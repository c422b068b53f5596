#pragma once
// CDropCombo: the amount field of the silver-transfer dialogs. A digits-only CEditBox on the
// "InputBoxBkg" face (CFramedField), a drop button ("btnQuickChat", fires on press) and a
// drop-down list of the amounts used recently (at most six, oldest first). Picking an entry
// replaces the field's text with it. The engine owns every part.

#include <cstdint>
#include <deque>
#include <string>

#include "framework/panels/FramedField.h"

class Button;
class CDropList;

constexpr DWORD EVENT_DROP_TOGGLE = 80000031;
constexpr DWORD EVENT_DROP_PICKED = 80000032; // param1: the entry's text, param2: the list
constexpr int DROP_ENTRIES_MAX = 6;

class CDropCombo : public CFramedField {
public:
    CDropCombo() = default;
    ~CDropCombo() override = default;

    // Builds the combo at the image's width; runs when the owner registers it.
    void Create() override;
    DWORD OnEvent(const ObjectEvent& event) override;

    //---- Own operations, in slot order ----

    virtual void Layout();
    // 0 means the background image's width.
    virtual void SetWidth(int nWidth);
    // Appends and gives the field the focus.
    virtual void SetText(const char* lpszText);
    virtual void Clear();
    // A new newest entry; the oldest goes beyond six. Duplicates are the caller's to avoid.
    virtual void AddItem(const char* lpszText);
    // Opens the list under the button, or closes an open one; nothing without entries.
    virtual void ToggleList();
    virtual void SetFocus();
    // The field's text without markup; empty before Create.
    virtual std::string GetText();

    // The field's text selected: typing replaces it.
    void SelectText() { SelectEdit(); }

    Button* GetDropButton() const { return m_pButton; }
    CDropList* GetDropList() const { return m_pList; }
    const std::deque<std::string>& GetEntries() const { return m_Entries; }

private:
    int m_nWidth = 0;
    Button* m_pButton = nullptr;
    CDropList* m_pList = nullptr;
    // A deque: the items' events point at these texts, which must not move.
    std::deque<std::string> m_Entries;
};
