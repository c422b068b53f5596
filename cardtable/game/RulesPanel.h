#pragma once
// The rules pages: a draggable panel with the six rule pictures, previous and next arrows
// and a close sign, opened and closed by the rules button. Made on first use and kept.

#include "platform/win/Types.h"

class Button;
class CanvasObject;
class UIObject;

constexpr int RULE_PAGES = 6;

class CRulesPanel {
public:
    // pView (not owned) makes the objects and receives the panel's events.
    explicit CRulesPanel(UIObject* pView) : m_pView(pView) {}
    CRulesPanel(const CRulesPanel&) = delete;
    CRulesPanel& operator=(const CRulesPanel&) = delete;

    // Closes a shown panel; otherwise shows it (made on first use) centred in view.
    void Toggle(const RECT& view);
    void Centre(const RECT& view);
    // The arrows' and the close sign's events; nothing before the panel exists.
    void PreviousPage();
    void NextPage();
    void Close();
    void Drag(double dx, double dy);

    int GetPage() const { return m_nPage; }
    // Null until first opened; owned by the object module.
    CanvasObject* GetPanel() const { return m_pPanel; }
    CanvasObject* GetPageCanvas() const { return m_pPage; }
    Button* GetPreviousArrow() const { return m_pPrevious; }
    Button* GetNextArrow() const { return m_pNext; }

private:
    void Create();
    Button* MakeButton(const char* pszImage, DWORD dwEvent, int x, int y);
    void DrawPage();
    void WritePageText(int nWidth, int nHeight);

    UIObject* m_pView;
    CanvasObject* m_pPanel = nullptr;
    CanvasObject* m_pPage = nullptr;
    Button* m_pPrevious = nullptr;
    Button* m_pNext = nullptr;
    int m_nPage = 0;
};
