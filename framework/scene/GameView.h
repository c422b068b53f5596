#pragma once
// The base of the "MainGame" object, the table area of the game frame scene: it routes the
// framework's system notices to its operations, keeps the idle-kick timer and sends the
// start, allowance and silver-reward requests. The card table builds its table view on it.
// The operations that reach the application, the replay recorder or the engine's timed
// events are pure until the view is built on those; the hooks and the timer stop are here.

#include "engine/objects/WindowObject.h"
#include "framework/protocol/SideColumnEvents.h"

#include <cstdint>

class CReplayPanel;

// Events the notification handlers send the view (data: the body, extra: its length).
constexpr DWORD EVENT_VIEW_NOTICE = 80000063;
constexpr DWORD EVENT_CHARACTER_CHANGED = 80000064;

class CGameView : public WindowObject {
public:
    CGameView() = default;
    ~CGameView() override = default;

    // Takes every event: the system notices go to their operations, the idle-kick event
    // shows its box, everything else is ignored.
    DWORD OnEvent(const ObjectEvent& event) override;

    //---- Own operations, in slot order ----

    virtual void ViewHook1();
    virtual void CreateRecorder();
    virtual void ViewHook2();
    virtual void ViewHook3();
    virtual void ViewHook4();
    virtual void LoadIdleKickSeconds();
    virtual void StartIdleKickTimer();
    // Stops an armed idle-kick action; the start that the server confirmed calls it.
    virtual void StopIdleKickTimer();
    virtual void SendRequest201302();
    virtual void QueryAllowance(int32_t nKind);
    virtual void ClaimAllowance(int32_t nKind, int32_t nValue);
    virtual void ClaimAllowanceEx(int32_t nKind, int32_t nValue);
    virtual void ClaimSilverReward(int32_t nRewardId);
    virtual void OnViewNotice(const void* pNotice);
    virtual void OnCharacterChanged(const void* pNotice);
    virtual void OnLotteryState(const void* pNotice);
    virtual void OnLotteryCount(const void* pNotice);
    virtual void OnLotteryResult(const void* pNotice);
    virtual void OnLotteryBroadcast(const void* pNotice);
    virtual void OnServerNotice(const void* pNotice);
    virtual void OnTaskAwardFailed(const void* pNotice);

    int32_t GetIdleKickSeconds() const { return m_nIdleKickSeconds; }
    // The replay recorder that CreateRecorder made, or null.
    CReplayPanel* GetRecorder() const { return m_pRecorder; }
    uint64_t GetIdleKickAction() const { return m_idleKickAction; }

protected:
    // The two claims differ only in their request.
    void ClaimAllowanceWith(int32_t nKind, int32_t nValue, BOOL bEx);

    CReplayPanel* m_pRecorder = nullptr;
    uint64_t m_idleKickAction = 0; // 0: none armed
    int32_t m_nIdleKickSeconds = -1;
};
