// Window messages between real processes: this test process and ipcpeer children.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ipc/Ipc.h"
#include "platform/ipc/IpcServer.h"
#include "platform/ipc/IpcSocket.h"
#include "platform/ipc/IpcWire.h"
#include "platform/win/Thread.h"
#include "platform/win/Window.h"
#include "tests/platform/ipc/PeerProcess.h"
#include "tests/support/BoundedWait.h"

namespace {

using ipctest::PeerProcess;

std::string MakePrivateFolder()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/qrw-ipc-XXXXXX";
    char* made = mkdtemp(pattern.data()); // mode 0700
    return made != nullptr ? made : "";
}

std::string Hex(HWND h)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(reinterpret_cast<uintptr_t>(h)));
    return text;
}

HWND FromHex(const std::string& text)
{
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(std::strtoul(text.c_str(), nullptr, 16)));
}

// Names in the folder of the process sockets.
std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(folder, ec))
        names.push_back(e.path().filename().string());
    return names;
}

// A window of this process on a thread of its own, offered to others. It takes
// records only from the expected process, as the client does with the hall's.
class LocalWindow {
public:
    explicit LocalWindow(DWORD expectedSender) : m_expected(expectedSender)
    {
        m_thread = CreateThread(nullptr, 0, &LocalWindow::Main, this, 0, &m_threadId);
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_ready; });
    }
    ~LocalWindow()
    {
        PostThreadMessageA(m_threadId, WM_QUIT, 0, 0);
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
    }

    HWND Offered() const { return m_offered; }

    struct Record {
        ULONG_PTR kind;
        std::string text;
        DWORD sender;
        bool accepted;
    };
    // Waits (bounded) until n records have come.
    std::vector<Record> WaitRecords(size_t n)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return m_records.size() >= n; });
        return m_records;
    }

    // Waits (bounded) until a post of message came; every post seen by then.
    std::vector<UINT> WaitPost(UINT message)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(20),
                           [&] { return std::find(m_posts.begin(), m_posts.end(), message) != m_posts.end(); });
        return m_posts;
    }

private:
    static DWORD WINAPI Main(LPVOID self)
    {
        auto* w = static_cast<LocalWindow*>(self);
        WNDCLASSA wc{};
        wc.lpfnWndProc = &LocalWindow::Proc;
        wc.lpszClassName = "IpcTestWindow";
        RegisterClassA(&wc);
        HWND local = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, w);
        SetWindowLongPtrA(local, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(w));
        {
            std::lock_guard lock(w->m_mutex);
            w->m_offered = ExposeWindow(local);
            w->m_ready = true;
        }
        w->m_changed.notify_all();
        MSG m;
        while (GetMessageA(&m, nullptr, 0, 0) > 0)
            DispatchMessageA(&m);
        DestroyWindow(local);
        return 0;
    }
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        auto* w = reinterpret_cast<LocalWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (msg >= WM_USER) {
            // As a frame reads its own message: wParam as its text.
            std::lock_guard lock(w->m_mutex);
            w->m_posts.push_back(msg);
            w->m_changed.notify_all();
            return 0;
        }
        if (msg != WM_COPYDATA)
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        const DWORD sender = GetCopyDataSenderProcessId(cds);
        const bool accepted = sender == w->m_expected;
        {
            std::lock_guard lock(w->m_mutex);
            w->m_records.push_back({cds->dwData, std::string(static_cast<const char*>(cds->lpData)), sender, accepted});
        }
        w->m_changed.notify_all();
        return accepted ? 1000 + static_cast<LRESULT>(cds->dwData) : 0;
    }

    const DWORD m_expected;
    HANDLE m_thread = nullptr;
    DWORD m_threadId = 0;
    HWND m_offered = nullptr;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_ready = false;
    std::vector<Record> m_records;
    std::vector<UINT> m_posts;
};

class IpcTest : public ::testing::Test {
protected:
    // One folder per test process: IpcStartup takes the folder once.
    static void SetUpTestSuite()
    {
        static const std::string runtime = MakePrivateFolder();
        static const std::string system = MakePrivateFolder();
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        setenv("VKBR_SYSTEM_DIR", system.c_str(), 1);
        // Registered before the layer's own exit handler, so it runs after it.
        static bool once = (std::atexit([] {
                                std::error_code ec;
                                std::filesystem::remove_all(runtime, ec);
                                std::filesystem::remove_all(system, ec);
                            }),
                            true);
        (void)once;
        ASSERT_TRUE(IpcStartup());
        s_runtime = &runtime;
        s_system = &system;
    }

    std::unique_ptr<PeerProcess> Peer(const std::string& runtime = *s_runtime)
    {
        return std::make_unique<PeerProcess>(runtime, *s_system);
    }

    static const std::string* s_runtime;
    static const std::string* s_system;
};
const std::string* IpcTest::s_runtime = nullptr;
const std::string* IpcTest::s_system = nullptr;

TEST_F(IpcTest, PostsArriveInTheOwnersQueueInOrder)
{
    auto peer = Peer();
    HWND h = FromHex(peer->Ask("expose PeerWindow", "window"));
    ASSERT_NE(h, nullptr);
    EXPECT_GE(reinterpret_cast<uintptr_t>(h), 0x80000000u);
    for (UINT i = 0; i < 300; ++i)
        ASSERT_TRUE(PostMessageA(h, WM_APP + (i % 7), i, static_cast<LPARAM>(0xFFFFFFF0u - i)));
    for (UINT i = 0; i < 300; ++i) {
        std::string expected = "post " + std::to_string(WM_APP + (i % 7)) + " " + std::to_string(i) + " " +
                               std::to_string(0xFFFFFFF0u - i);
        ASSERT_EQ(peer->WaitLine("post "), expected);
    }
}

TEST_F(IpcTest, CopyDataCarriesBytesAndResultBothWays)
{
    auto peer = Peer();
    HWND h = FromHex(peer->Ask("expose PeerWindow", "window"));
    // This process to the peer: the handler's result comes back.
    char text[] = "hello";
    COPYDATASTRUCT cds{11, sizeof text, text};
    DWORD_PTR result = 0;
    ASSERT_NE(SendMessageTimeoutA(h, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds), SMTO_NORMAL, 5000, &result), 0);
    EXPECT_EQ(result, 11u + sizeof text);
    EXPECT_EQ(peer->WaitLine("copy "), "copy 11 6 hello " + std::to_string(getpid()));

    // The peer to this process: the handler runs on the window's own thread and
    // learns the sending process from the socket, not from the record.
    LocalWindow local(static_cast<DWORD>(peer->Pid()));
    ASSERT_NE(local.Offered(), nullptr);
    EXPECT_EQ(peer->Ask("send " + Hex(local.Offered()) + " 14 sign 5000", "sent"), "1 1014");
    auto records = local.WaitRecords(1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].kind, 14u);
    EXPECT_EQ(records[0].text, "sign");
    EXPECT_EQ(records[0].sender, static_cast<DWORD>(peer->Pid()));
}

TEST_F(IpcTest, RecordFromAnotherProcessThanTheExpectedOneIsRefused)
{
    auto expected = Peer();
    auto other = Peer();
    LocalWindow local(static_cast<DWORD>(expected->Pid()));
    const std::string target = Hex(local.Offered());
    EXPECT_EQ(other->Ask("send " + target + " 14 forged 5000", "sent"), "1 0");
    EXPECT_EQ(expected->Ask("send " + target + " 14 genuine 5000", "sent"), "1 1014");
    auto records = local.WaitRecords(2);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].sender, static_cast<DWORD>(other->Pid()));
    EXPECT_FALSE(records[0].accepted);
    EXPECT_EQ(records[1].sender, static_cast<DWORD>(expected->Pid()));
    EXPECT_TRUE(records[1].accepted);
}

TEST_F(IpcTest, TimeOutGivesZeroAndTheLateAnswerIsDropped)
{
    auto peer = Peer();
    HWND h = FromHex(peer->Ask("expose PeerWindow", "window"));
    char text[] = "slow";
    COPYDATASTRUCT slow{0xB10C, sizeof text, text};
    DWORD_PTR result = 5;
    EXPECT_EQ(SendMessageTimeoutA(h, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&slow), SMTO_NORMAL, 300, &result), 0);
    EXPECT_EQ(result, 5u);
    ASSERT_EQ(peer->WaitLine("blocked"), "blocked");
    peer->Command("release");
    ASSERT_EQ(peer->WaitLine("returned"), "returned");
    // The next exchange gets its own answer, not the late one (77).
    COPYDATASTRUCT quick{3, sizeof text, text};
    ASSERT_NE(SendMessageTimeoutA(h, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&quick), SMTO_NORMAL, 5000, &result), 0);
    EXPECT_EQ(result, 3u + sizeof text);
}

// A posted word is never a pointer into this process: only the accepted numbers are posted on,
// and the window never sees the rest (its handler would read lParam or wParam as an address).
// Numbers accepted once the server runs (the window is offered) count too.
TEST_F(IpcTest, OnlyAcceptedMessagesArePostedOn)
{
    static constexpr UINT kAccepted[] = {WM_APP + 40};
    static constexpr UINT kAcceptedLater[] = {WM_APP + 42};
    IpcAcceptPosts(kAccepted);
    auto peer = Peer();
    LocalWindow local(0);
    ASSERT_NE(local.Offered(), nullptr);
    IpcAcceptPosts(kAcceptedLater);
    const std::string target = Hex(local.Offered());
    struct Case {
        UINT message;
        unsigned long wParam, lParam;
    };
    const Case refused[] = {
        {WM_COPYDATA, 0, 0x41414141},   // lParam read as a COPYDATASTRUCT
        {0x8000 + 1461, 0x41414141, 0}, // the frame's chat text: wParam read as a string
        {WM_APP + 41, 0x41414141, 0},   // any number not accepted
        {WM_USER + 1, 0, 0x41414141},
    };
    for (const Case& c : refused)
        EXPECT_EQ(peer->Ask("post " + target + " " + std::to_string(c.message) + " " + std::to_string(c.wParam) + " " +
                                std::to_string(c.lParam),
                            "posted"),
                  "1");
    for (UINT accepted : {WM_APP + 40, WM_APP + 42})
        EXPECT_EQ(peer->Ask("post " + target + " " + std::to_string(accepted) + " 1 2", "posted"), "1");
    // Posts of one process arrive in order: by the accepted ones, the others were refused.
    EXPECT_EQ(local.WaitPost(WM_APP + 42), (std::vector<UINT>{WM_APP + 40, WM_APP + 42}));
}

std::string SocketOf(const std::string& folder, int pid)
{
    for (const std::string& name : Names(folder)) {
        if (name.rfind("p" + std::to_string(pid) + "-", 0) == 0)
            return folder + "/" + name;
    }
    return "";
}

size_t ThreadsOf(int pid)
{
    size_t n = 0;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec);
         it != std::filesystem::directory_iterator(); it.increment(ec))
        ++n;
    return n;
}

// Whether the far end has closed the connection (nothing is ever sent to it here).
bool IsClosed(int fd)
{
    pollfd p{fd, POLLIN, 0};
    char byte;
    return poll(&p, 1, 0) == 1 && recv(fd, &byte, 1, MSG_PEEK) == 0;
}

// The hall as a process of its own and a window of this process that takes its records and its
// posts of first, first + 1 and first + 2.
struct HallToWindow {
    HallToWindow(const std::string& runtime, const std::string& system, UINT first)
        : hall(runtime, system), local(static_cast<DWORD>(hall.Pid()))
    {
        const UINT accepted[] = {first, first + 1, first + 2};
        IpcAcceptPosts(accepted);
    }
    // "1" when the hall's post went out.
    std::string Post(UINT message)
    {
        return hall.Ask("post " + Hex(local.Offered()) + " " + std::to_string(message) + " 0 0", "posted");
    }
    // The window's posts once the hall's post of message has come (empty when it did not go out).
    std::vector<UINT> PostArrives(UINT message)
    {
        return Post(message) == "1" ? local.WaitPost(message) : std::vector<UINT>{};
    }

    PeerProcess hall;
    LocalWindow local;
};

// Idle connections hold a thread each: one process gets a few, each new one taking the place of
// its own connection idle longest, and another process is still served while they stay open.
TEST_F(IpcTest, ConnectionsAndThreadsAreCapped)
{
    auto peer = Peer();
    HWND h = FromHex(peer->Ask("expose PeerWindow", "window"));
    ASSERT_NE(h, nullptr);
    const std::string path = SocketOf(*s_runtime + "/vkbr", peer->Pid());
    ASSERT_FALSE(path.empty());
    const size_t threadsBefore = ThreadsOf(peer->Pid());
    constexpr int kTries = 60;
    constexpr int kCap = ipcimpl::IpcServer::kMaxConnectionsPerPeer;
    std::vector<int> fds;
    for (int i = 0; i < kTries; ++i) {
        const int fd = ipcimpl::ConnectTo(path);
        ASSERT_GE(fd, 0);
        fds.push_back(fd);
    }
    // The server takes them in turn: the first ones are closed for the later ones.
    const auto closedCount = [&] { return std::count_if(fds.begin(), fds.end(), IsClosed); };
    EXPECT_EQ(qrwtest::WaitFor("the connections over the cap closed", [&] { return closedCount() == kTries - kCap; },
                               {.ms = 10000, .seen = [&] { return std::to_string(closedCount()) + " closed"; }}),
              "");
    for (int i = 0; i < kTries; ++i)
        EXPECT_EQ(IsClosed(fds[static_cast<size_t>(i)]), i < kTries - kCap) << "connection " << i;
    EXPECT_EQ(qrwtest::WaitFor("the closed connections' threads gone",
                               [&] { return ThreadsOf(peer->Pid()) <= threadsBefore + kCap; },
                               {.seen = [&] { return std::to_string(ThreadsOf(peer->Pid())) + " threads"; }}),
              "");

    auto other = Peer();
    EXPECT_EQ(other->Ask("send " + Hex(h) + " 5 still 5000", "sent"), "1 11");
    for (int fd : fds)
        close(fd);
}

// A request must come whole within its deadline, counted from its first byte; a connection
// with no request begun stays open however long it is idle, and a sender's kept connection
// carries its next post after such a wait.
TEST_F(IpcTest, AHeaderCutShortIsDroppedAtItsDeadlineAndIdleConnectionsStay)
{
    HallToWindow h(*s_runtime, *s_system, WM_APP + 50);
    ASSERT_EQ(h.PostArrives(WM_APP + 50), std::vector<UINT>{WM_APP + 50});

    const std::string path = SocketOf(*s_runtime + "/vkbr", getpid());
    const int idle = ipcimpl::ConnectTo(path);
    const int cut = ipcimpl::ConnectTo(path);
    ASSERT_GE(idle, 0);
    ASSERT_GE(cut, 0);
    const auto handle = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(h.local.Offered()));
    const ipcwire::Request request{ipcwire::kPost, handle, WM_APP + 51, 0, 0, 0, 0, 0};
    ASSERT_EQ(send(cut, &request, 10, MSG_NOSIGNAL), 10);
    const auto sent = std::chrono::steady_clock::now();
    const DWORD deadline = ipcimpl::IpcServer::kRequestTimeoutMs;
    EXPECT_EQ(qrwtest::WaitFor("the cut header's connection closed", [&] { return IsClosed(cut); },
                               {.ms = static_cast<int>(deadline) + 3000}),
              "");
    EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(deadline - 50));

    // Idle for as long, the other connection is open and takes a whole request.
    EXPECT_FALSE(IsClosed(idle));
    ASSERT_EQ(send(idle, &request, sizeof request, MSG_NOSIGNAL), static_cast<ssize_t>(sizeof request));
    EXPECT_EQ(h.local.WaitPost(WM_APP + 51), (std::vector<UINT>{WM_APP + 50, WM_APP + 51}));
    EXPECT_EQ(h.PostArrives(WM_APP + 52), (std::vector<UINT>{WM_APP + 50, WM_APP + 51, WM_APP + 52}));
    close(idle);
    close(cut);
}

// Four processes hold more idle connections than there are places: each new one takes the
// place of the one idle longest, the hall's kept connection among them, so the hall's posts
// and records still come through (its next post opens a new connection).
TEST_F(IpcTest, IdleConnectionsOfOtherProcessesNeverKeepTheHallOut)
{
    HallToWindow h(*s_runtime, *s_system, WM_APP + 60);
    ASSERT_EQ(h.PostArrives(WM_APP + 60), std::vector<UINT>{WM_APP + 60});

    const std::string path = SocketOf(*s_runtime + "/vkbr", getpid());
    constexpr int kPerPeer = ipcimpl::IpcServer::kMaxConnectionsPerPeer;
    constexpr int kHolders = ipcimpl::IpcServer::kMaxConnections / kPerPeer;
    std::vector<std::unique_ptr<PeerProcess>> holders;
    for (int i = 0; i < kHolders; ++i) {
        holders.push_back(Peer());
        ASSERT_EQ(holders.back()->Ask("heldclosed", "heldclosed"), "0"); // up, with its output read
    }
    const size_t threadsBefore = ThreadsOf(getpid()); // the hall's connection among them
    for (auto& holder : holders)
        ASSERT_EQ(holder->Ask("hold " + path + " " + std::to_string(kPerPeer + 1), "held"),
                  std::to_string(kPerPeer + 1));
    // Each holder's ninth connection took the place of its own first; the last holder's
    // eighth filled the last place and took the hall's, idle longest.
    const auto heldClosed = [&] {
        int n = 0;
        for (auto& holder : holders)
            n += std::stoi(holder->Ask("heldclosed", "heldclosed"));
        return n;
    };
    EXPECT_EQ(qrwtest::WaitFor("one connection of each holder closed", [&] { return heldClosed() == kHolders; },
                               {.ms = 10000, .seen = [&] { return std::to_string(heldClosed()) + " closed"; }}),
              "");
    EXPECT_EQ(
        qrwtest::WaitFor("the threads within the cap",
                         [&] { return ThreadsOf(getpid()) <= threadsBefore - 1 + ipcimpl::IpcServer::kMaxConnections; },
                         {.seen = [&] { return std::to_string(ThreadsOf(getpid())) + " threads"; }}),
        "");

    EXPECT_EQ(h.Post(WM_APP + 61), "1");
    EXPECT_EQ(h.hall.Ask("send " + Hex(h.local.Offered()) + " 7 sign 5000", "sent"), "1 1007");
    EXPECT_EQ(h.PostArrives(WM_APP + 62), (std::vector<UINT>{WM_APP + 60, WM_APP + 61, WM_APP + 62}));
    const auto records = h.local.WaitRecords(1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0].accepted);
}

TEST_F(IpcTest, FindWindowByClassAcrossProcesses)
{
    auto peer = Peer();
    HWND h = FromHex(peer->Ask("expose ZeveZivaFrame", "window"));
    EXPECT_EQ(FindWindowA("ZeveZivaFrame", nullptr), h);
    EXPECT_EQ(FindWindowA("zevezivaframe", nullptr), h); // class names ignore ASCII case
    EXPECT_EQ(FindWindowA("NoSuchFrame", nullptr), nullptr);
    DWORD pid = 0;
    EXPECT_NE(GetWindowThreadProcessId(h, &pid), 0u);
    EXPECT_EQ(pid, static_cast<DWORD>(peer->Pid()));
    // And the other way: the peer finds this process's window.
    LocalWindow local(0);
    EXPECT_EQ(peer->Ask("find IpcTestWindow", "found"), Hex(local.Offered()));
}

TEST_F(IpcTest, DestroyedWindowIsGoneWithItsNames)
{
    auto peer = Peer();
    HWND h = FromHex(peer->Ask("expose GoneWindow", "window"));
    ASSERT_TRUE(IsWindow(h));
    peer->Command("destroy");
    ASSERT_EQ(peer->WaitLine("destroyed"), "destroyed");
    EXPECT_FALSE(IsWindow(h));
    EXPECT_FALSE(PostMessageA(h, WM_APP, 1, 2));
    EXPECT_EQ(FindWindowA("GoneWindow", nullptr), nullptr);
    for (const std::string& name : Names(*s_runtime + "/vkbr"))
        EXPECT_TRUE(name[0] == 'p') << name; // only process sockets are left
}

TEST_F(IpcTest, KilledProcessIsGoneAndItsLeftoversBlockNobody)
{
    auto peer = Peer();
    HWND h = FromHex(peer->Ask("expose ZeveZivaFrame", "window"));
    ASSERT_TRUE(IsWindow(h));
    const std::string pid = std::to_string(peer->Pid());
    peer->Kill();
    EXPECT_FALSE(IsWindow(h));
    char text[] = "x";
    COPYDATASTRUCT cds{2, sizeof text, text};
    DWORD_PTR result = 0;
    EXPECT_EQ(SendMessageTimeoutA(h, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds), SMTO_NORMAL, 1000, &result), 0);
    EXPECT_EQ(GetWindowThreadProcessId(h, nullptr), 0u);

    // A new process starts over the leftovers: they are swept, and it is found.
    auto next = Peer();
    HWND fresh = FromHex(next->Ask("expose ZeveZivaFrame", "window"));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(FindWindowA("ZeveZivaFrame", nullptr), fresh);
    for (const std::string& name : Names(*s_runtime + "/vkbr"))
        EXPECT_NE(name.rfind("p" + pid + "-", 0), 0u) << "leftover " << name;
    EXPECT_FALSE(std::filesystem::exists(*s_runtime + "/vkbr/w" + Hex(h)));
}

TEST_F(IpcTest, TwoRuntimeFoldersDoNotSeeEachOther)
{
    const std::string otherRuntime = MakePrivateFolder();
    auto a = Peer();
    auto b = Peer(otherRuntime);
    auto c = Peer();
    const std::string h = a->Ask("expose LonelyWindow", "window");
    EXPECT_EQ(b->Ask("find LonelyWindow", "found"), "00000000");
    EXPECT_EQ(b->Ask("iswindow " + h, "iswindow"), "0 0");
    EXPECT_EQ(c->Ask("find LonelyWindow", "found"), h);
    EXPECT_EQ(c->Ask("iswindow " + h, "iswindow"), "1 " + std::to_string(a->Pid()));
    b.reset();
    std::filesystem::remove_all(otherRuntime);
}

TEST_F(IpcTest, FolderMustBePrivateToTheUser)
{
    const std::string saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string runtime = MakePrivateFolder();
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    EXPECT_EQ(IpcFolder(), runtime + "/vkbr");
    struct stat st;
    ASSERT_EQ(stat((runtime + "/vkbr").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    chmod((runtime + "/vkbr").c_str(), 0755);
    EXPECT_EQ(IpcFolder(), ""); // open to others: not used
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(IpcFolder(), "/tmp/vkbr-" + std::to_string(getuid()));
    setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    std::filesystem::remove_all(runtime);
}

} // namespace
