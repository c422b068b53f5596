// The scene's side of the side column's host: the rectangles of its two children and the
// players' character pictures.

#include <cstdio>
#include <string>

#include "engine/modules/paint/PaintModule.h"
#include "engine/util/EngineFiles.h"
#include "framework/app/GameApp.h"
#include "framework/scene/GameFrame.h"

namespace {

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

RECT* CGameFrame::GetChildRect(BOOL bSubSystem, RECT* pOut)
{
    WindowObject* pChild = bSubSystem ? m_pSubSystem : m_pMainGame;
    *pOut = RECT{};
    if (pChild)
        pChild->GetRect(pOut);
    else
        GetRect(pOut);
    return pOut;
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
