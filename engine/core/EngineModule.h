#pragma once

#include "engine/core/EngineIds.h"
#include "engine/core/EngineMessage.h"
#include "engine/core/MessageRing.h"

#include <list>

class GameCore;

// Flag bits of a module.
constexpr DWORD MODULE_FLAG_ENABLED = 0x1;
constexpr DWORD MODULE_FLAG_GUARDED = 0x40;

// The abstract base of the engine modules. GameCore owns every module it registers,
// ticks it once per frame and delivers the messages posted to it through its ring.
// Everything runs on the UI thread, during a frame under the core's module lock.
class EngineModule {
public:
    EngineModule() = default;
    EngineModule(const EngineModule&) = delete;
    EngineModule& operator=(const EngineModule&) = delete;

    //---- Module interface, in slot order ----

    // Destroyed by the core when it drops the module.
    virtual ~EngineModule();
    // Nonzero when the module is ready; 0 makes GameCore::LoadModule fail.
    virtual int Load() = 0;
    // Called before the core destroys the module.
    virtual void Unload() = 0;
    // The module's periodic work, called by Tick. Modules that take posted messages
    // call DrainMessages first.
    virtual void Update() = 0;
    virtual DWORD GetId() = 0;
    // The module's name, a static text.
    virtual const char* GetName() = 0;
    // LUMIVANE_RETURN_OK (10000) when the message was handled.
    virtual int OnMessage(DWORD message, EngineParam p1, EngineParam p2) = 0;
    // Most messages the ring may hold before it is emptied.
    virtual DWORD GetQueueLimit();
    // Runs Update when enabled and strictly more than the interval has passed since the
    // last update (unsigned 32-bit difference). 0 when disabled, else 1.
    virtual int Tick(DWORD now);

    //---- Interval and flags ----

    void SetInterval(DWORD ms) { m_dwInterval = ms; }
    DWORD GetInterval() const { return m_dwInterval; }
    DWORD GetLastTick() const { return m_dwLastTick; }
    DWORD GetFlags() const { return m_dwFlags; }
    void Enable() { m_dwFlags |= MODULE_FLAG_ENABLED; }
    void Disable() { m_dwFlags &= ~MODULE_FLAG_ENABLED; }
    void SetGuarded(BOOL on);
    BOOL IsGuarded() const { return (m_dwFlags & MODULE_FLAG_GUARDED) ? 1 : 0; }

    //---- Core link ----

    // Stores the core and adds one reference.
    void AttachCore(GameCore* core);
    // Drops one reference; returns the count left.
    DWORD ReleaseRef();
    GameCore* GetCore() const { return m_pCore; }

    //---- Messages ----

    // Once per frame: empties an over-limit ring (reported to the fault listener with
    // 1005), then moves every posted message addressed to this module into the ring.
    void CollectMessages(std::list<EngineMessage>& posted);
    // Hands every ring entry to OnMessage, oldest first, and empties the ring.
    void DrainMessages();
    const MessageRing& GetRing() const { return m_ring; }

    // Forwarders to the core; null or 0 without one.
    EngineModule* FindModule(DWORD id);
    int SendCoreMessage(DWORD target, DWORD message, EngineParam p1, EngineParam p2);
    int PostCoreMessage(DWORD target, DWORD message, EngineParam p1, EngineParam p2);

private:
    DWORD m_dwRefCount = 0;
    DWORD m_dwInterval = 10;
    DWORD m_dwLastTick = 0;
    DWORD m_dwFlags = 0;
    MessageRing m_ring;
    GameCore* m_pCore = nullptr;
};
