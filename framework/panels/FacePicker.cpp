#include "framework/panels/FacePicker.h"

#include "engine/modules/input/InputState.h"
#include "engine/objects/Button.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/KeyColor.h"
#include "engine/objects/ObjectFlags.h"
#include "engine/objects/ObjectModule.h"
#include "engine/objects/PictureObject.h"

#include <algorithm>

namespace {

constexpr COLORREF GRID_KEY = 0xFFFFFF;
constexpr COLORREF HIGHLIGHT_BORDER = 0xFF0000;
constexpr COLORREF GRID_LINES = 0xE1E1E1;
constexpr COLORREF GRID_BORDER = 0x000000;
constexpr COLORREF CODE_COLOR = 0xFF0000;
constexpr DWORD LINK_HIGHLIGHT = 0x3C0AB;
constexpr DWORD LINK_PAGE_BUTTON = 0x1BC0AB;
constexpr DWORD LINK_PREVIEW = 0x13C0AB;
constexpr int PREVIEW_BOX = 64;
constexpr int PREVIEW_FACE = 48;
constexpr double HIGHLIGHT_DEPTH = 0.001;
constexpr double HOVER_DEPTH = 0.1;
constexpr double BUTTON_DEPTH = 0.2;
constexpr double PREVIEW_DEPTH = 0.25;
constexpr double PREVIEW_FACE_DEPTH = 0.3;
// With fewer columns the preview cannot stand beside the hovered cell.
constexpr int PREVIEW_SIDE_COLUMNS = 3;
constexpr int PREVIEW_BOTTOM_ROWS = 2;

} // namespace

void CFacePicker::CreateGrid(int nColumns, int nRows, int nFaceSize, int nMargin)
{
    if (nColumns <= 0 || nRows <= 0 || nFaceSize <= 0 || nMargin < 0)
        return;
    m_nColumns = nColumns;
    m_nRows = nRows;
    m_nFaceSize = nFaceSize;
    m_nMargin = nMargin;
    const int cell = GetCellSize();
    m_pGrid = CreateCanvas(cell * nColumns, cell * nRows, GRID_KEY);
    if (!m_pGrid)
        return;
    SetTarget(m_pGrid, LINK_PART);
    BringToTop();
    m_pHighlight = CreateCanvas(cell, cell, KEY_COLOR_MAGENTA);
    if (m_pHighlight) {
        m_pHighlight->DrawBorder(HIGHLIGHT_BORDER, 1);
        m_pHighlight->SetDepth(m_pGrid->GetDepth() + HIGHLIGHT_DEPTH);
        m_pGrid->AddChild(m_pHighlight, LINK_HIGHLIGHT);
    }
    m_pBack = MakePageButton("pqf向前翻页", EVENT_FACE_PAGE_BACK);
    m_pForward = MakePageButton("pqf向后翻页", EVENT_FACE_PAGE_FORWARD);
    for (DWORD id : {EVENT_MOUSE_MOVE, EVENT_MOUSE_ENTER, EVENT_MOUSE_LEAVE, EVENT_LBUTTON_DOWN, EVENT_RBUTTON_DOWN})
        BindEventToSelf(id);
    if (GetFacesPerPage() <= 0) {
        m_nPageCount = 0;
        Hide();
        Refresh();
    }
}

Button* CFacePicker::MakePageButton(const char* pszImage, DWORD dwEvent)
{
    auto* pButton = new Button;
    AddToScene(pButton);
    const ImageRef image = GetImageRef(pszImage, 0);
    const ObjectEvent click{GetId(), dwEvent, 0, 0};
    pButton->Create(&image, &click, 0, 0);
    pButton->SetDepth(m_pGrid->GetDepth() + BUTTON_DEPTH);
    pButton->RemoveFlags(OBJECT_FLAG_PIXEL_HIT);
    m_pGrid->AddChild(pButton, LINK_PAGE_BUTTON);
    return pButton;
}

void CFacePicker::AddFace(const char* pszName, const char* pszCode, int nFrameCount)
{
    m_faces.push_back(FaceRecord{pszName ? pszName : "", pszCode ? pszCode : "", nFrameCount});
}

void CFacePicker::SetGrid(int nColumns, int nRows)
{
    if (!m_pGrid || nColumns <= 0 || nRows <= 0)
        return;
    m_nColumns = nColumns;
    m_nRows = nRows;
    const int cell = GetCellSize();
    m_pGrid->ResizeBuffer(cell * nColumns, cell * nRows);
    m_pGrid->SetSize(cell * nColumns, cell * nRows);
    m_pGrid->Refresh();
    if (GetFacesPerPage() <= 0) {
        m_nPageCount = 0;
        Hide();
        Refresh();
        return;
    }
    m_nPageCount = static_cast<int>(m_faces.size()) / GetFacesPerPage() + 1;
    m_nPage = 0;
    DrawPage();
}

void CFacePicker::DrawPage()
{
    const int perPage = GetFacesPerPage();
    if (!m_pGrid || perPage <= 0)
        return;
    const int cell = GetCellSize();
    const int width = cell * m_nColumns;
    const int height = cell * m_nRows;
    m_pGrid->Clear();
    m_pGrid->SetColor(GRID_LINES, 1.0);
    for (int i = 1; i < m_nColumns; ++i)
        m_pGrid->DrawLine(i * cell, 0, i * cell, height);
    for (int j = 1; j < m_nRows; ++j)
        m_pGrid->DrawLine(0, j * cell, width, j * cell);
    m_nPageCount = static_cast<int>(m_faces.size()) / perPage + 1;
    const double left = GetLeft();
    const double top = GetTop();
    for (int c = 0; c < m_nColumns; ++c) {
        for (int r = 0; r < m_nRows; ++r) {
            const int i = r * m_nColumns + c;
            const int x = c * cell;
            const int y = r * cell;
            const size_t f = static_cast<size_t>(m_nPage) * perPage + i;
            if (i < perPage && f < m_faces.size()) {
                const ImageRef small = GetImageRef(("pqfs" + m_faces[f].strName).c_str(), 0);
                m_pGrid->DrawImage(&small, x + m_nMargin, y + m_nMargin, m_nFaceSize, m_nFaceSize, 0.0, 1.0);
            } else if (i == perPage || i == perPage + 1) {
                Button* pButton = i == perPage ? m_pBack : m_pForward;
                if (!pButton)
                    continue;
                pButton->MoveTo(left + x + m_nMargin + cell / 2.0, top + y + m_nMargin + cell / 2.0);
                pButton->Enable(i == perPage ? m_nPage != 0 : m_nPage != m_nPageCount - 1);
                pButton->Refresh();
            }
        }
    }
    m_pGrid->DrawBorder(GRID_BORDER, 1);
}

int CFacePicker::FaceAt(int x, int y, int* pCell) const
{
    const int cell = GetCellSize();
    const int perPage = GetFacesPerPage();
    *pCell = -1;
    if (x < 0 || y < 0 || cell <= 0 || x / cell >= m_nColumns || y / cell >= m_nRows)
        return -1;
    *pCell = (y / cell) * m_nColumns + x / cell;
    if (*pCell >= perPage)
        return -1;
    const size_t f = static_cast<size_t>(m_nPage) * perPage + *pCell;
    return f < m_faces.size() ? static_cast<int>(f) : -1;
}

void CFacePicker::CellCentre(int nColumn, int nRow, double* x, double* y)
{
    const int cell = GetCellSize();
    *x = static_cast<int>(GetLeft() + nColumn * cell + cell / 2.0);
    *y = static_cast<int>(GetTop() + nRow * cell + cell / 2.0);
}

void CFacePicker::OnHover(int x, int y)
{
    const int cell = GetCellSize();
    if (cell <= 0 || GetFacesPerPage() <= 0)
        return;
    int index;
    const int face = FaceAt(x, y, &index);
    const int hovered = index >= 0 ? m_nPage * GetFacesPerPage() + index : -1;
    if (hovered == m_nHovered)
        return;
    m_nHovered = hovered;
    const int c = x >= 0 ? x / cell : 0;
    const int r = y >= 0 ? y / cell : 0;
    double cx, cy;
    CellCentre(c, r, &cx, &cy);
    if (face >= 0) {
        if (m_pHighlight) {
            m_pHighlight->MoveTo(cx, cy);
            m_pHighlight->SetDepth(m_pGrid->GetDepth() + HOVER_DEPTH);
            m_pHighlight->Show();
            m_pHighlight->Refresh();
        }
        ShowPreview(m_faces[face], c, r);
        return;
    }
    if (m_pHighlight) {
        m_pHighlight->MoveTo(cx, cy);
        m_pHighlight->Hide();
        m_pHighlight->Refresh();
    }
    HidePreview();
}

void CFacePicker::ShowPreview(const FaceRecord& face, int nColumn, int nRow)
{
    const ImageRef image = GetImageRef(("pqf" + face.strName).c_str(), 0);
    if (!m_pPreviewCanvas) {
        m_pPreviewCanvas = CreateCanvas(PREVIEW_BOX, PREVIEW_BOX, GRID_KEY);
        if (!m_pPreviewCanvas)
            return;
        m_pPreviewCanvas->SetDepth(m_pGrid->GetDepth() + PREVIEW_DEPTH);
        m_pGrid->AddChild(m_pPreviewCanvas, LINK_PREVIEW);
        m_pPreview = CreatePicture(image);
        if (m_pPreview) {
            m_pPreview->SetDepth(m_pGrid->GetDepth() + PREVIEW_FACE_DEPTH);
            m_pPreview->MoveTo(m_pPreviewCanvas->GetX(), m_pPreviewCanvas->GetY());
            m_pPreviewCanvas->AddChild(m_pPreview, LINK_PART);
        }
    } else if (m_pPreview) {
        m_pPreview->SetImage(&image, 1);
    }
    if (m_pPreview)
        m_pPreview->Resize(PREVIEW_FACE, PREVIEW_FACE);
    m_pPreviewCanvas->Clear();
    m_pPreviewCanvas->SetFont(12, 400, "宋体");
    m_pPreviewCanvas->SetColor(CODE_COLOR, 1.0);
    m_pPreviewCanvas->DrawText(2, 2, face.strCode.c_str());
    m_pPreviewCanvas->DrawBorder(GRID_BORDER, 1);
    const int cell = GetCellSize();
    double x = GetLeft() + cell;
    double y = GetTop() + cell;
    if (m_nColumns >= PREVIEW_SIDE_COLUMNS && nColumn < PREVIEW_SIDE_COLUMNS)
        x = GetRight() - cell;
    else if (m_nColumns < PREVIEW_SIDE_COLUMNS && nRow < PREVIEW_BOTTOM_ROWS)
        y = GetBottom() - cell;
    m_pPreviewCanvas->MoveTo(x, y);
    m_pPreviewCanvas->Show();
    m_pPreviewCanvas->Refresh();
    if (m_pPreview) {
        StopObjectActions(m_pPreview->GetId());
        AnimateFrames(m_pPreview, 0, -1, 0, 0, nullptr);
    }
}

void CFacePicker::HidePreview()
{
    if (!m_pPreviewCanvas)
        return;
    if (m_pPreview)
        StopObjectActions(m_pPreview->GetId());
    m_pPreviewCanvas->Hide();
    m_pPreviewCanvas->Refresh();
}

void CFacePicker::OnClickFace(int x, int y) { Pick(x, y, EVENT_SIDE_FACE_PICKED); }

void CFacePicker::OnDoubleClickFace(int x, int y) { Pick(x, y, EVENT_SIDE_FACE_TO_INPUT); }

void CFacePicker::Pick(int x, int y, DWORD dwEvent)
{
    int index;
    int face = FaceAt(x, y, &index);
    if (face < 0)
        return;
    // Copied: the layer may change the list (and so the record) while it handles the pick.
    const std::string code = m_faces[face].strCode;
    if (GameObject* pLayer = FindObjectByName("SubSystem"))
        pLayer->OnEvent(ObjectEvent{0, dwEvent, ParamOf(code.c_str()), ParamOf(&face)});
    if (m_pHighlight) {
        m_pHighlight->Hide();
        m_pHighlight->Refresh();
    }
    Hide();
    Refresh();
}

void CFacePicker::Hide()
{
    if (m_pPreview)
        StopObjectActions(m_pPreview->GetId());
    Control::Hide();
}

DWORD CFacePicker::OnEvent(const ObjectEvent& event)
{
    // The input events carry a copy of the input state: the mouse position.
    const InputState* state = GetModule() ? GetModule()->FindInputState(event.param2) : nullptr;
    const int x = state ? static_cast<int>(state->x - GetLeft()) : 0;
    const int y = state ? static_cast<int>(state->y - GetTop()) : 0;
    switch (event.dwEventId) {
    case EVENT_MOUSE_LEAVE:
        if (m_pHighlight) {
            m_pHighlight->Hide();
            m_pHighlight->Refresh();
        }
        return 1;
    case EVENT_MOUSE_MOVE:
        if (state)
            OnHover(x, y);
        return 1;
    case EVENT_LBUTTON_DOWN:
        if (state)
            OnClickFace(x, y);
        return 1;
    case EVENT_RBUTTON_DOWN:
        if (state)
            OnDoubleClickFace(x, y);
        return 1;
    case EVENT_FACE_PAGE_BACK:
        m_nPage = std::max(m_nPage - 1, 0);
        DrawPage();
        return 1;
    case EVENT_FACE_PAGE_FORWARD:
        m_nPage = std::max(std::min(m_nPage + 1, m_nPageCount - 1), 0);
        DrawPage();
        return 1;
    default:
        return Control::OnEvent(event);
    }
}
