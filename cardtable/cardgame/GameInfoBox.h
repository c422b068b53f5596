#pragma once
// The box in the table's top left corner: in an ordinary room the base score, the called
// card and the multiplier; in a match the game number, the base score and the match format.
// One canvas, redrawn from scratch at every call and faded in.

#include <string>

#include "rules/TableInfo.h"

class CanvasObject;
class NumberText;
class UIObject;

// What the match box shows besides the table.
struct MatchInfoFacts {
    bool bHasSeat = false; // the own user has a seat record
    bool bReplay = false;
    std::string format;
    std::string description;
};

class CGameInfoBox {
public:
    // pView (not owned) makes the objects.
    explicit CGameInfoBox(UIObject* pView) : m_pView(pView) {}
    CGameInfoBox(const CGameInfoBox&) = delete;
    CGameInfoBox& operator=(const CGameInfoBox&) = delete;

    // view: the view's layout rectangle, whose top left corner the box takes.
    void ShowGameInfo(const TableInfo& table, const RECT& view);
    void ShowMatchInfo(const TableInfo& table, const RECT& view, const MatchInfoFacts& facts);
    void Hide();
    // Null until first shown; owned by the object module.
    CanvasObject* GetCanvas() const { return m_pCanvas; }

private:
    NumberText* MakeDigits(const char* pszGlyph, const char* pszImage);
    void Place(const RECT& view);
    void FadeIn();
    void DrawAt(const char* pszImage, int nFrame, int x, int y);

    UIObject* m_pView;
    CanvasObject* m_pCanvas = nullptr;
    NumberText* m_pScoreDigits = nullptr;
    NumberText* m_pMultipleDigits = nullptr;
};
