#pragma once
// The players' result box: the settlement drawing with a continue button and a ten-second
// countdown, after which the view continues by itself. Made on the first game of a seated
// player and kept by the view; the view places and shows it.

#include "cardtable/game/SettlementDrawing.h"

class CanvasObject;
class NumberText;
class UIObject;

constexpr int PLAYER_RESULT_SECONDS = 10;

class CPlayerResultBox {
public:
    // pView (not owned) makes the objects and receives the box's events.
    explicit CPlayerResultBox(UIObject* pView) : m_pView(pView) {}
    CPlayerResultBox(const CPlayerResultBox&) = delete;
    CPlayerResultBox& operator=(const CPlayerResultBox&) = delete;

    // Draws the box, restarts the countdown from 10 and posts the continue event 10 s on; a
    // click on the continue button does not cancel it (the server takes the second start
    // request as a no-op).
    void Draw(const VkBrGameResult& result, const TableInfo& table, const SettlementFacts& facts);
    void Hide();
    // Null until the first game; owned by the object module.
    CanvasObject* GetCanvas() const { return m_pCanvas; }
    NumberText* GetCountdown() const { return m_pCountdown; }

private:
    void Create(int nPlayMode);

    UIObject* m_pView;
    CanvasObject* m_pCanvas = nullptr;
    NumberText* m_pCountdown = nullptr;
};
