/*
 * Provides a module whose results and failures a test sets through public fields, while its calls
 * are written to a ModuleLog owned by the test. The log is held by reference and written even in
 * the destructor, so it must outlive the module and the core that owns it.
 */
#pragma once

#include "engine/core/EngineModule.h"
#include "tests/support/engine/ManualClock.h"

#include <functional>
#include <stdexcept>
#include <vector>

// What a test module saw, kept outside the module so it survives its destruction.
struct ModuleLog {
    std::vector<EngineMessage> handled;
    std::vector<DWORD> updates;
    int loads = 0;
    int unloads = 0;
    int destroyed = 0;
};

// A module that records its calls; its update can drain, throw or run a hook.
class TestModule : public EngineModule {
public:
    TestModule(DWORD id, ModuleLog& log, const char* name = "TestModule") : m_dwId(id), m_log(log), m_pszName(name) {}
    ~TestModule() override { ++m_log.destroyed; }

    int Load() override
    {
        ++m_log.loads;
        return m_nLoadResult;
    }
    void Unload() override { ++m_log.unloads; }
    void Update() override
    {
        // Logged before anything can throw, so a failing update still counts. Without a core the
        // entry is 0 and GetLastTick is not called.
        m_log.updates.push_back(GetCore() ? GetLastTick() : 0);
        if (m_bDrains)
            DrainMessages();
        if (m_onUpdate)
            m_onUpdate();
        // Throwing comes last, so the drain and the hook have already run.
        if (m_bThrows)
            throw std::runtime_error("update failed");
    }
    DWORD GetId() override { return m_dwId; }
    const char* GetName() override { return m_pszName; }
    int OnMessage(DWORD message, EngineParam p1, EngineParam p2) override
    {
        m_log.handled.push_back(EngineMessage{m_dwId, message, p1, p2});
        return m_nMessageResult;
    }
    // A limit of 0 means the engine's own default applies.
    DWORD GetQueueLimit() override { return m_dwQueueLimit ? m_dwQueueLimit : EngineModule::GetQueueLimit(); }

    int m_nLoadResult = 1;
    int m_nMessageResult = LUMIVANE_RETURN_OK;
    bool m_bDrains = true;
    bool m_bThrows = false;
    DWORD m_dwQueueLimit = 0;
    std::function<void()> m_onUpdate;

private:
    DWORD m_dwId;
    ModuleLog& m_log;
    const char* m_pszName;
};
