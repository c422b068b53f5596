#include "framework/scene/GameGlobals.h"

#include "framework/app/GameApp.h"
#include "framework/scene/GameFrame.h"

CGameData* GetGameData()
{
    CGameApp* pApp = CGameApp::Current();
    return pApp ? pApp->GetGameData() : nullptr;
}

WindowObject* GetGameFrame()
{
    CGameApp* pApp = CGameApp::Current();
    return pApp ? pApp->GetGameFrame() : nullptr;
}

EventQueue* GetGameFrameEventQueue()
{
    auto* pScene = dynamic_cast<CGameFrame*>(GetGameFrame());
    return pScene ? pScene->GetEventQueue() : nullptr;
}
