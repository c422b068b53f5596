#include "framework/app/RunGameApp.h"

#include <memory>
#include <thread>

#include "framework/app/GameApp.h"
#include "platform/display/DisplayLoop.h"
#include "platform/gdi/FaceResolver.h"

namespace {

DWORD WINAPI RunOnUiThread(LPVOID param)
{
    const auto factory = *static_cast<GameAppFactory*>(param);
    std::unique_ptr<CGameApp> pApp(factory());
    if (!pApp)
        return static_cast<DWORD>(-1);
    if (!pApp->InitInstance())
        return static_cast<DWORD>(pApp->ExitInstance());
    return static_cast<DWORD>(pApp->Run());
}

} // namespace

int RunGameApp(GameAppFactory factory)
{
    // The font configuration loads while the video starts, not under the first text drawn.
    const std::jthread fonts(gdi::PrepareFonts);
    return RunDisplayLoop(RunOnUiThread, &factory);
}
