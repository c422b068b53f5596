#include "engine/core/GameCore.h"

#include "engine/core/EngineModule.h"
#include "engine/util/EngineLog.h"
#include "platform/win/MessageBox.h"

#include <algorithm>
#include <cstdio>

namespace {

struct IntDefault {
    int32_t id;
    int32_t value;
};

constexpr IntDefault kIntDefaults[] = {
    {3, 22},    {4, 16}, {5, 14},        {6, 12}, {7, 40},        {8, 0xffffff},
    {9, 32768}, {10, 0}, {11, 0xff0080}, {16, 0}, {17, 19840388},
};

struct StringDefault {
    int32_t id;
    const char* text;
};

constexpr StringDefault kStringDefaults[] = {
    {22, "ScrollBar_VertBack"},     {23, "ScrollBar_VertBtn"},     {24, "ScrollBar_VertPattern"},
    {25, "ScrollBar_VertUpBtn"},    {26, "ScrollBar_VertDownBtn"}, {27, "ScrollBar_HorzBack"},
    {28, "ScrollBar_HorzBtn"},      {29, "ScrollBar_HorzPattern"}, {30, "ScrollBar_HorzLeftBtn"},
    {31, "ScrollBar_HorzRightBtn"},
};

// Counts a running frame for as long as it runs, whatever leaves it.
class FrameDepth {
public:
    explicit FrameDepth(int& depth) : m_depth(depth) { ++m_depth; }
    ~FrameDepth() { --m_depth; }
    FrameDepth(const FrameDepth&) = delete;
    FrameDepth& operator=(const FrameDepth&) = delete;

private:
    int& m_depth;
};

} // namespace

GameCore::GameCore(ClockSource* clock) : m_pClock(std::make_unique<HiResTimer>(clock)) {}

GameCore::~GameCore()
{
    UnloadAllModules();
    m_pClock.reset();
    m_intProperties.clear();
    m_stringProperties.clear();
    m_posted.clear();
}

int GameCore::LoadModule(std::unique_ptr<EngineModule> module, BOOL enable, BOOL guard)
{
    DWORD id = module->GetId();
    if (FindModule(id)) {
        if (!SendMessage(MODULE_ID_FAULT_LISTENER, FAULT_DUPLICATE_MODULE, ParamOf(&id), 0))
            EngineLog("%s", "GameCore::LoadModule---->LUMIVANE_RETURN_MODULE_CRASH");
        return LUMIVANE_RETURN_MODULE_CRASH;
    }
    EngineModule* raw = module.release();
    raw->AttachCore(this);
    if (raw->Load() == 0) {
        if (!SendMessage(MODULE_ID_FAULT_LISTENER, FAULT_LOAD_FAILED, ParamOf(&id), 0)) {
            EngineLog("%s", "GameCore::LoadModule---->LUMIVANE_RETURN_MODULE_INITIAL_FAILD");
            EngineLog("ErrorModule%s", raw->GetName());
        }
        delete raw;
        return LUMIVANE_RETURN_MODULE_INITIAL_FAILD;
    }
    if (enable)
        raw->Enable();
    raw->SetGuarded(guard);
    m_modules.push_back(raw);
    return LUMIVANE_RETURN_OK;
}

int GameCore::UnloadModule(DWORD id)
{
    for (auto it = m_modules.begin(); it != m_modules.end(); ++it) {
        EngineModule* module = *it;
        if (module->GetId() != id)
            continue;
        m_modules.erase(it);
        // A module that another core still references lives on for it.
        if (module->ReleaseRef() == 0)
            DestroyModule(module);
        return LUMIVANE_RETURN_OK;
    }
    return LUMIVANE_RETURN_MODULE_NOT_FOUND;
}

void GameCore::DestroyModule(EngineModule* module)
{
    module->Unload();
    delete module;
}

EngineModule* GameCore::FindModule(DWORD id)
{
    for (EngineModule* module : m_modules)
        if (module->GetId() == id)
            return module;
    return nullptr;
}

DWORD GameCore::Now() { return m_pClock ? static_cast<DWORD>(m_pClock->Now()) : 0; }

void GameCore::RunFrame()
{
    EngineLockGuard frameLock(m_lock);
    FrameDepth depth(m_nFrameDepth);
    const DWORD now = Now();
    // A module's step may unload modules, so walk a copy of the list. A step may also run a
    // nested frame (a modal loop), which takes its own copy.
    std::vector<EngineModule*> modules;
    modules.swap(m_frameModules);
    modules.assign(m_modules.begin(), m_modules.end());
    for (EngineModule* module : modules) {
        if (std::find(m_modules.begin(), m_modules.end(), module) != m_modules.end())
            StepModule(module, now);
    }
    m_frameModules.swap(modules);
    for (auto it = m_posted.begin(); it != m_posted.end();) {
        if (it->dwTarget != ENGINE_TARGET_CORE) {
            ++it;
            continue;
        }
        const EngineMessage message = *it;
        it = m_posted.erase(it);
        HandleCoreMessage(message.dwMessage, message.p1, message.p2);
    }
}

void GameCore::StepModule(EngineModule* module, DWORD now)
{
    if (!module->IsGuarded()) {
        module->CollectMessages(m_posted);
        module->Tick(now);
        return;
    }
    try {
        module->CollectMessages(m_posted);
        module->Tick(now);
    } catch (...) {
        ReportModuleFault(module);
    }
}

void GameCore::ReportModuleFault(EngineModule* module)
{
    module->Disable();
    DWORD id = module->GetId();
    if (SendMessage(MODULE_ID_FAULT_LISTENER, FAULT_MODULE_CRASHED, ParamOf(&id), 0))
        return;
    char text[256];
    std::snprintf(text, sizeof text, "模块:<%s>因故障关闭!", module->GetName());
    MessageBoxA(m_hMainWnd, text, nullptr, MB_OK);
    EngineLog("%s", text);
}

bool GameCore::HasUndeliveredMessages() const
{
    if (!m_posted.empty())
        return true;
    return std::any_of(m_modules.begin(), m_modules.end(), [](const EngineModule* module) {
        return (module->GetFlags() & MODULE_FLAG_ENABLED) && module->GetRing().Size() > 0;
    });
}

int GameCore::SendMessage(DWORD target, DWORD message, EngineParam p1, EngineParam p2)
{
    if (target == ENGINE_TARGET_CORE) {
        HandleCoreMessage(message, p1, p2);
        return 1;
    }
    EngineModule* module = FindModule(target);
    if (!module)
        return 0;
    return module->OnMessage(message, p1, p2) == LUMIVANE_RETURN_OK ? 1 : 0;
}

int GameCore::PostMessage(DWORD target, DWORD message, EngineParam p1, EngineParam p2)
{
    if (target != MODULE_ID_FAULT_LISTENER) {
        m_posted.push_back(EngineMessage{target, message, p1, p2});
        if (m_nFrameDepth == 0 && m_postListener)
            m_postListener();
    }
    return static_cast<int>(m_posted.size());
}

void GameCore::HandleCoreMessage(DWORD message, EngineParam p1, EngineParam)
{
    if (message == CORE_MSG_LOAD_MODULE) {
        if (EngineModule* module = ParamPtr<EngineModule>(p1))
            LoadModule(std::unique_ptr<EngineModule>(module), FALSE, TRUE);
        return;
    }
    if (message < CORE_MSG_ENABLE_MODULE || message > CORE_MSG_UNLOAD_MODULE || !p1)
        return;
    const DWORD id = *ParamPtr<const DWORD>(p1);
    if (message == CORE_MSG_UNLOAD_MODULE) {
        UnloadModule(id);
        return;
    }
    EngineModule* module = FindModule(id);
    if (!module)
        return;
    if (message == CORE_MSG_ENABLE_MODULE)
        module->Enable();
    else
        module->Disable();
}

void GameCore::SetIntProperty(int32_t id, int32_t value) { m_intProperties[id] = value; }

int32_t GameCore::GetIntProperty(int32_t id) const
{
    const auto it = m_intProperties.find(id);
    return it == m_intProperties.end() ? -1 : it->second;
}

void GameCore::SetStringProperty(int32_t id, const char* text) { m_stringProperties[id] = text ? text : ""; }

const char* GameCore::GetStringProperty(int32_t id) const
{
    const auto it = m_stringProperties.find(id);
    return it == m_stringProperties.end() ? nullptr : it->second.c_str();
}

void GameCore::UnloadAllModules()
{
    while (!m_modules.empty())
        UnloadModule(m_modules.front()->GetId());
}

void GameCore::Initialize(HWND mainWindow)
{
    SetDefaults();
    m_hMainWnd = mainWindow;
    StartRunLog();
    WriteRunLog("LumivaneVesion:%f", 1.0);
    WriteRunLog("LumivaneLastBulid:<%s>,<%s>", "Jul 11 2016", "12:58:52");
}

void GameCore::Lock() { m_lock.Lock(); }

void GameCore::Unlock() { m_lock.Unlock(); }

void GameCore::SetDefaults()
{
    for (const IntDefault& entry : kIntDefaults)
        SetIntProperty(entry.id, entry.value);
    for (const StringDefault& entry : kStringDefaults)
        SetStringProperty(entry.id, entry.text);
}
