#pragma once
// CVkBrGameFrame: the game's frame scene. It loads the game's skin packs, paints its own
// table background (the halo at its natural size, its centre at three sevenths of the
// table's height) and makes the side column and the main game view.

#include "framework/scene/GameFrame.h"

class CVkBrGameFrame : public CGameFrame {
public:
    void LoadResources() override;
    void CreateTable() override;
    void CreateChildren() override;
};
