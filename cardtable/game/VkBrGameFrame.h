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
    void OnMatchEntered() override;
    void ShowSignUpPrompt() override;
    void ShowWashout() override;
    void ShowMatchEnded() override;
    void ShowMatchLate() override;
    void ShowSystemCancel() override;
    void ShowSelfCancel() override;
    void ShowWaitSignUpCheck() override;
    void ShowSystemRejected() override;
    void ShowMatchStarted() override;
    void OnSignUpSucceeded() override;
    void OnGiveUpSucceeded() override;
    void ShowPlayerDetailOf(int nUserID, int x, int y) override;
    void HidePlayerDetail(int nUserID) override;
    void PlacePlayerDetailAt(int nUserID, int x, int y) override;
    void PlacePlayerDetailBySideBar(int nUserID, BOOL bPinned) override;
    void ShowMatchResult(const BYTE* pRecord, int nLen) override;
    void OnMatchEnd(const BYTE* pRecord, int nLen) override;
    void HideMatchResult() override;
    void ShowPlayerDetail(const BYTE* pRecord, int nLen) override;
    void ShowPlayerDetailEx(const PlayerRecord& record) override;
    void RefreshPlayerDetail() override;
    void ShowMatchWelcome() override;
    void ShowEliminationRound() override;
    void OnMatchBegin(const BYTE* pBody, int nLen) override;
    void ShowPromotionNotice(const BYTE* pBody, int nLen) override;
    void ShowPinnedPlayerDetail(const BYTE* pRecord, int nLen) override;
    void OnMatchRanking(const BYTE* pBody, int nLen) override;
    void OnMatchResult(const BYTE* pBody, int nLen) override;
};
