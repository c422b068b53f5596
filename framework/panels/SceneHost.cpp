#include "framework/panels/SceneHost.h"

#include "engine/objects/WindowObject.h"
#include "framework/app/GameApp.h"

namespace {

RECT* ChildRect(BOOL bSubSystem, RECT* pOut)
{
    if (CSceneHost* pScene = FindSceneHost())
        return pScene->GetChildRect(bSubSystem, pOut);
    *pOut = RECT{};
    return pOut;
}

} // namespace

CSceneHost* FindSceneHost()
{
    CGameApp* pApp = CGameApp::Current();
    return pApp ? dynamic_cast<CSceneHost*>(pApp->GetGameFrame()) : nullptr;
}

RECT* GetMainGameRect(RECT* pOut) { return ChildRect(FALSE, pOut); }

RECT* GetSubSystemRect(RECT* pOut) { return ChildRect(TRUE, pOut); }

std::string GetCharacterImage(int nCharacterID, int nKind)
{
    CSceneHost* pScene = FindSceneHost();
    return pScene ? pScene->LoadCharacterImage(nCharacterID, nKind) : std::string();
}
