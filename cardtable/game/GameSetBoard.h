#pragma once
// CGameSetBoard: the in-game settings board, five check boxes over the application's
// GAMESET options with an OK and a cancel button. The boxes are the pending choice; the
// options are changed only by OK, which then tells "MainGame" (event 80000085).

#include "engine/objects/Control.h"

class CheckBox;

constexpr DWORD EVENT_GAMESET_OK = 19840378;
constexpr DWORD EVENT_GAMESET_CANCEL = 19840379;
constexpr int GAMESET_BOXES = 5;

class CGameSetBoard : public Control {
public:
    CGameSetBoard() = default;

    // Builds the panel, its boxes, labels and buttons.
    void Create() override;
    DWORD OnEvent(const ObjectEvent& event) override;

    //---- Own operations, in slot order ----

    // Box states into the option words, then event 80000085 to "MainGame".
    virtual void Apply();

    CheckBox* GetBox(int nIndex) const;

private:
    // The boxes as the option words hold them.
    void ResetBoxes();

    CheckBox* m_pBoxes[GAMESET_BOXES] = {};
};
