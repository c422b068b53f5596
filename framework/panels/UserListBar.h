#pragma once
// CUserListBar: the side column's list of the people at the table ("UserListBar"). A header
// row with the column titles over the rows of a CUserListBlock in a viewport, with a
// horizontal and a vertical CSkinScrollBar and the corners between them. The system layer
// defines the columns, calls Init once and Layout after each resize; the application asks
// for new rows with 80000055. The bar has no target: its own rectangle is the list's.

#include <cstdint>
#include <vector>

#include "engine/objects/Control.h"
#include "engine/objects/ScrollPosition.h"
#include "framework/panels/UserListRecords.h"

constexpr const char* USER_LIST_BAR_NAME = "UserListBar";

class CSkinScrollBar;
class CUserListBlock;
class CanvasObject;

class CUserListBar : public Control {
public:
    CUserListBar() = default;
    ~CUserListBar() override = default;

    // Names the object "UserListBar".
    void Create() override;
    DWORD OnEvent(const ObjectEvent& event) override;

    //---- Own operations, in slot order ----

    // Builds the header, the block, the scroll bars and the corners, then Layout. Nothing is
    // built without the header image.
    virtual void Init();
    virtual void Layout();
    virtual int AddColumnRecord(const UserListColumn& column);
    virtual int AddColumn(int nKind, int nWidth, const char* lpszTitle, DWORD dwUnused1, DWORD dwUnused2,
                          DWORD dwUnused3);
    // New rows from the table's players and watchers; the scroll positions stay.
    virtual void RefreshUsers();
    virtual void DrawHeader();
    virtual CUserListBlock* GetBlock();
    // Chairs with a player and watchers, at least the chair count + 3.
    virtual int GetRowCount();
    virtual void ScrollLeft();
    virtual void ScrollRight();
    virtual void ScrollUp();
    virtual void ScrollDown();
    virtual void OnScroll(const ScrollPosition* pPosition, BOOL bVertical);

    //---- Plain members ----

    const std::vector<UserListColumn>& GetColumns() const { return m_Columns; }
    int GetTotalWidth() const { return m_nTotalWidth; }
    CanvasObject* GetHeader() const { return m_pHeader; }
    CanvasObject* GetHeaderCorner() const { return m_pHeaderCorner; }
    CanvasObject* GetScrollCorner() const { return m_pScrollCorner; }
    CSkinScrollBar* GetHorizontalBar() const { return m_pHorzBar; }
    CSkinScrollBar* GetVerticalBar() const { return m_pVertBar; }

private:
    int HeaderHeight();
    int RowHeight();
    // The viewport of the rows: the block's clip, and its top-left before scrolling.
    void PlaceBlock();
    // A scroll bar made and skinned from the core's string properties, first to last.
    CSkinScrollBar* MakeBar(BOOL bVertical, int nFirstProperty);
    // Moves a bar to p (within 0 .. its maximum) and tells the bar's owner, unless p equals
    // the old position and bAlways is not set.
    void StepBar(CSkinScrollBar* pBar, double dPage, double dRange, int nPosition, bool bAlways);

    CanvasObject* m_pHeader = nullptr;
    CanvasObject* m_pHeaderCorner = nullptr;
    CanvasObject* m_pScrollCorner = nullptr;
    CSkinScrollBar* m_pHorzBar = nullptr;
    CSkinScrollBar* m_pVertBar = nullptr;
    CUserListBlock* m_pBlock = nullptr;
    std::vector<UserListColumn> m_Columns;
    int m_nColumnCount = 0;
    int m_nTotalWidth = 0;
};
