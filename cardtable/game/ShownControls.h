#pragma once
// Showing and enabling the view's objects that may not exist yet: a null object is left alone.

#include "engine/objects/Control.h"

inline void SetShown(GameObject* pObject, BOOL bShow)
{
    if (!pObject)
        return;
    if (bShow)
        pObject->Show();
    else
        pObject->Hide();
}

// SetShown, drawn at once.
inline void ShowNow(GameObject* pObject, BOOL bShow)
{
    if (!pObject)
        return;
    SetShown(pObject, bShow);
    pObject->Refresh();
}

inline void Enable(Control* pControl, BOOL bEnable)
{
    if (pControl)
        pControl->Enable(bEnable);
}
