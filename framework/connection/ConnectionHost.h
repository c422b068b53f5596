#pragma once
// What the game connection reads from the running application and reports back to it: the
// user, room, table and chair that every request sends, the own player record, the buffers
// that keep the enter replies, and the application operations that the reply codes reach.
// The names and forms are the application's own (CGameApp), so that the application object
// implements it and gives itself to its connection (SetHost).

#include "framework/protocol/PlayerRecords.h"
#include "framework/protocol/RequestBodies.h"
#include "framework/protocol/SilverRecords.h"
#include "platform/win/Messages.h"
#include "platform/win/Types.h"

#include <string>

class GameObject;
struct TableInfo;

class CConnectionHost {
public:
    virtual ~CConnectionHost() = default;

    //---- Identity and room ----

    virtual int GetUserID() const = 0;
    virtual int GetRoomID() const = 0;
    virtual int GetTableNO() const = 0;
    virtual int GetChairNO() const = 0;
    virtual int GetHallArg1() const = 0;
    virtual BOOL IsLookOn() const = 0;
    virtual int GetMajorVersion() const = 0;
    virtual int GetMinorVersion() const = 0;
    virtual LPCSTR GetTitle() const = 0;
    virtual void* GetExtraObject() = 0;
    virtual DWORD GetRoomOptions() const = 0;
    virtual void SetRoomOptions(DWORD dwOptions) = 0;
    virtual int GetRoomConfigWord() const = 0;
    virtual int GetRoomConfigWord3() const = 0;
    virtual int GetTableHeaderWord61() const = 0;
    virtual BOOL IsRoomConfigBit1() const = 0; // 0x2
    virtual BOOL IsRoomConfigBit3() const = 0; // 0x8: random tables
    virtual BOOL IsRoomConfigBit6() const = 0; // 0x40
    virtual BOOL IsRoomConfigBit7() const = 0; // 0x80
    virtual BOOL CanTransferSilver() = 0;

    //---- Players ----

    // Null when the user is neither seated nor watching.
    virtual PlayerRecord* FindUser(int nUserID) = 0;
    virtual void MakePlayerInfo(PlayerInfo& info, const PlayerRecord& record) = 0;
    // Word 2 counts the player infos from byte 60; nLen covers them all.
    virtual BOOL ApplyOtherPlayers(const BYTE* pBlock, int nLen) = 0;
    virtual int GetUserChair(int nUserID) = 0;
    virtual std::string GetUserName(int nUserID) = 0;

    //---- Buffers for the enter replies ----

    // Each gives its size in *pnSize; null (size 0) when the game keeps none.
    virtual BYTE* GetGameDataBuffer(DWORD* pnSize) = 0;
    virtual TableInfo* GetTableInfo(DWORD* pnSize) = 0;

    //---- Reply routing ----

    virtual void SetRejoinFlag(BOOL bRejoin) = 0;
    virtual void OnEnterReply1(const BYTE* pBody, int nLen) = 0;
    virtual void OnEnterReply2(const BYTE* pBody, int nLen) = 0;
    virtual void OnEnterReply3(const BYTE* pBody, int nLen) = 0;
    virtual void OnMatchEntered(const BYTE* pBody, int nLen) = 0;
    virtual void ShowSignUpPrompt(const BYTE* pBody, int nLen) = 0;
    virtual void ShowWashout(const BYTE* pBody, int nLen) = 0;
    virtual void ShowMatchEnded(const BYTE* pBody, int nLen) = 0;
    virtual void ShowMatchLate(const BYTE* pBody, int nLen) = 0;
    virtual void ShowMatchStarted(const BYTE* pBody, int nLen) = 0;
    virtual void ShowSystemCancel(const BYTE* pBody, int nLen) = 0;
    virtual void ShowSelfCancel(const BYTE* pBody, int nLen) = 0;
    virtual void ShowWaitSignUpCheck(const BYTE* pBody, int nLen) = 0;
    virtual void ShowSystemRejected(const BYTE* pBody, int nLen) = 0;
    virtual void CloseWithNotice(LPCSTR lpszText) = 0;
    virtual void OnSilverTooLow(const SilverLimitRecord& record, int nIgnored) = 0;
    virtual void OnSilverTooHigh(const SilverLimitRecord& record, int nIgnored) = 0;
    virtual void AddChatText(LPCSTR lpszMarkup) = 0;
    // The "MainGame" object of the scene (a CGameView); null when there is no scene.
    virtual GameObject* GetGameView() = 0;
    // A game started: the game view's idle-kick timer stops.
    virtual void StopIdleKickTimer() = 0;

    //---- The wait dialog ----

    // The skin settings file whose bitmap the wait dialog draws.
    virtual std::string GetSkinIniPath() const = 0;
    // The window that receives the hall's sign answers (the wait dialog), as the hall reaches it.
    virtual void SetSignAnswerWindow(HWND hWnd) = 0;
    // The wait dialog's kind-14 record: accepted from the hall only, deciphered, handed
    // to the waiting request. FALSE when dropped.
    virtual BOOL OnHallSignAnswer(const COPYDATASTRUCT* pData) = 0;

    //---- The wait cursor ----

    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
};
