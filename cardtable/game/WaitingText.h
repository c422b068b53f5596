#pragma once
// The waiting picture in the middle of the table: it names the step the table waits for,
// read from the table status, and loops its frames while shown. Hidden while a throw is
// awaited.

#include "platform/win/Types.h"

class GameObject;
class PictureObject;
class UIObject;

// The picture of the first waiting bit of the status that has one, or null.
const char* WaitingImageOfStatus(DWORD dwStatus);

class CWaitingText {
public:
    // pView (not owned) makes the picture.
    explicit CWaitingText(UIObject* pView) : m_pView(pView) {}
    CWaitingText(const CWaitingText&) = delete;
    CWaitingText& operator=(const CWaitingText&) = delete;

    // Makes the hidden picture; the view's construction calls it once.
    void Create();
    // Takes the status's picture (the previous one when no bit names one) and shows it,
    // centred in view, unless a throw is awaited.
    void Show(DWORD dwStatus, const RECT& view);
    void Centre(const RECT& view);
    void Hide();
    // Null before Create; owned by the object module.
    PictureObject* GetPicture() const { return m_pPicture; }

private:
    UIObject* m_pView;
    PictureObject* m_pPicture = nullptr;
};

// The centre of a layout rectangle, by integer division.
void CentreInView(GameObject* pObject, const RECT& view);
