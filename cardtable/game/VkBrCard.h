#pragma once
// CVkBrCard: the game's card sprite. It draws the card with this game's images (four
// sizes of faces and backs, the two marked cards), places it in the pile, a hand, a spread
// side hand or a throw by the "MainGame" rectangle, and shows a count badge on it.

#include "cardtable/cardgame/CardSprite.h"

class NumberText;

class CVkBrCard : public CCardSprite {
public:
    CVkBrCard() = default;
    ~CVkBrCard() override = default;

    void UpdateSizeMode() override;
    void Redraw() override;
    void Reset() override;
    void GetPilePosition(POINT* pt) override;
    void GetHandPosition(POINT* pt) override;
    void GetThrowPosition(POINT* pt) override;
    int32_t GetHandStep() override;
    int32_t GetBackStep() override;
    // Builds the face picture, the badge and the input bindings.
    void Create() override;
    // The end of a flight or of a dealing flight; anything else to the engine.
    DWORD OnEvent(const ObjectEvent& event) override;
    // On: the six input events of the face picture go to the "MainGame" view; off: none.
    // Replaces the engine's input switch: the card's input is its bindings.
    void EnableInput(BOOL bOn) override;

    //---- Own operations, in slot order ----

    virtual void GetOpenHandPosition(POINT* pt);
    // As EnableInput without the drag.
    virtual void EnableInputNoDrag(BOOL bOn);
    // The two card flags and the badge count cleared, then the input off.
    virtual void ClearMarks();
    // Pixels between neighbouring cards of a spread face-down side hand.
    virtual int32_t GetOpenStep();

    // Owned by the sprite (a child of the face picture); null before Create.
    NumberText* GetBadge() const { return m_pBadge; }

    BOOL m_bTopCard = FALSE;    // card 215
    BOOL m_bCalledCard = FALSE; // the table's called card
    BOOL m_bGreyMark = FALSE;   // cannot take part in the current call of an ally
    BOOL m_bOpenHand = FALSE;   // the owner's hand is spread out
    int32_t m_nBadgeCount = 0;  // 0: none

private:
    // Binds (or unbinds) the input events of the face picture, the drag when asked.
    void BindInput(BOOL bOn, BOOL bDrag);
    // The face of the card in the size mode: a marked card's image or the ordinary face.
    ImageRef FaceImage();
    // Shows the image at its own size.
    void ShowImage(const ImageRef& ref);
    void SetCardDepth(double depth);
    void PlaceBadge();

    NumberText* m_pBadge = nullptr;
};
