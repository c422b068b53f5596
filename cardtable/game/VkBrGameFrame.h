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

    // The match and player detail boards.
    void ShowPlayerDetailOf(int nUserID, int x, int y) override;
    void HidePlayerDetail(int nUserID) override;
    void PlacePlayerDetailAt(int nUserID, int x, int y) override;
    void PlacePlayerDetailBySideBar(int nUserID, BOOL bPinned) override;
    void ShowPlayerDetail(const BYTE* pRecord, int nLen) override;
    void ShowPlayerDetailEx(const PlayerRecord& record) override;
    void RefreshPlayerDetail() override;
    void ShowPinnedPlayerDetail(const BYTE* pRecord, int nLen) override;
};
