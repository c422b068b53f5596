#pragma once
// The settlement box: the drawing of a finished game with a close and an OK button, shown
// to watchers and at the end of a series. Made on the first game and kept by the view; the
// view places and shows it.

#include "cardtable/game/SettlementDrawing.h"

class CanvasObject;
class UIObject;

class CSettlementBox {
public:
    // pView (not owned) makes the objects and receives the box's events.
    explicit CSettlementBox(UIObject* pView) : m_pView(pView) {}
    CSettlementBox(const CSettlementBox&) = delete;
    CSettlementBox& operator=(const CSettlementBox&) = delete;

    // Draws the box for the record; the canvas keeps the size of the first game's skin.
    void Draw(const VkBrGameResult& result, const TableInfo& table, const SettlementFacts& facts);
    void Hide();
    // Null until the first game; owned by the object module.
    CanvasObject* GetCanvas() const { return m_pCanvas; }

private:
    void Create(int nPlayMode);

    UIObject* m_pView;
    CanvasObject* m_pCanvas = nullptr;
};
