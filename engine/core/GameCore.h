#pragma once

#include "engine/core/EngineIds.h"
#include "engine/core/EngineLock.h"
#include "engine/core/EngineMessage.h"
#include "engine/core/HiResTimer.h"

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ClockSource;
class EngineModule;

// The heart of the engine, one per engine window: owns the modules, runs the engine frame,
// routes engine messages, keeps the integer and string properties, the clock and the
// module lock. UI thread only.
class GameCore {
public:
    // The clock reads 0 from here on. `clock` is not owned; null means the system's.
    explicit GameCore(ClockSource* clock = nullptr);
    virtual ~GameCore();
    GameCore(const GameCore&) = delete;
    GameCore& operator=(const GameCore&) = delete;

    //---- Modules ----

    // Takes ownership of `module` in every case. LUMIVANE_RETURN_OK, or
    // LUMIVANE_RETURN_MODULE_CRASH for an id already registered, or
    // LUMIVANE_RETURN_MODULE_INITIAL_FAILD when its Load returns 0 (the module is destroyed).
    int LoadModule(std::unique_ptr<EngineModule> module, BOOL enable, BOOL guard);
    // LUMIVANE_RETURN_OK, or LUMIVANE_RETURN_MODULE_NOT_FOUND.
    int UnloadModule(DWORD id);
    // The first registered module with that id, or null. Not owned by the caller.
    EngineModule* FindModule(DWORD id);

    //---- Clock and frame ----

    // Milliseconds on the core's clock (the low word).
    DWORD Now();
    // One engine frame under the module lock: each module collects its posted messages
    // and ticks; guarded modules that throw are switched off and reported; then the
    // messages posted to the core are handled.
    void RunFrame();

    //---- Messages ----

    // Target 0: HandleCoreMessage, then 1. A module: 1 when its OnMessage returns
    // LUMIVANE_RETURN_OK, else 0; 0 when no module has the id.
    int SendMessage(DWORD target, DWORD message, EngineParam p1, EngineParam p2);
    // Queues the message for the next frame; returns the number queued. Posts to the fault
    // listener are dropped, since nothing ever takes them.
    int PostMessage(DWORD target, DWORD message, EngineParam p1, EngineParam p2);
    // The core's own messages 1008 to 1011; others and unknown ids are ignored.
    void HandleCoreMessage(DWORD message, EngineParam p1, EngineParam p2);

    //---- Properties ----

    void SetIntProperty(int32_t id, int32_t value);
    // -1 when the id has none.
    int32_t GetIntProperty(int32_t id) const;
    void SetStringProperty(int32_t id, const char* text);
    // The stored text (valid until the id is set again), or null.
    const char* GetStringProperty(int32_t id) const;

    //---- Life cycle ----

    void UnloadAllModules();
    // Sets the defaults, keeps the main window, starts the run log.
    void Initialize(HWND mainWindow);
    // The module lock (recursive).
    void Lock();
    void Unlock();
    HWND GetMainWindow() const { return m_hMainWnd; }
    // The engine's default properties; the only virtual slot.
    virtual void SetDefaults();

    // Messages posted and not yet collected, oldest first.
    const std::list<EngineMessage>& GetPostedMessages() const { return m_posted; }
    // Whether a posted message still waits for its receiver: not yet collected, or in the
    // ring of an enabled module whose next update will drain it.
    bool HasUndeliveredMessages() const;
    // Called at each post made outside a frame (a frame's own posts are seen when it ends):
    // the engine window brings its slowed frames back. Empty for none.
    void SetPostListener(std::function<void()> listener) { m_postListener = std::move(listener); }

private:
    void StepModule(EngineModule* module, DWORD now);
    void ReportModuleFault(EngineModule* module);
    void DestroyModule(EngineModule* module);

    std::unique_ptr<HiResTimer> m_pClock;
    std::list<EngineModule*> m_modules;        // owned, in registration order
    std::vector<EngineModule*> m_frameModules; // RunFrame's copy, kept so a frame allocates nothing
    std::list<EngineMessage> m_posted;
    std::function<void()> m_postListener;
    int m_nFrameDepth = 0; // frames running, a modal loop's nested ones included
    EngineLock m_lock;
    std::map<int32_t, int32_t> m_intProperties;
    std::map<int32_t, std::string> m_stringProperties;
    HWND m_hMainWnd{};
};
