#pragma once
// CMatchListView: the ranked players of the match list bar, a rich text box whose lines are
// CMatchListBlock rows, with the popup menu of a row (view details, call the player, copy
// the name).

#include "engine/richtext/RichTextBox.h"

class CanvasObject;
class CMatchListBlock;
class MenuItem;

// The row and menu events (data: the row's object id for the row events).
constexpr DWORD EVENT_MATCH_ROW_PICK = 1052;
constexpr DWORD EVENT_MATCH_ROW_MENU = 1053;
constexpr DWORD EVENT_MATCH_MENU_COPY = 1054;
constexpr DWORD EVENT_MATCH_MENU_HIDE = 1055;
constexpr DWORD EVENT_MATCH_MENU_DETAILS = 1056;
constexpr DWORD EVENT_MATCH_MENU_CALL = 1057;
constexpr DWORD EVENT_MATCH_ROW_ENTER = 1058;
constexpr DWORD EVENT_MATCH_ROW_LEAVE = 1059;

class CMatchListView : public RichTextBox {
public:
    CMatchListView() = default;
    ~CMatchListView() override = default;

    DWORD OnEvent(const ObjectEvent& event) override;
    // The text and the rows go; nothing stays selected.
    void Clear() override;

    //---- Own operations, in slot order ----

    virtual void BuildPopupMenu();
    virtual void ResetTextStyle();
    virtual void SelectRow(CMatchListBlock* pRow);
    virtual void ShowPopupMenu(BOOL bShow);

    //---- Plain members ----

    CMatchListBlock* GetSelectedRow() const { return m_pSelected; }
    CanvasObject* GetMenu() const { return m_pMenu; }
    MenuItem* GetCallItem() const { return m_pCallItem; }

private:
    void RequestDetails(int nUserID);

    CMatchListBlock* m_pSelected = nullptr;
    CanvasObject* m_pMenu = nullptr;
    MenuItem* m_pCallItem = nullptr;
};
