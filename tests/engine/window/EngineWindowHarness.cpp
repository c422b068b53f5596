/*
 * Gives engine tests a window on a simulated clock whose messages are handled on demand.
 * RunEngineUi sets up a folder, the program folder and the clock as file-wide state, runs the body
 * on the UI thread and drops them again, so a harness belongs inside that body. There Post queues
 * a message and pumps it, while Advance pumps after each clock step; input that reaches a probe
 * through the object module is noted in its list.
 */
#include "tests/engine/window/EngineWindowHarness.h"

#include "engine/modules/paint/GdiPaintModule.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/InputModule.h"
#include "engine/objects/ObjectModule.h"
#include "tests/engine/util/TestFolder.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/UiThread.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

std::optional<SteppedClock> g_clock;
std::optional<TestFolder> g_folder;
std::optional<qrwtest::ScopedProgramFolder> g_program;

} // namespace

int RunEngineUi(std::function<void()> body)
{
    // The program folder needs the path of the test folder, so the folder comes first and goes
    // last.
    g_folder.emplace();
    g_program.emplace(g_folder->Path());
    g_clock.emplace(1000);
    const int result = qrwtest::RunOnUiThread(std::move(body));
    g_clock.reset();
    g_program.reset();
    g_folder.reset();
    return result;
}

const TestFolder& EngineUiFolder() { return *g_folder; }

SteppedClock& EngineUiClock() { return *g_clock; }

DWORD ProbeObject::OnEvent(const ObjectEvent& event)
{
    // The input fields stay 0 for an event whose param2 leads to no input state.
    Seen entry{event.dwEventId, 0, 0, 0, 0};
    if (ObjectModule* objects = GetModule()) {
        if (const InputState* state = objects->FindInputState(event.param2)) {
            entry.character = event.dwEventId == EVENT_CHAR ? state->dwChar : 0;
            entry.x = state->x;
            entry.y = state->y;
            entry.flags = state->dwFlags;
        }
    }
    seen.push_back(entry);
    return 1;
}

EngineWindowHarness::EngineWindowHarness(RECT client)
{
    EXPECT_TRUE(m_window.Create("engine test", WS_POPUP | WS_VISIBLE, 0, client, nullptr));
    m_pRoot = new CountingRoot;
    m_window.Init(m_pRoot, nullptr);
    Pump();
}

EngineWindowHarness::~EngineWindowHarness()
{
    // A test may have destroyed the window itself, which leaves the handle null.
    if (Hwnd())
        DestroyWindow(Hwnd());
}

ProbeObject* EngineWindowHarness::AddProbe(LONG x, LONG y, LONG width, LONG height)
{
    auto* probe = new ProbeObject;
    Objects()->AddObject(probe, m_pRoot);
    probe->MoveTo(x, y);
    probe->SetSize(width, height);
    probe->Show();
    probe->EnableInput(TRUE);
    for (DWORD id = EVENT_INPUT_FIRST; id <= EVENT_INPUT_LAST; ++id)
        probe->BindEventToSelf(id);
    probe->Refresh();
    return probe;
}

void EngineWindowHarness::Post(UINT message, WPARAM wParam, LPARAM lParam)
{
    PostMessageA(Hwnd(), message, wParam, lParam);
    Pump();
}

void EngineWindowHarness::Pump()
{
    MSG msg;
    // The null window filter takes the messages of every window on this thread, so with two
    // harnesses either one pumps both.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void EngineWindowHarness::Advance(DWORD ms)
{
    for (DWORD i = 0; i < ms; ++i) {
        EngineUiClock().Advance(1);
        Pump();
    }
}

InputModule* EngineWindowHarness::Input()
{
    // Null once the window is destroyed, as its modules are then unloaded.
    return dynamic_cast<InputModule*>(m_window.GetGameCore()->FindModule(MODULE_ID_INPUT));
}

ObjectModule* EngineWindowHarness::Objects()
{
    return dynamic_cast<ObjectModule*>(m_window.GetGameCore()->FindModule(MODULE_ID_OBJECT));
}

GdiPaintModule* EngineWindowHarness::Painter()
{
    return dynamic_cast<GdiPaintModule*>(m_window.GetGameCore()->FindModule(MODULE_ID_PAINT));
}
