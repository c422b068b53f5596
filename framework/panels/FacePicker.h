#pragma once

#include "engine/objects/Control.h"
#include "framework/protocol/SideColumnEvents.h"

#include <string>
#include <vector>

class Button;
class CanvasObject;
class PictureObject;

// Events of the face picker: its page buttons, and the picks it reports to the system
// layer ("SubSystem"), EVENT_SIDE_FACE_PICKED and EVENT_SIDE_FACE_TO_INPUT, with {0, id, the
// face code (char*), the face index (int*)}, valid only during that synchronous call.
constexpr DWORD EVENT_FACE_PAGE_BACK = 19840384;
constexpr DWORD EVENT_FACE_PAGE_FORWARD = 19840385;

struct FaceRecord {
    std::string strName;
    std::string strCode;
    int nFrameCount;
};

// The grid of chat faces that opens above the chat box, page by page: "pqfs" + name in the
// cells, an enlarged animated "pqf" + name with its code under the mouse, the last two cells
// the page buttons. The target is the grid canvas. UI thread only.
class CFacePicker : public Control {
public:
    CFacePicker() = default;
    ~CFacePicker() override = default;

    // Built by CreateGrid.
    void Create() override {}
    // The preview's animation stops first.
    void Hide() override;
    DWORD OnEvent(const ObjectEvent& event) override;

    //---- Own operations, in slot order ----

    // Nothing for 0 columns or rows; a grid without a face cell is hidden.
    virtual void CreateGrid(int nColumns, int nRows, int nFaceSize, int nMargin);
    virtual void AddFace(const char* pszName, const char* pszCode, int nFrameCount);
    virtual void DrawPage();
    virtual void SetGrid(int nColumns, int nRows);
    // Positions relative to the picker's top-left corner.
    virtual void OnHover(int x, int y);
    virtual void OnClickFace(int x, int y);
    virtual void OnDoubleClickFace(int x, int y);

    //---- Queries ----

    int GetPage() const { return m_nPage; }
    int GetPageCount() const { return m_nPageCount; }
    int GetHoveredIndex() const { return m_nHovered; }
    int GetCellSize() const { return m_nFaceSize + 2 * m_nMargin; }
    // Face cells of a page: the grid less the two button cells.
    int GetFacesPerPage() const { return m_nColumns * m_nRows - 2; }
    const std::vector<FaceRecord>& GetFaces() const { return m_faces; }
    CanvasObject* GetGridCanvas() const { return m_pGrid; }
    CanvasObject* GetHighlight() const { return m_pHighlight; }
    CanvasObject* GetPreviewCanvas() const { return m_pPreviewCanvas; }
    PictureObject* GetPreviewPicture() const { return m_pPreview; }
    Button* GetBackButton() const { return m_pBack; }
    Button* GetForwardButton() const { return m_pForward; }

private:
    Button* MakePageButton(const char* pszImage, DWORD dwEvent);
    // The face index under a relative point, or -1 for a button cell, an empty cell or a
    // point outside the grid.
    int FaceAt(int x, int y, int* pCell) const;
    void Pick(int x, int y, DWORD dwEvent);
    void ShowPreview(const FaceRecord& face, int nColumn, int nRow);
    void HidePreview();
    // The cell's centre on screen.
    void CellCentre(int nColumn, int nRow, double* x, double* y);

    CanvasObject* m_pGrid = nullptr;
    CanvasObject* m_pHighlight = nullptr;
    PictureObject* m_pPreview = nullptr;
    CanvasObject* m_pPreviewCanvas = nullptr;
    Button* m_pBack = nullptr;
    Button* m_pForward = nullptr;
    int m_nPage = 0;
    int m_nPageCount = 0;
    int m_nColumns = 0;
    int m_nRows = 0;
    int m_nHovered = -1;
    int m_nFaceSize = 32;
    int m_nMargin = 0;
    std::vector<FaceRecord> m_faces;
};
