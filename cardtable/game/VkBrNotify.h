#pragma once
// CVkBrNotify: the game's notification sink. It routes the game's own messages to the main
// game view, keeps the table records in the game data and replaces the framework's handlers
// of a leaving player and of table messages. Other ids go to the card layer's sink.

#include "cardtable/cardgame/CardGameNotify.h"

class CVkBrGameData;
class CVkBrGameView;

class CVkBrNotify : public CCardGameNotify {
public:
    void DispatchNotify(DWORD dwNotifyId, const BYTE* pBody, int nLen) override;
    void OnPlayerLeave(const BYTE* pBody, int nLen) override;
    void OnPlayerStatus(const BYTE* pBody, int nLen) override;
    // The start record inside a table-players notification (211028).
    void OnGameStartData(const BYTE* pData, int nLen) override;

    virtual void OnGameStart(const GameStartRecord& record);
    void OnGameData(const VkBrGameResult& result);
    void OnTableInfo(const TableInfo& info);

    // The body the game's handler of the id reads whole; -1 for an id the game does not handle.
    static int GetGameMinBodySize(DWORD dwNotifyId);

private:
    static CVkBrGameData* GetVkBrData();
    static CVkBrGameView* GetVkBrView();
    // One of the game's own messages, its body already checked.
    void DispatchGameMessage(DWORD dwNotifyId, const BYTE* pBody, int nLen);
};
