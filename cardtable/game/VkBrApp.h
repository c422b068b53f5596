#pragma once
// CVkBrApp: the game's application. It gives the framework the game's identity, holds the
// game's connection, notification sink and game data, and keeps the player's GAMESET
// options of the game's settings file.

#include "cardtable/cardgame/CardGameApp.h"
#include "cardtable/game/VkBrConnection.h"
#include "cardtable/game/VkBrGameData.h"
#include "cardtable/game/VkBrNotify.h"

constexpr int VKBR_GAME_ID = 22378;

class CVkBrApp : public CCardGameApp {
public:
    CVkBrApp();
    ~CVkBrApp() override;

    // Replay type, options, replay mode, the framework's start-up, then the main window.
    BOOL InitInstance() override;
    // Saves the options, then the framework's shut-down.
    int ExitInstance() override;

    int GetChairCount() override { return VKBR_CHAIRS; }
    CGameNotify* GetNotify() override { return &m_notify; }
    CGameConnection* GetConnection() override { return &m_connection; }
    // The enter-game reply goes into the game data's reply area.
    BYTE* GetGameDataBuffer(DWORD* pnSize) override;
    TableInfo* GetTableInfo(DWORD* pnSize) override;
    CGameData* GetGameData() override { return &m_data; }
    // The game's frame scene.
    WindowObject* CreateGameFrame() override;
    BOOL CanRecordReplay() override { return FALSE; }
    // The typed chat commands; nonzero when the line is consumed.
    BOOL OnChatCommand(LPCSTR lpszLine) override;

    BOOL IsRejectKanPaiAsk() override { return nRejectKanPaiAsk; }
    int GetThrowWait() override { return m_data.GetThrowWait(); }
    int GetLevelRank() override { return m_data.GetLevelRank(); }
    int GetMaxCardCount() override { return UNITE_CARD_MAX; }
    virtual BOOL IsRejectPassSound() { return nRejectPassSound; }

    // The running application as the game's, or null.
    static CVkBrApp* Current() { return dynamic_cast<CVkBrApp*>(AfxGetApp()); }

    // More than 37 cards in the own hand, as the main game view counts them; FALSE without
    // a view.
    BOOL IsOwnHandLarge();

    BOOL IsSoundEffectOn() const { return nSoundEffect; }
    BOOL IsCardSelect() const { return nCardSelect; }
    // The application's connection as the game's, or null when it is of another kind.
    CVkBrConnection* GetVkBrConnection() { return dynamic_cast<CVkBrConnection*>(GetConnection()); }
    CVkBrGameData& GetVkBrGameData() { return m_data; }

    // Section "GAMESET" of the game's settings file; missing keys keep their defaults.
    void LoadGameSettings();
    void SaveGameSettings();

    int32_t nSoundEffect = 0;
    int32_t nMusic = 0;
    int32_t nRejectKanPaiAsk = 0;
    int32_t nRejectPassSound = 0;
    int32_t nCardSelect = 0;
    int32_t nSortType = 0;

private:
    CVkBrConnection m_connection;
    CVkBrNotify m_notify;
    CVkBrGameData m_data;
};
