// BM_IdleTable: the stand-in game server at a table where nothing happens (a player seated who
// never starts, robots beside him) for 10 s: its processor time over that span as a share of one
// core (cpu_percent, from the scheduler's nanoseconds of every thread) and how often its
// threads woke (wakeups_per_s, their voluntary context switches).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/win/Clock.h"
#include "tests/standins/GameServerRun.h"

namespace {

constexpr double kIdleSeconds = 10.0;

struct Usage {
    double cpuSeconds = 0;
    long long wakeups = 0;
};

// Summed over the process's threads; a thread that ends meanwhile leaves its part out.
Usage ThreadsUsage(int pid)
{
    Usage usage;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
        unsigned long long ns = 0;
        std::ifstream(task.path() / "schedstat") >> ns;
        usage.cpuSeconds += ns / 1e9;
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                usage.wakeups += std::stoll(line.substr(line.find(':') + 1));
    }
    return usage;
}

void BM_IdleTable(benchmark::State& state)
{
    double percent = 0, wakeups = 0;
    for (auto _ : state) {
        gstest::ServerFolder folder;
        std::string room = "[Room]\nID=307\nOptions=0x4\nTable=12\n[Server]\nSilverMultiplier=1\n";
        for (int c = 0; c < 5; ++c)
            room += "[Seat" + std::to_string(c) + "]\nUserID=" + std::to_string(c == 3 ? 70011 : 20000 + c) +
                    "\nSilver=5000\n" + (c == 3 ? "" : "Robot=1\n");
        folder.WriteRoom(room);
        gstest::ServerRun server(folder, {}, false);
        if (!server.nPort) {
            state.SkipWithError("the game server did not start");
            break;
        }
        // The first second lets the start settle.
        usleep(1000000);
        const Usage before = ThreadsUsage(server.Pid());
        const uint64_t start = GetTickCount64();
        usleep(static_cast<useconds_t>(kIdleSeconds * 1e6));
        const Usage after = ThreadsUsage(server.Pid());
        const double span = (GetTickCount64() - start) / 1000.0;
        state.SetIterationTime(span);
        percent = 100.0 * (after.cpuSeconds - before.cpuSeconds) / span;
        wakeups = (after.wakeups - before.wakeups) / span;
    }
    state.counters["cpu_percent"] = percent;
    state.counters["wakeups_per_s"] = wakeups;
}
BENCHMARK(BM_IdleTable)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
