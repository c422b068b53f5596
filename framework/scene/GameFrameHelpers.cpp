// The helpers that place objects by the scene's two children and name the players'
// character pictures, found through the main window so that callers need no scene pointer.

#include <cstdio>
#include <string>

#include "engine/modules/paint/PaintModule.h"
#include "engine/util/EngineFiles.h"
#include "framework/app/GameApp.h"
#include "framework/scene/GameFrame.h"

namespace {

CGameFrame* Scene()
{
    CGameApp* pApp = CGameApp::Current();
    return pApp ? pApp->GetFrameScene() : nullptr;
}

// The child's layout rectangle, or the scene's own while there is no child yet.
RECT* ChildRect(CGameFrame* pScene, WindowObject* pChild, RECT* pOut)
{
    *pOut = RECT{};
    if (pChild)
        pChild->GetRect(pOut);
    else if (pScene)
        pScene->GetRect(pOut);
    return pOut;
}

const char* CharacterFile(int nKind)
{
    switch (nKind) {
    case 1:
        return "32x32.png";
    case 2:
        return "48x48.png";
    default:
        return "135x270.png";
    }
}

} // namespace

RECT* GetMainGameRect(RECT* pOut)
{
    CGameFrame* pScene = Scene();
    return ChildRect(pScene, pScene ? pScene->m_pMainGame : nullptr, pOut);
}

RECT* GetSubSystemRect(RECT* pOut)
{
    CGameFrame* pScene = Scene();
    return ChildRect(pScene, pScene ? pScene->m_pSubSystem : nullptr, pOut);
}

std::string GetCharacterImage(int nCharacterID, int nKind)
{
    CGameFrame* pScene = Scene();
    return pScene ? pScene->LoadCharacterImage(nCharacterID, nKind) : std::string();
}

std::string CGameFrame::LoadCharacterImage(int nCharacterID, int nKind)
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp)
        return {};
    char szName[64];
    std::snprintf(szName, sizeof szName, "Character%dType%d", nCharacterID, nKind);
    // The painter's own lookup: a picture that the skin lacks is no error here.
    if (PaintModule* pPaint = GetPaintModule()) {
        ImageRef ref{};
        if (pPaint->GetImageRef(&ref, szName, 0)->record)
            return szName;
    }
    const std::string strPath = pApp->GetCharacterDir(nCharacterID) + CharacterFile(nKind);
    if (FileExists(strPath.c_str())) {
        AddResourceFile(strPath.c_str(), szName);
        return szName;
    }
    return nCharacterID != 0 ? LoadCharacterImage(0, nKind) : std::string();
}
