#pragma once
// What the in-process table benchmarks share: the headless game window of the build's default
// skin in a program folder of its own, five seated players, and the UI thread's message pump.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "cardtable/game/VkBrApp.h"
#include "cardtable/game/VkBrGameView.h"
#include "engine/objects/ObjectModule.h"
#include "framework/panels/SystemLayer.h"
#include "framework/protocol/ReplayRecords.h"
#include "framework/protocol/TextField.h"
#include "platform/win/Clock.h"
#include "platform/win/CommandLine.h"
#include "platform/win/Registry.h"
#include "platform/win/Window.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UiThread.h"

#include <benchmark/benchmark.h>

namespace benchtable {

// The own chair, as a player and not a watcher.
class BenchApp : public CVkBrApp {
public:
    BOOL IsLookOn() const override { return FALSE; }
    int GetChairNO() const override { return 0; }
};

// A program folder beside the build's skins, a system folder and a registry file of their
// own, and an empty command line, for as long as it lives.
class BenchFolders {
public:
    explicit BenchFolders(const char* pszName)
        : m_folder(pszName), m_program(ProgramFolder(m_folder)), m_scoped(m_program.string())
    {
        setenv("VKBR_SYSTEM_DIR", m_folder.File("system").c_str(), 1);
        SetRegistryFile(m_folder.File("registry.ini"));
        SetCommandLineA("");
    }
    ~BenchFolders()
    {
        SetRegistryFile("");
        SetCommandLineA(nullptr);
    }
    BenchFolders(const BenchFolders&) = delete;
    BenchFolders& operator=(const BenchFolders&) = delete;

private:
    static std::filesystem::path ProgramFolder(const qrwtest::TempFolder& folder)
    {
        const std::filesystem::path program = folder.File("program");
        std::filesystem::create_directories(program);
        std::filesystem::create_directories(folder.File("system"));
        std::filesystem::create_directory_symlink(std::filesystem::path(QRW_BIN_DIR) / "skins", program / "skins");
        return program;
    }

    qrwtest::TempFolder m_folder;
    std::filesystem::path m_program;
    qrwtest::ScopedProgramFolder m_scoped;
};

inline void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Seats five players, binds their boards and shows them in the side column: its user list
// and a chat line of each one's arrival.
inline void SeatEveryone(BenchApp& app, CVkBrGameView& view, ObjectModule& objects)
{
    ReplayTableRecord room{};
    room.nChairCount = VKBR_CHAIRS;
    app.SetRoomInfo(room);
    const char* kNames[VKBR_CHAIRS] = {"我自己", "东风", "南山", "西湖", "北斗"};
    auto* side = dynamic_cast<CSystemLayer*>(objects.FindObjectByName("SubSystem"));
    for (int nChair = 0; nChair < VKBR_CHAIRS; ++nChair) {
        PlayerRecord* pPlayer = app.GetPlayer(nChair);
        pPlayer->nUserID = 3000 + nChair;
        pPlayer->nChairNO = nChair;
        pPlayer->nSilver = 5000 + 100 * nChair;
        SetFieldText(pPlayer->szUserName, kNames[nChair]);
        if (side)
            side->OnPlayerEnter(pPlayer);
    }
    app.RefreshUserList();
    view.RefreshBoards();
}

// Runs the benchmarks the command line names, on the calling thread.
inline void RunBenchmarks(int* argc, char** argv)
{
    benchmark::Initialize(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

// A table benchmark's main, headless wherever it runs: runOnTable makes the table and runs the
// benchmarks on the UI thread, with the tick clock (clock) moving only while the table settles,
// so no timer runs there between the measured frames. 0 when the table was made.
inline int BenchMain(SteppedClock*& clock, bool (*runOnTable)(int*, char**), int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SteppedClock stepped(1000);
    clock = &stepped;
    bool bMade = false;
    const int nLoop = qrwtest::RunOnUiThread([&] { bMade = runOnTable(&argc, argv); });
    clock = nullptr;
    return nLoop != 0 ? nLoop : bMade ? 0 : 1;
}

} // namespace benchtable
