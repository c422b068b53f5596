#pragma once
// CCardSprite: one playing card on the table, a control whose target is the card's face
// picture. The table view and the game's handlers set its fields (card, owner, state,
// position, flags) and ask it to redraw; the sprite turns them into an image, a size, an
// angle, a place, a depth and an opacity. The game's card class supplies the drawing.

#include "engine/objects/Control.h"
#include "platform/win/Types.h"

#include <cstdint>

class PictureObject;

// Card states; 3 and any other value are drawn hidden.
constexpr int CARD_STATE_PILE = 0;
constexpr int CARD_STATE_HAND = 1;
constexpr int CARD_STATE_THROWN = 2;
constexpr int CARD_STATE_CLEARED = 3;

// What the face picture reports to the "MainGame" view, the sprite as first data word.
constexpr DWORD CARD_EVENT_LDOWN = 80000116;
constexpr DWORD CARD_EVENT_LUP = 80000117;
constexpr DWORD CARD_EVENT_RDOWN = 80000118;
constexpr DWORD CARD_EVENT_DRAG = 80000119;
constexpr DWORD CARD_EVENT_ENTER = 80000121;
constexpr DWORD CARD_EVENT_LEAVE = 80000122;
// Sent to the sprite: a flight ended (the card takes its place), a dealing flight ended
// (the card goes into its owner's hand).
constexpr DWORD CARD_EVENT_LANDED = 80000123;
constexpr DWORD CARD_EVENT_DEALT = 80000179;

class CCardSprite : public Control {
public:
    CCardSprite() = default;
    ~CCardSprite() override = default;
    CCardSprite(const CCardSprite&) = delete;
    CCardSprite& operator=(const CCardSprite&) = delete;

    //---- Own operations, in slot order ----

    // Card id mod 54 (signed remainder): the frame of the face image.
    virtual int32_t GetCardValue(int32_t nCardID);
    // The size mode and the two card sizes from the "MainGame" rectangle.
    virtual void UpdateSizeMode() = 0;
    // Draws the card from its fields.
    virtual void Redraw() = 0;
    // Back to an empty card in the pile.
    virtual void Reset() = 0;
    virtual void GetPilePosition(POINT* pt) = 0;
    virtual void GetHandPosition(POINT* pt) = 0;
    virtual void GetThrowPosition(POINT* pt) = 0;
    // Pixels between neighbouring face-up cards of the own hand and of throws.
    virtual int32_t GetHandStep() = 0;
    // Pixels between neighbouring cards of a spread face-up side hand.
    virtual int32_t GetBackStep() = 0;
    // Selected, the selection time now, the drag mark off; redraws.
    virtual void SelectByDrag();
    // Not selected, the drag mark off; redraws.
    virtual void Unselect();

    // The face picture (null before Create).
    PictureObject* GetPicture() const { return m_pPicture; }

    int32_t m_nSizeMode = 0; // 2, 3 or 4 once updated
    int32_t m_nHandWidth = 0;
    int32_t m_nHandHeight = 0;
    int32_t m_nSideWidth = 0; // another chair's closed hand and the pile
    int32_t m_nSideHeight = 0;
    int32_t m_nPosition = -1;  // index within the pile, the owner's hand or the throw
    int32_t m_nGroupCount = 0; // cards of the group the card belongs to
    int32_t m_nCenterX = -10000;
    int32_t m_nCenterY = -10000;
    int32_t m_nCardID = -1;
    int32_t m_nState = CARD_STATE_PILE;
    int32_t m_nChair = -1; // the owner chair
    int32_t m_nSeat = -1;  // the owner's screen seat
    BOOL m_bFlying = FALSE;
    BOOL m_bSelected = TRUE; // until the first reset
    BOOL m_bDragMark = FALSE;
    BOOL m_bFaceUp = FALSE;
    BOOL m_bHoverMark = FALSE;
    DWORD m_dwSelectTime = 0; // engine time of the last drag selection

protected:
    // Owned by the sprite as its target.
    PictureObject* m_pPicture = nullptr;
};
