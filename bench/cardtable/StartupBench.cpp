// The client's start-up beside its anchor, in one run on one private X server:
// - BM_BareWindowStartup: exec of an SDL program to its first picture on screen;
// - BM_ClientStartup: exec of vkbr with a replay (no server, no hall) to the first picture
//   that shows the laid-out table (the "table shown" line of its daily log), and its resident
//   memory then (rss_MB), with the full default skin; cpu_ms and page_faults: the processor
//   time of its threads and its minor page faults up to then, per start;
// - BM_IdleTable: the same client left idle at its table for 10 s, its processor time over
//   that span as a share of one core (cpu_percent), with the music off (the game's default);
//   BM_IdleTableMusic the same with the background music on.

#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/cardtable/ResidentMemory.h"
#include "engine/util/ZlibBuffer.h"
#include "framework/protocol/ReplayRecords.h"
#include "net/PacketKeys.h"
#include "tests/support/ChildRun.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XServerShot.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kBoundMs = 20000;

double Now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One X server for the whole run, ended with it; empty when Xvfb is missing or does not start.
const std::string& Display()
{
    static XServer x;
    static const std::string display = [] {
        const std::string xvfb = FindOnPath("Xvfb");
        return !xvfb.empty() && x.Start(xvfb, kWidth, kHeight) ? x.Display() : std::string();
    }();
    return display;
}

qrwtest::ChildRun::Options Environment(const qrwtest::TempFolder& folder, bool bInput)
{
    qrwtest::ChildRun::Options options;
    options.environment = {"DISPLAY=" + Display(),
                           "SDL_VIDEODRIVER=x11",
                           "SDL_AUDIODRIVER=dummy",
                           "XDG_RUNTIME_DIR=" + folder.File("run"),
                           "VKBR_SYSTEM_DIR=" + folder.File("system"),
                           "VKBR_REGISTRY_FILE=" + folder.File("registry.ini")};
    options.bInput = bInput;
    return options;
}

// A replay of five chairs and no events: the client shows its table and waits.
std::string ReplayFile()
{
    ReplayTableRecord table{};
    table.nRoomID = 1001;
    table.nTableNO = 1;
    table.nChairCount = 5;
    std::string body(reinterpret_cast<const char*>(&table), sizeof table);
    for (int c = 0; c < 5; ++c) {
        ReplayChairRecord chair{};
        chair.nUserID = 10001 + c;
        chair.nChairNO = c;
        chair.nSilver = 5000;
        std::snprintf(chair.szUserName, sizeof chair.szUserName, "player%d", c);
        body.append(reinterpret_cast<const char*>(&chair), sizeof chair);
    }
    ReplayHeader header{};
    std::memcpy(header.szMagic, REPLAY_MAGIC, REPLAY_MAGIC_SIZE);
    std::strcpy(header.szCodeName, "vkbr");
    header.nHallGameID = 22378;
    header.nMajorVersion = 1;
    header.nMarkOffset = REPLAY_NO_MARK;
    header.nBodyLength = static_cast<int32_t>(body.size());
    header.nUserID = 10001;
    header.nStartDate = header.nEndDate = 20261218;
    DWORD n = 0;
    const auto packed = CompressBuffer(&n, body.data(), static_cast<DWORD>(body.size()));
    return std::string(reinterpret_cast<const char*>(&header), sizeof header) +
           std::string(reinterpret_cast<const char*>(packed.get()), n);
}

// A program folder of its own: the client beside its page program and the build's skins.
fs::path ProgramFolder(const qrwtest::TempFolder& folder)
{
    const fs::path program = folder.File("program");
    fs::create_directories(program);
    fs::copy_file(QRW_VKBR, program / "vkbr");
    fs::create_symlink(fs::path(QRW_VKBR).parent_path() / "webpage", program / "webpage");
    fs::create_directory_symlink(fs::path(QRW_VKBR).parent_path() / "skins", program / "skins");
    fs::copy_file(fs::path(QRW_VKBR).parent_path() / PACKET_KEY_FILE, program / PACKET_KEY_FILE);
    for (const char* dir : {"run", "system"})
        fs::create_directories(folder.File(dir));
    fs::permissions(folder.File("run"), fs::perms::owner_all, fs::perm_options::replace);
    std::ofstream(folder.File("game.lxrep"), std::ios::binary) << ReplayFile();
    return program;
}

// The daily logs of the program folder.
std::string DailyLogs(const fs::path& program)
{
    std::string text;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(program, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Game", 0) != 0 || name == "GameRun.log")
            continue;
        std::ifstream in(entry.path());
        text.append(std::istreambuf_iterator<char>(in), {});
    }
    return text;
}

void BM_BareWindowStartup(benchmark::State& state)
{
    if (Display().empty()) {
        state.SkipWithError("Xvfb is not installed or did not start");
        return;
    }
    qrwtest::TempFolder folder("bench-bare");
    for (auto _ : state) {
        const double start = Now();
        qrwtest::ChildRun bare({QRW_BARE_WINDOW, std::to_string(kWidth), std::to_string(kHeight)},
                               Environment(folder, true));
        if (bare.WaitAll({"presented"}, kBoundMs).empty()) {
            state.SkipWithError("the bare window showed nothing");
            break;
        }
        state.SetIterationTime(Now() - start);
    }
}
BENCHMARK(BM_BareWindowStartup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Wakes at each change to a folder's files: the wait for the client's log line reads the logs
// only when they change, so the benchmark's own looking takes no processor from the client.
class FolderWatch {
public:
    // Made before the client starts, so that none of its writes goes unseen.
    explicit FolderWatch(const fs::path& folder) : m_fd(inotify_init1(IN_CLOEXEC | IN_NONBLOCK))
    {
        if (m_fd >= 0)
            inotify_add_watch(m_fd, folder.c_str(), IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE);
    }
    ~FolderWatch()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Returns at the next change (at the latest after 50 ms), or without a watch after 1 ms.
    void Wait() const
    {
        pollfd watch{m_fd, POLLIN, 0};
        if (poll(&watch, 1, m_fd >= 0 ? 50 : 1) <= 0)
            return;
        char events[4096];
        while (read(m_fd, events, sizeof events) > 0) {
        }
    }

private:
    const int m_fd;
};

// Waits until the client's log says its table is shown; false (and the client's words on
// standard error) when it does not within the bound.
bool WaitForTable(const qrwtest::ChildRun& client, const fs::path& program, const FolderWatch& watch, double start)
{
    while (Now() - start < kBoundMs / 1000.0) {
        if (DailyLogs(program).find("table shown") != std::string::npos)
            return true;
        watch.Wait();
    }
    std::fprintf(stderr, "client output:\n%s\ndaily log:\n%s\n", client.All().c_str(), DailyLogs(program).c_str());
    return false;
}

// The user and system time of a process in seconds; negative when it cannot be read.
double ProcessCpuSeconds(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), {});
    // The name in parentheses may hold spaces: the fields are counted from its end.
    const size_t end = stat.rfind(')');
    if (end == std::string::npos)
        return -1;
    std::istringstream fields(stat.substr(end + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::stoull(field);
        if (i == 15)
            stime = std::stoull(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The processor time of every thread a process still has, in milliseconds (to the nanosecond,
// where /proc/PID/stat counts in clock ticks), and its minor page faults.
struct ProcessWork {
    double cpuMs = 0;
    double faults = 0;
};

ProcessWork ProcessWorkSoFar(int pid)
{
    ProcessWork work;
    const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code ec;
    for (const fs::directory_entry& task : fs::directory_iterator(tasks, ec)) {
        unsigned long long ns = 0;
        if (std::ifstream(task.path() / "schedstat") >> ns)
            work.cpuMs += static_cast<double>(ns) / 1e6;
    }
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), {});
    const size_t end = stat.rfind(')');
    std::istringstream fields(end == std::string::npos ? std::string() : stat.substr(end + 2));
    std::string field;
    for (int i = 3; i <= 10 && fields >> field; ++i)
        if (i == 10)
            work.faults = std::stod(field);
    return work;
}

void BM_ClientStartup(benchmark::State& state)
{
    if (Display().empty()) {
        state.SkipWithError("Xvfb is not installed or did not start");
        return;
    }
    double rss = 0;
    ProcessWork total;
    for (auto _ : state) {
        qrwtest::TempFolder folder("bench-client");
        const fs::path program = ProgramFolder(folder);
        const FolderWatch watch(program);
        const double start = Now();
        qrwtest::ChildRun client({(program / "vkbr").string(), folder.File("game.lxrep")}, Environment(folder, false));
        if (!WaitForTable(client, program, watch, start)) {
            state.SkipWithError("the client's log never said \"table shown\"");
            break;
        }
        state.SetIterationTime(Now() - start);
        const ProcessWork work = ProcessWorkSoFar(client.Pid());
        total.cpuMs += work.cpuMs;
        total.faults += work.faults;
        rss = benchtable::ResidentMegabytes(std::to_string(client.Pid()));
        client.Kill();
    }
    state.counters["rss_MB"] = rss;
    // What one start cost until its table was shown: processor time and first touches of memory.
    const double starts = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = starts > 0 ? total.cpuMs / starts : 0;
    state.counters["page_faults"] = starts > 0 ? total.faults / starts : 0;
}
BENCHMARK(BM_ClientStartup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

constexpr double kIdleSeconds = 10.0;

void RunIdleTable(benchmark::State& state, bool bMusic)
{
    if (Display().empty()) {
        state.SkipWithError("Xvfb is not installed or did not start");
        return;
    }
    double percent = 0;
    for (auto _ : state) {
        qrwtest::TempFolder folder("bench-idle");
        const fs::path program = ProgramFolder(folder);
        if (bMusic)
            std::ofstream(program / "vkbr.ini") << "[GAMESET]\nMusic=1\n";
        const FolderWatch watch(program);
        qrwtest::ChildRun client({(program / "vkbr").string(), folder.File("game.lxrep")}, Environment(folder, false));
        if (!WaitForTable(client, program, watch, Now())) {
            state.SkipWithError("the client's log never said \"table shown\"");
            break;
        }
        // The first second lets the start-up's last frames settle.
        usleep(1000000);
        const double cpuBefore = ProcessCpuSeconds(client.Pid());
        const double start = Now();
        usleep(static_cast<useconds_t>(kIdleSeconds * 1e6));
        const double cpuAfter = ProcessCpuSeconds(client.Pid());
        const double span = Now() - start;
        state.SetIterationTime(span);
        if (cpuBefore < 0 || cpuAfter < 0) {
            state.SkipWithError("the client's processor time could not be read");
            break;
        }
        percent = 100.0 * (cpuAfter - cpuBefore) / span;
        client.Kill();
    }
    state.counters["cpu_percent"] = percent;
}

void BM_IdleTable(benchmark::State& state) { RunIdleTable(state, false); }
BENCHMARK(BM_IdleTable)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_IdleTableMusic(benchmark::State& state) { RunIdleTable(state, true); }
BENCHMARK(BM_IdleTableMusic)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
