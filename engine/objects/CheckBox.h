#pragma once

#include "engine/objects/Control.h"

class PictureObject;

// The engine's two-state switch: a control whose target is a picture showing frame 0
// unchecked and frame 1 checked. A left press flips it; every change of state posts the
// owner's check or uncheck event, which arrives at a later object-module update.
class CheckBox : public Control {
public:
    CheckBox() = default;
    ~CheckBox() override = default;

    DWORD GetType() override { return 6; }
    // A left press toggles (1); everything else goes to the base.
    DWORD OnEvent(const ObjectEvent& event) override;

    //---- Own operations, in slot order ----

    // Makes the picture (a null image makes nothing) and shows frame `state`; posts
    // nothing. Returns the state.
    virtual DWORD Create(const ImageRef* image, DWORD state);
    virtual DWORD IsChecked();
    // Stores any value; posts the check event for nonzero, the uncheck event for zero,
    // even when the state does not change.
    virtual void SetChecked(DWORD state);
    virtual void SetCheckEvent(const ObjectEvent* event);
    virtual void SetUncheckEvent(const ObjectEvent* event);
    // Flips 0 and 1; any other state is left alone.
    virtual void Toggle();

    PictureObject* GetPicture() const { return m_pPicture; }

private:
    void ShowFrame(DWORD frame);

    PictureObject* m_pPicture = nullptr;
    DWORD m_dwState = 0;
    ObjectEvent m_checkEvent{};
    ObjectEvent m_uncheckEvent{};
};
