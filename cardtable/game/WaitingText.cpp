#include "cardtable/game/WaitingText.h"

#include "engine/objects/PictureObject.h"
#include "engine/objects/UIObject.h"

namespace {

constexpr double kWaitingDepth = 52000.0;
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

void CWaitingText::Create()
{
    if (m_pPicture)
        return;
    m_pPicture = m_pView->CreatePicture(m_pView->GetImageRef("等待地主叫盟友", 0));
    if (!m_pPicture)
        return;
    m_pPicture->SetDepth(kWaitingDepth);
    m_pPicture->Hide();
    m_pPicture->Refresh();
}

void CWaitingText::Show(DWORD dwStatus, const RECT& view)
{
    Hide();
    if (!m_pPicture)
        return;
    if (const char* pszImage = WaitingImageOfStatus(dwStatus)) {
        const ImageRef ref = m_pView->GetImageRef(pszImage, 0);
        m_pPicture->SetImage(&ref, TRUE);
    }
    if (dwStatus & kThrowAwaited)
        return;
    m_pView->AnimateFrames(m_pPicture, 0, -1, 0, 0, nullptr);
    Centre(view);
    m_pPicture->Show();
    m_pPicture->Refresh();
}

void CWaitingText::Centre(const RECT& view) { CentreInView(m_pPicture, view); }

void CWaitingText::Hide()
{
    if (!m_pPicture)
        return;
    m_pView->StopObjectActions(m_pPicture->GetId());
    m_pPicture->Hide();
    m_pPicture->Refresh();
}
