#include "framework/scene/GameGlobals.h"

#include "framework/app/GameApp.h"
#include "framework/scene/GameFrame.h"

namespace {

CGameApp* App() { return dynamic_cast<CGameApp*>(AfxGetApp()); }

} // namespace

CGameData* GetGameData()
{
    CGameApp* pApp = App();
    return pApp ? pApp->GetGameData() : nullptr;
}

WindowObject* GetGameFrame()
{
    CGameApp* pApp = App();
    return pApp ? pApp->GetGameFrame() : nullptr;
}

EventQueue* GetGameFrameEventQueue()
{
    auto* pScene = dynamic_cast<CGameFrame*>(GetGameFrame());
    return pScene ? pScene->GetEventQueue() : nullptr;
}
