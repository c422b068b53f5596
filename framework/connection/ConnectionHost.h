#pragma once
// What the game connection reads from the running application and reports back to it: the
// user, room, table and chair that every request sends, the own player record, the buffers
// that keep the enter replies, and the application operations that the reply codes reach.
// The application object implements it and gives itself to its connection (SetHost).

#include "framework/protocol/RequestBodies.h"
#include "platform/win/Types.h"

#include <cstdint>
#include <string>

struct PlayerRecord;
class CGameView;

class CConnectionHost {
public:
    virtual ~CConnectionHost() = default;

    //---- Identity and room ----

    virtual int32_t GetUserID() = 0;
    virtual int32_t GetRoomID() = 0;
    virtual int32_t GetTableNO() = 0;
    virtual int32_t GetChairNO() = 0;
    virtual int32_t GetHallArg1() = 0;
    virtual BOOL IsLookOn() = 0;
    virtual int32_t GetMajorVersion() = 0;
    virtual int32_t GetMinorVersion() = 0;
    virtual std::string GetTitle() = 0;
    virtual void* GetExtraObject() = 0;
    virtual DWORD GetRoomOptions() = 0;
    virtual void SetRoomOptions(DWORD dwOptions) = 0;
    virtual DWORD GetRoomConfigWord() = 0;
    virtual DWORD GetRoomConfigWord3() = 0;
    virtual int32_t GetTableHeaderWord61() = 0;
    virtual BOOL IsRoomConfigBit1() = 0; // 0x2
    virtual BOOL IsRoomConfigBit3() = 0; // 0x8: random tables
    virtual BOOL IsRoomConfigBit6() = 0; // 0x40
    virtual BOOL IsRoomConfigBit7() = 0; // 0x80
    virtual BOOL CanTransferSilver() = 0;

    //---- Players ----

    // Null when the user is neither seated nor watching.
    virtual const PlayerRecord* FindUser(int32_t nUserId) = 0;
    // The user id, flags word and silver of a player record.
    virtual void ReadRecordFields(const PlayerRecord* pRecord, int32_t* pUserId, DWORD* pFlags,
                                  int32_t* pSilver) = 0;
    // Fills the PLAYER_INFO_SIZE bytes at pInfo from the record.
    virtual void MakePlayerInfo(void* pInfo, const PlayerRecord* pRecord) = 0;
    // Word 2 counts the player infos from byte 60; nLength covers them all.
    virtual void ApplyOtherPlayers(const BYTE* pBlock, DWORD nLength) = 0;
    virtual int32_t GetUserChair(int32_t nUserId) = 0;
    virtual std::string GetUserName(int32_t nUserId) = 0;

    //---- Buffers for the enter replies ----

    // Each gives its size in *pnSize; null (size 0) when the game keeps none.
    virtual BYTE* GetGameDataBuffer(DWORD* pnSize) = 0;
    virtual BYTE* GetTableInfo(DWORD* pnSize) = 0;

    //---- Reply routing ----

    virtual void SetRejoinFlag(BOOL bRejoin) = 0;
    virtual void OnEnterReply1(const BYTE* pBody, DWORD nLength) = 0;
    virtual void OnEnterReply2(const BYTE* pBody, DWORD nLength) = 0;
    virtual void OnEnterReply3(const BYTE* pBody, DWORD nLength) = 0;
    virtual void OnMatchEntered(const BYTE* pBody, DWORD nLength) = 0;
    virtual void ShowSignUpPrompt(const BYTE* pBody, DWORD nLength) = 0;
    virtual void ShowWashout(const BYTE* pBody, DWORD nLength) = 0;
    virtual void ShowMatchEnded(const BYTE* pBody, DWORD nLength) = 0;
    virtual void ShowMatchLate(const BYTE* pBody, DWORD nLength) = 0;
    virtual void ShowMatchStarted(const BYTE* pBody, DWORD nLength) = 0;
    virtual void ShowSystemCancel(const BYTE* pBody, DWORD nLength) = 0;
    virtual void ShowSelfCancel(const BYTE* pBody, DWORD nLength) = 0;
    virtual void ShowWaitSignUpCheck(const BYTE* pBody, DWORD nLength) = 0;
    virtual void ShowSystemRejected(const BYTE* pBody, DWORD nLength) = 0;
    virtual void CloseWithNotice(const char* pszText) = 0;
    virtual void OnSilverTooLow(const BYTE* pBody, DWORD nLength) = 0;
    virtual void OnSilverTooHigh(const BYTE* pBody, DWORD nLength) = 0;
    virtual void AddChatText(const char* pszMarkup) = 0;
    // The "MainGame" object of the scene; null when there is no scene.
    virtual CGameView* GetGameView() = 0;
    // The notification sink's record of the notification before the current one.
    virtual LastNotifyRecord GetLastNotifyRecord() = 0;

    //---- The wait cursor ----

    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
};
