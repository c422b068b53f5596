#pragma once
// A game data object of no game: nothing plays, no chair is ready, every value 0. The
// framework's own part (the forced-exit count and tick) is the real one.

#include "framework/scene/GameData.h"

class PlainGameData : public CGameData {
public:
    BOOL IsTablePlaying() override { return FALSE; }
    int GetWord12() override { return 0; }
    BOOL IsChairReady(int) override { return FALSE; }
    DWORD GetTableStatus() override { return 0; }
    void SetTableStatus(DWORD) override {}
    int GetBoutNO() override { return 0; }
    int GetBaseDeposit() override { return 0; }
    int GetBaseScore() override { return 0; }
    int GetCurrentChair() override { return 0; }
    int GetFirstChair() override { return 0; }
    void ResetTableInfo() override {}
    void SetCurrentChair(int) override {}
    void SetChairReady(const BYTE*, int) override {}
};
