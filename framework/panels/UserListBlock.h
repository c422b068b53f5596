#pragma once
// CUserListBlock: the scrolling content of the user list bar. One row per player and watcher,
// drawn on one canvas (the target) in the bar's columns; the row under the mouse is
// highlighted, a left press picks a row and puts the name into the chat input, a right press
// opens the row menu (details, watching permission, call, copy the name). It also keeps the
// watchers whom the user allowed to see the own cards. The bar fills, sizes, clips and moves
// it; the block only draws and handles the mouse.

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/objects/Control.h"
#include "framework/panels/UserListRecords.h"

class CGameApp;
class CSkinPopupMenu;

// The block's own events.
constexpr DWORD EVENT_ROW_PICK = 1052;
constexpr DWORD EVENT_ROW_MENU = 1053;
constexpr DWORD EVENT_ROW_COPY_NAME = 1054;
constexpr DWORD EVENT_ROW_HIDE_MENU = 1055;
constexpr DWORD EVENT_ROW_DETAILS = 1056;
constexpr DWORD EVENT_ROW_CALL = 1057;
constexpr DWORD EVENT_ROW_NOTHING = 1058;
constexpr DWORD EVENT_ROW_LEAVE = 1059;
constexpr DWORD EVENT_ROW_INFO_LINE = 1060;
constexpr DWORD EVENT_ROW_HOVER = 1061;
constexpr DWORD EVENT_ROW_WATCH = 1062;

// The row menu's items.
enum UserMenuItem {
    USER_MENU_NAME = 0,
    USER_MENU_DETAILS = 1,
    USER_MENU_SILVER = 2,
    USER_MENU_SCORE = 3,
    USER_MENU_LEVEL = 4,
    USER_MENU_WATCH = 5,
    USER_MENU_CALL = 6,
    USER_MENU_COPY = 7,
};

class CUserListBlock : public Control {
public:
    CUserListBlock() = default;
    ~CUserListBlock() override = default;

    DWORD OnEvent(const ObjectEvent& event) override;
    // The block and its canvas, with a new pixel buffer of that size.
    void SetSize(double dWidth, double dHeight) override;

    //---- Own operations, in slot order ----

    using GameObject::Create;
    virtual void Create(int nWidth, int nHeight);
    virtual void CreateMenu();
    virtual void SelectRow(int nIndex);
    // Opens the menu for the menu row at (x, y), kept inside "SubSystem"; closes it for 0.
    virtual void ShowMenu(BOOL bShow, int x, int y);
    virtual void ClearRows();
    // The bar's array; it outlives the block.
    virtual void SetColumns(const std::vector<UserListColumn>* pColumns);
    virtual int AddRow(const UserRow& row);
    void RedrawAll() override;
    virtual void DrawRow(int nIndex);
    // The row index under a scene point, or -1 outside the visible part; it may lie past the
    // last row.
    virtual int RowAtPoint(int x, int y);
    virtual std::string GetRowName(int nIndex);
    virtual int GetRowUserID(int nIndex);
    virtual int GetRowCharacter(int nIndex);
    virtual int GetRowSilver(int nIndex);
    virtual int GetRowScore(int nIndex);
    virtual std::string GetRowLevelName(int nIndex);

    //---- The watchers allowed to see the own cards ----

    bool IsWatchAllowed(int nUserID) const { return m_AllowedWatchers.count(nUserID) != 0; }
    // A null pointer does nothing.
    void RemoveAllowedWatcher(const int* pUserID);
    void ClearAllowedWatchers() { m_AllowedWatchers.clear(); }

    //---- Plain members ----

    CSkinPopupMenu* GetMenu() const { return m_pMenu; }
    int GetRowCount() const { return static_cast<int>(m_Rows.size()); }
    const UserRow* GetRow(int nIndex) const;
    int GetHoverRow() const { return m_nHoverRow; }
    int GetMenuRow() const { return m_nMenuRow; }
    // Frame 0 of "UserListBlock"'s height.
    int GetRowHeight();

private:
    bool HasRow(int nIndex) const { return nIndex >= 0 && nIndex < GetRowCount(); }
    void HideMenu();
    bool IsMenuShown();
    // The row of the pointer that an input event carries, or -1.
    int RowOfEvent(const ObjectEvent& event, int* px = nullptr, int* py = nullptr);
    void OnPick(const ObjectEvent& event);
    void OnOpenMenu(const ObjectEvent& event);
    void OnHover(const ObjectEvent& event);
    void OnLeave();
    void CopyName();
    void RequestDetails();
    void CallPlayer();
    void ToggleWatchPermission();
    void DrawColumns(const UserRow& row, int y);

    CSkinPopupMenu* m_pMenu = nullptr;
    const std::vector<UserListColumn>* m_pColumns = nullptr;
    std::vector<UserRow> m_Rows;
    int m_nHoverRow = -1;
    int m_nMenuRow = -1;
    std::unordered_set<int> m_AllowedWatchers;
};
