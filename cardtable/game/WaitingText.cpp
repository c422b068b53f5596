#include "cardtable/game/WaitingText.h"

#include "engine/objects/PictureObject.h"
#include "engine/objects/UIObject.h"

namespace {

constexpr DWORD kThrowAwaited = 0x100;

struct WaitingStep {
    DWORD dwBit;
    const char* pszImage;
};

// In the order they are tested: the sell-three step wins over the call of an ally.
constexpr WaitingStep kWaitingSteps[] = {
    {0x20000, "等待玩家3卖3"}, {0x200000, "等待地主叫盟友"}, {0x400000, "等待老财选择明打暗打"},
    {0x40000, "等待玩家进贡"}, {0x100000, "等待玩家进贡"},
};

} // namespace

const char* WaitingImageOfStatus(DWORD dwStatus)
{
    for (const WaitingStep& step : kWaitingSteps)
        if (dwStatus & step.dwBit)
            return step.pszImage;
    return nullptr;
}

void CentreInView(GameObject* pObject, const RECT& view)
{
    if (!pObject)
        return;
    pObject->MoveTo(view.left + (view.right - view.left) / 2, view.top + (view.bottom - view.top) / 2);
    pObject->Refresh();
}

void ShowWaitingPicture(UIObject* pView, PictureObject* pPicture, DWORD dwStatus, const RECT& view)
{
    HideWaitingPicture(pView, pPicture);
    if (!pPicture)
        return;
    if (const char* pszImage = WaitingImageOfStatus(dwStatus)) {
        const ImageRef ref = pView->GetImageRef(pszImage, 0);
        pPicture->SetImage(&ref, TRUE);
    }
    if (dwStatus & kThrowAwaited)
        return;
    pView->AnimateFrames(pPicture, 0, -1, 0, 0, nullptr);
    CentreInView(pPicture, view);
    pPicture->Show();
    pPicture->Refresh();
}

void HideWaitingPicture(UIObject* pView, PictureObject* pPicture)
{
    if (!pPicture)
        return;
    pView->StopObjectActions(pPicture->GetId());
    pPicture->Hide();
    pPicture->Refresh();
}
