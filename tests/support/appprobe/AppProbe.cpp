// Reads the hall command line into an application object and prints the fields; a first
// instance then relaunches itself, and the relaunched one prints what it read.

#include <cstdio>

#include "framework/app/GameApp.h"
#include "platform/win/Gbk.h"

namespace {

class ProbeApp : public CGameApp {
public:
    ProbeApp() : CGameApp("probe", 22378, 1, 0) {}
    int GetChairCount() override { return 5; }
};

} // namespace

int main()
{
    ProbeApp app;
    if (!app.ParseHallCommandLine()) {
        std::printf("parse failed\n");
        return 1;
    }
    std::printf("fields %d|%s|%d|%u|%d|%d|%d|%d|%d|%d|%s|%d|%u|%u|%u\n", app.GetHallArg1(), app.GetServerHost(),
                app.GetHallRoomID(), HandleToUlong(app.GetHallWindow()), app.GetHallWord4(), app.GetUserID(),
                app.GetHallTableNO(), app.GetChairNO(), app.IsLookOn(), app.IsRelaunched(),
                GbkToUtf8Lossy(app.GetTitle()).c_str(), app.GetServerPort(), app.GetRoomOptions(), app.GetRoomConfigs(),
                app.GetHallFlags());
    std::fflush(stdout);
    if (!app.IsRelaunched())
        std::printf("relaunch %d\n", app.RelaunchSelf());
    return 0;
}
