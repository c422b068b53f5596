// A second process for the cross-process window tests: it reads one command a
// line on stdin, runs it on its window's thread and prints one line per event.
//   expose <class>                       -> window <hex>
//   accept <msg> ...                     -> accepted (posts of these also taken from others)
//   post <hex> <msg> <wParam> <lParam>   -> posted <0|1>
//   send <hex> <dwData> <text> <ms>      -> sent <0|1> <result>
//   sendhex <hex> <dwData> <bytes> <ms> -> sent <0|1> <result> (bytes in hex)
//   find <class>                         -> found <hex>
//   iswindow <hex>                       -> iswindow <0|1> <pid>
//   hold <socket path> <n>               -> held <opened> (n connections kept, nothing sent)
//   heldclosed                           -> heldclosed <k> (how many of them the far end closed)
//   destroy                              -> destroyed
//   quit
// Events: "post <msg> <wParam> <lParam>" for every posted WM_APP message (it takes posts of
// WM_APP to WM_APP + 7 from other processes) and
// "copy <dwData> <bytes> <text> <sender pid>" then "bytes <hex>" for every record
// (answered with dwData + bytes). A record with dwData 0xB10C prints "blocked", waits for the
// line "release" and answers 77.

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ipc/Ipc.h"
#include "platform/ipc/IpcSocket.h"
#include "platform/win/FdWatch.h"
#include "platform/win/Window.h"

namespace {

constexpr UINT kStdinReady = WM_USER + 1;
constexpr ULONG_PTR kBlockingRecord = 0xB10C;

HWND g_window = nullptr;
std::string g_input;
std::vector<int> g_held;

void Say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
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

// Reads more of stdin; false at its end.
bool ReadInput()
{
    char buf[4096];
    ssize_t n = read(0, buf, sizeof buf);
    if (n <= 0)
        return false;
    g_input.append(buf, static_cast<size_t>(n));
    return true;
}

bool TakeLine(std::string* line)
{
    size_t end = g_input.find('\n');
    if (end == std::string::npos)
        return false;
    *line = g_input.substr(0, end);
    g_input.erase(0, end + 1);
    return true;
}

LRESULT CALLBACK PeerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

void Run(const std::string& line)
{
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    if (verb == "expose") {
        std::string cls;
        in >> cls;
        WNDCLASSA wc{};
        wc.lpfnWndProc = PeerProc;
        wc.lpszClassName = cls.c_str();
        RegisterClassA(&wc);
        HWND local = CreateWindowExA(0, cls.c_str(), "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        if (g_window != nullptr)
            DestroyWindow(g_window);
        g_window = local;
        Say("window " + Hex(ExposeWindow(local)));
    } else if (verb == "accept") {
        std::vector<UINT> messages;
        for (UINT m; in >> m;)
            messages.push_back(m);
        IpcAcceptPosts(messages);
        Say("accepted");
    } else if (verb == "post") {
        std::string h;
        UINT m = 0;
        unsigned long w = 0, l = 0;
        in >> h >> m >> w >> l;
        Say("posted " + std::to_string(PostMessageA(FromHex(h), m, w, static_cast<LPARAM>(l))));
    } else if (verb == "send") {
        std::string h, text;
        unsigned long data = 0;
        UINT ms = 0;
        in >> h >> data >> text >> ms;
        COPYDATASTRUCT cds{data, static_cast<DWORD>(text.size() + 1), text.data()};
        DWORD_PTR result = 0;
        LRESULT ok = SendMessageTimeoutA(FromHex(h), WM_COPYDATA, reinterpret_cast<WPARAM>(g_window),
                                         reinterpret_cast<LPARAM>(&cds), SMTO_NORMAL, ms, &result);
        Say("sent " + std::to_string(ok != 0) + " " + std::to_string(result));
    } else if (verb == "sendhex") {
        std::string h, hex;
        unsigned long data = 0;
        UINT ms = 0;
        in >> h >> data >> hex >> ms;
        std::string bytes;
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            bytes += static_cast<char>(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16));
        COPYDATASTRUCT cds{data, static_cast<DWORD>(bytes.size()), bytes.data()};
        DWORD_PTR result = 0;
        LRESULT ok = SendMessageTimeoutA(FromHex(h), WM_COPYDATA, reinterpret_cast<WPARAM>(g_window),
                                         reinterpret_cast<LPARAM>(&cds), SMTO_NORMAL, ms, &result);
        Say("sent " + std::to_string(ok != 0) + " " + std::to_string(result));
    } else if (verb == "find") {
        std::string cls;
        in >> cls;
        Say("found " + Hex(FindWindowA(cls.c_str(), nullptr)));
    } else if (verb == "iswindow") {
        std::string h;
        in >> h;
        DWORD pid = 0;
        GetWindowThreadProcessId(FromHex(h), &pid);
        Say("iswindow " + std::to_string(IsWindow(FromHex(h))) + " " + std::to_string(pid));
    } else if (verb == "hold") {
        std::string path;
        int n = 0;
        in >> path >> n;
        int opened = 0;
        for (int i = 0; i < n; ++i) {
            const int fd = ipcimpl::ConnectTo(path);
            if (fd >= 0) {
                g_held.push_back(fd);
                ++opened;
            }
        }
        Say("held " + std::to_string(opened));
    } else if (verb == "heldclosed") {
        int closed = 0;
        for (int fd : g_held) {
            pollfd p{fd, POLLIN, 0};
            char byte;
            closed += poll(&p, 1, 0) == 1 && recv(fd, &byte, 1, MSG_PEEK) == 0 ? 1 : 0;
        }
        Say("heldclosed " + std::to_string(closed));
    } else if (verb == "destroy") {
        HWND gone = g_window;
        g_window = nullptr;
        DestroyWindow(gone);
        Say("destroyed");
    } else if (verb == "quit") {
        std::exit(0);
    }
}

void RunPendingLines()
{
    std::string line;
    while (TakeLine(&line))
        Run(line);
}

LRESULT CALLBACK PeerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == kStdinReady) {
        if (!ReadInput())
            std::exit(0);
        FdWatchArm(0, FDW_READ);
        RunPendingLines();
        return 0;
    }
    if (msg >= WM_APP) {
        Say("post " + std::to_string(msg) + " " + std::to_string(wParam) + " " + std::to_string(lParam));
        return 0;
    }
    if (msg == WM_COPYDATA) {
        const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        std::string text(static_cast<const char*>(cds->lpData),
                         strnlen(static_cast<const char*>(cds->lpData), cds->cbData));
        for (char& c : text) {
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
                c = '.'; // one line per event, whatever the bytes
        }
        Say("copy " + std::to_string(cds->dwData) + " " + std::to_string(cds->cbData) + " " + text + " " +
            std::to_string(GetCopyDataSenderProcessId(cds)));
        std::string hex;
        static const char kHex[] = "0123456789abcdef";
        for (DWORD i = 0; i < cds->cbData; ++i) {
            const unsigned char b = static_cast<const unsigned char*>(cds->lpData)[i];
            hex += kHex[b >> 4];
            hex += kHex[b & 15];
        }
        Say("bytes " + hex);
        if (cds->dwData == kBlockingRecord) {
            Say("blocked");
            std::string line;
            while (!(TakeLine(&line) && line == "release")) {
                if (g_input.find('\n') == std::string::npos && !ReadInput())
                    std::exit(0);
            }
            Say("returned");
            return 77;
        }
        return static_cast<LRESULT>(cds->dwData + cds->cbData);
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

} // namespace

int main()
{
    if (!IpcStartup()) {
        Say("no folder");
        return 1;
    }
    static constexpr UINT kPosted[] = {WM_APP,     WM_APP + 1, WM_APP + 2, WM_APP + 3,
                                       WM_APP + 4, WM_APP + 5, WM_APP + 6, WM_APP + 7};
    IpcAcceptPosts(kPosted);
    // Commands arrive through a window of their own, which outlives the offered one.
    WNDCLASSA wc{};
    wc.lpfnWndProc = PeerProc;
    wc.lpszClassName = "IpcPeerInput";
    RegisterClassA(&wc);
    HWND input = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    FdWatchAdd(0, FDW_READ, input, kStdinReady);
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0) > 0)
        DispatchMessageA(&m);
    return 0;
}
