// Another process of the user may write anything to this process's window socket: arbitrary
// records (most aimed at the offered window) go to the server on a connection of their own,
// whose end is waited for, and then the end of its serving thread. Only accepted message
// numbers may be posted on, and a copy-data record reaches the window as a record of its own
// bytes, never past them.

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "platform/ipc/Ipc.h"
#include "platform/ipc/IpcSocket.h"
#include "platform/ipc/IpcWire.h"
#include "platform/win/Sync.h"
#include "platform/win/Thread.h"
#include "platform/win/Window.h"

namespace {

constexpr UINT kAccepted[] = {WM_APP + 5, 0x9105};

struct Served {
    std::atomic<HWND> offered{nullptr};
    std::string socketPath;
};

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COPYDATA) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        Check(data != nullptr && data->cbData <= ipcwire::kMaxPayload);
        Check(data->cbData == 0 || data->lpData != nullptr);
        volatile BYTE sum = 0;
        for (DWORD i = 0; i < data->cbData; ++i)
            sum = sum + static_cast<const BYTE*>(data->lpData)[i]; // every byte is the record's
        return static_cast<LRESULT>(data->dwData + data->cbData);
    }
    if (msg >= WM_USER)
        Check(msg == kAccepted[0] || msg == kAccepted[1]);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

DWORD WINAPI WindowThread(LPVOID param)
{
    auto* served = static_cast<Served*>(param);
    WNDCLASSA wc{};
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "IpcFuzzWindow";
    RegisterClassA(&wc);
    HWND local = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    served->offered = ExposeWindow(local);
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0) > 0)
        DispatchMessageA(&m);
    return 0;
}

// This process serving one window in a private folder, made once.
const Served& Serve()
{
    static Served* served = [] {
        char pattern[] = "/tmp/qrw-ipcfuzz-XXXXXX";
        const char* folder = mkdtemp(pattern);
        Check(folder != nullptr);
        setenv("XDG_RUNTIME_DIR", folder, 1);
        static const std::string root = folder;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(root, ec);
        });
        IpcAcceptPosts(kAccepted);
        auto* made = new Served;
        CreateThread(nullptr, 0, WindowThread, made, 0, nullptr);
        while (made->offered == nullptr) // the thread offers the window at once
            Sleep(1);
        for (const auto& entry : std::filesystem::directory_iterator(IpcFolder())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("p" + std::to_string(getpid()) + "-", 0) == 0)
                made->socketPath = entry.path().string();
        }
        Check(!made->socketPath.empty());
        return made;
    }();
    return *served;
}

// This process's threads, as the kernel lists them: a thread that has ended is gone from it.
size_t ThreadCount()
{
    size_t n = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/self/task"); it != std::filesystem::directory_iterator();
         ++it)
        ++n;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Served& served = Serve();
    std::vector<uint8_t> stream(data, data + size);
    // Each request header's target becomes the offered window unless its low bit says
    // otherwise, so that most records reach a window and not only the lookup.
    const auto offered = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(served.offered.load()));
    for (size_t at = 0; at + sizeof(ipcwire::Request) <= stream.size();) {
        ipcwire::Request request;
        std::memcpy(&request, stream.data() + at, sizeof request);
        if ((request.target & 1) == 0)
            request.target = offered;
        std::memcpy(stream.data() + at, &request, sizeof request);
        at += sizeof request + std::min<size_t>(request.length, stream.size());
    }
    const size_t threads = ThreadCount();
    const int fd = ipcimpl::ConnectTo(served.socketPath);
    Check(fd >= 0);
    ipcimpl::SendAll(fd, stream.data(), stream.size());
    shutdown(fd, SHUT_WR);
    // The server ends the connection at the end of the stream or at the first bad record.
    char reply[256];
    for (ssize_t n; (n = recv(fd, reply, sizeof reply, 0)) > 0 || (n < 0 && errno == EINTR);) {
    }
    close(fd);
    // The serving thread still runs a moment after the close: the run ends once it is gone, so
    // libFuzzer's leak check, which follows the run, never meets it half way (it once took a
    // thread's state, not yet freed, for a leak). Ten seconds: a thread that never ends fails.
    for (int waited = 0; ThreadCount() > threads; ++waited) {
        Check(waited < 100000);
        usleep(100);
    }
    return 0;
}
