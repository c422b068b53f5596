#include "cardtable/game/VkBrGameFrame.h"

#include "cardtable/game/VkBrGameView.h"
#include "cardtable/game/VkBrSystemLayer.h"
#include "engine/util/EngineFiles.h"

namespace {

const char* const kSkinPacks[] = {"skins\\frame.pqr",        "skins\\common.pqr",      "skins\\rule.pqr",
                                  "skins\\聊天框资源包.pqr", "skins\\pqface_ruru.pqr", "skins\\pqfaces_ruru.pqr"};

} // namespace

void CVkBrGameFrame::LoadResources()
{
    AddResourceFile(MakeModulePath("skins\\advertback.bmp"), "advertback");
    for (const char* pszPack : kSkinPacks)
        LoadResourcePack(MakeModulePath(pszPack));
}

void CVkBrGameFrame::CreateTable()
{
    TileTable();
    if (m_pMainGame) {
        const RECT rect = TableRect();
        const int w = rect.right - rect.left;
        const int h = rect.bottom - rect.top;
        const ImageRef halo = GetImageRef("TableHalo", 0);
        if (halo.record)
            DrawImageToBackground(halo, rect.left + w / 2 - halo.width / 2, rect.top + 3 * h / 7 - halo.height / 2,
                                  halo.width, halo.height, 0);
        DrawTableCorners(rect);
    }
    CreateFrameParts();
}

void CVkBrGameFrame::CreateChildren()
{
    SetSubSystem(new CVkBrSystemLayer);
    m_nSideBarNormalWidth = GetSideBarWidth();
    SetSideBarWidth(GetSideBarWidth());
    SetMainGame(new CVkBrGameView);
}
