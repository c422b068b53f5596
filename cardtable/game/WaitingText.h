#pragma once
// The waiting picture in the middle of the table: it names the step the table waits for,
// read from the table status, and loops its frames while shown. Hidden while a throw is
// awaited. The view owns the picture; these steps take it, null meaning none.

#include "platform/win/Types.h"

class GameObject;
class PictureObject;
class UIObject;

// The picture of the first waiting bit of the status that has one, or null.
const char* WaitingImageOfStatus(DWORD dwStatus);

// Takes the status's picture (the previous one when no bit names one) and shows it,
// centred in view, unless a throw is awaited.
void ShowWaitingPicture(UIObject* pView, PictureObject* pPicture, DWORD dwStatus, const RECT& view);
void HideWaitingPicture(UIObject* pView, PictureObject* pPicture);
// The object's centre to the centre of a layout rectangle, by integer division.
void CentreInView(GameObject* pObject, const RECT& view);
