#pragma once
// CCardPlayerBoard: the panel of one seat at the card table: the name plate (the board's
// target), the remaining-card count, a status picture (rank badge, auto-play or offline
// animation), a tip picture beside the seat and the player's character figure. The
// board's engine objects belong to the engine's object module; the board deletes none.

#include "engine/objects/Control.h"

class CanvasObject;
class NumberText;
class PictureObject;

// Engine events of the board.
constexpr DWORD EVENT_BOARD_HOVER = 80000001;
constexpr DWORD EVENT_BOARD_LEAVE = 80000002;

class CCardPlayerBoard : public Control {
public:
    CCardPlayerBoard() = default;
    // The board's parts are the object module's and may be gone before the board at
    // shut-down, so it touches none of them here.
    ~CCardPlayerBoard() override = default;

    // Hover and leave redraw the plate; every event then goes to the engine's handler.
    DWORD OnEvent(const ObjectEvent& event) override;

    //---- Own operations, in slot order ----

    virtual void CreateBoard(int nSeat) = 0;
    // -1 does nothing.
    virtual void SetPlayer(int nChair) = 0;
    virtual void ClearPlayer() = 0;
    virtual void ResetRound() = 0;
    virtual void DrawNameBoard() = 0;
    virtual void PlaceBoard() = 0;
    virtual void PlaceTip() = 0;
    virtual void SetActive(BOOL bActive);
    virtual void ShowReady();
    virtual void HideReady();
    // One tip picture serves every tip: the last one shown replaces the others.
    virtual void ShowTip(const char* pszImage);
    virtual void HideTip();
    // bLeading: no throw lies on the table. Writes and returns pOut.
    virtual POINT* GetClockPosition(POINT* pOut, BOOL bLeading) = 0;
    // Both values are ignored: the plate is only redrawn.
    virtual void SetMatchScore(int nScore, int nSecond);
    virtual void ShowAutoPlay(BOOL bShow) = 0;
    virtual void ShowOffline(BOOL bShow) = 0;
    virtual BOOL IsOffline();
    virtual void HideStatus();
    // 0 hides the count; another value changes the number and leaves it shown or hidden.
    virtual void SetCardCount(int nCount) = 0;
    virtual void MoveCardCount(int x, int y) = 0;
    // Nothing moves until PlaceBoard.
    virtual void SetSeat(int nSeat);
    virtual void ShowCharacter() = 0;
    virtual void HideCharacter() = 0;
    virtual BOOL IsCharacterShown() = 0;
    virtual void Redraw(BOOL bName, BOOL bFigure);

    //---- Non-virtual members ----

    // The card count's size; 0 while it does not exist.
    int GetBoardWidth();
    int GetBoardHeight();
    int GetChair() const { return m_nChair; }
    int GetSeat() const { return m_nSeat; }
    BOOL IsActive() const { return m_bActive; }
    BOOL IsHovered() const { return m_bHover; }
    CanvasObject* GetNamePlate() const { return m_pNamePlate; }
    PictureObject* GetStatusPicture() const { return m_pStatus; }
    // Null until the first tip.
    PictureObject* GetTipPicture() const { return m_pTip; }
    NumberText* GetCardCount() const { return m_pCardCount; }

protected:
    int32_t m_bActive = 0;
    int32_t m_nChair = -1;
    int32_t m_nSeat = -1;
    CanvasObject* m_pNamePlate = nullptr;
    PictureObject* m_pStatus = nullptr;
    PictureObject* m_pTip = nullptr;
    NumberText* m_pCardCount = nullptr;
    int32_t m_bOffline = 0;
    int32_t m_bHover = 0;
};
