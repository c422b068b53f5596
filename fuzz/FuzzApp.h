#pragma once
// The application object of the framework's fuzzers: five chairs, made once from a fixed
// hall command line. A fuzzer that needs more of it derives from FuzzApp.

#include "framework/app/GameApp.h"
#include "platform/win/CommandLine.h"

class FuzzApp : public CGameApp {
public:
    explicit FuzzApp(LPCSTR lpszCodeName = "fuzzapp") : CGameApp(lpszCodeName, 22378, 1, 0) {}
    int GetChairCount() override { return 5; }
};

template <class App> App& HallApp()
{
    static App* app = [] {
        SetCommandLineA("22378|127.0.0.1|7|0|0|1001|12|2|0");
        auto* made = new App;
        made->ParseHallCommandLine();
        return made;
    }();
    return *app;
}
