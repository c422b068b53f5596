/*
 * Checks window classes, creation and destruction, the data stored with a window, and what one
 * thread may do to another's window. LoggingProc appends the lifecycle messages it handles to
 * g_log, and tests clear that shared list before comparing it with an expected order.
 * RecordingObserver notes the same window's life as reported through the observer hook. The tests
 * that cross threads use a WindowThread, whose handler runs on the window's own thread.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "WinTestSupport.h"
#include "platform/win/WindowHooks.h"

namespace {

std::vector<std::string> g_log;

LRESULT CALLBACK LoggingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    // Passing this on to DefWindowProcA matters: its non-zero answer lets the creation continue.
    case WM_NCCREATE:
        g_log.push_back("nccreate");
        break;
    case WM_CREATE:
        g_log.push_back("create " + std::string(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpszName));
        // The creation parameter serves as a switch: any non-null pointer makes WM_CREATE answer
        // -1, which refuses the window.
        return reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams != nullptr ? -1 : 0;
    case WM_DESTROY:
        g_log.push_back("destroy");
        break;
    case WM_NCDESTROY:
        g_log.push_back("ncdestroy");
        break;
    case WM_CLOSE:
        g_log.push_back("close");
        break;
    default:
        break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void RegisterLogging()
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = LoggingProc;
    // Room for two pointer-sized values, at offsets 0 and 8; the test of the extra bytes depends
    // on this size.
    wc.cbWndExtra = 16;
    wc.lpszClassName = "LoggingWindow";
    WNDCLASSA existing;
    // The class outlasts the test that registered it, and a second registration would fail the
    // assertion.
    if (!GetClassInfoA(nullptr, "LoggingWindow", &existing)) {
        ASSERT_NE(RegisterClassA(&wc), 0);
    }
}

struct RecordingObserver : WindowObserver {
    // One list for all kinds, 'c' created, 't' text and 'd' destroyed, so that their order can be
    // compared.
    std::vector<std::pair<char, HWND>> events;
    void OnWindowCreated(HWND h, const CREATESTRUCTA&) override { events.emplace_back('c', h); }
    void OnWindowDestroyed(HWND h) override { events.emplace_back('d', h); }
    void OnWindowTextChanged(HWND h, LPCSTR text) override
    {
        events.emplace_back('t', h);
        // Stored as a std::string, so the record does not depend on the caller's buffer after the
        // call.
        titles.emplace_back(text);
    }
    std::vector<std::string> titles;
};

} // namespace

TEST(Window, ClassesAreUniqueWithoutRegardToCase)
{
    RegisterLogging();
    WNDCLASSA wc{};
    wc.lpfnWndProc = LoggingProc;
    wc.lpszClassName = "loggingwindow";
    EXPECT_EQ(RegisterClassA(&wc), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
    // Even under an unused name, a class without a procedure is refused.
    wc.lpfnWndProc = nullptr;
    wc.lpszClassName = "NoProcedure";
    EXPECT_EQ(RegisterClassA(&wc), 0);
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST(Window, LifecycleMessagesInOrder)
{
    RegisterLogging();
    RecordingObserver observer;
    SetWindowObserver(&observer);
    g_log.clear();
    // The upper-case name finds the class registered as LoggingWindow, so lookup ignores case as
    // well.
    HWND hwnd = CreateWindowExA(0, "LOGGINGWINDOW", "main", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr,
                                nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_TRUE(IsWindow(hwnd));
    char title[8];
    // The returned length leaves out the terminating null: 4 for "main".
    EXPECT_EQ(GetWindowTextA(hwnd, title, sizeof title), 4);
    EXPECT_STREQ(title, "main");
    // A new title reaches the observer (the screen) with the title already readable.
    EXPECT_TRUE(SetWindowTextA(hwnd, "next"));
    EXPECT_EQ(GetWindowTextA(hwnd, title, sizeof title), 4);
    EXPECT_STREQ(title, "next");
    SendMessageA(hwnd, WM_CLOSE, 0, 0); // DefWindowProc destroys
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(g_log, (std::vector<std::string>{"nccreate", "create main", "close", "destroy", "ncdestroy"}));
    // The title given at creation causes no text event; only the later SetWindowTextA does.
    ASSERT_EQ(observer.events.size(), 3u);
    EXPECT_EQ(observer.events[0], std::make_pair('c', hwnd));
    EXPECT_EQ(observer.events[1], std::make_pair('t', hwnd));
    EXPECT_EQ(observer.events[2], std::make_pair('d', hwnd));
    EXPECT_EQ(observer.titles, std::vector<std::string>{"next"});
    EXPECT_FALSE(DestroyWindow(hwnd));
    // The observer is a local object, so it is unhooked before it goes out of scope.
    SetWindowObserver(nullptr);
}

TEST(Window, CreateRefusedByWmCreateGivesNull)
{
    RegisterLogging();
    g_log.clear();
    // Only the address matters; LoggingProc does not read the value.
    int refuse = 1;
    EXPECT_EQ(CreateWindowExA(0, "LoggingWindow", "x", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, &refuse), nullptr);
    // The refused window still receives both destruction messages, so a procedure can release
    // there what it set up earlier.
    EXPECT_EQ(g_log, (std::vector<std::string>{"nccreate", "create x", "destroy", "ncdestroy"}));
}

TEST(Window, HandlesFit32BitsAndAreNeverReused)
{
    RegisterLogging();
    std::set<HWND> seen;
    for (int i = 0; i < 200; ++i) {
        HWND h = CreateWindowExA(0, "LoggingWindow", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_NE(h, nullptr);
        // HandleToUlong keeps the low 32 bits, so equality shows that the upper ones are zero.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(h), HandleToUlong(h));
        // Each window is destroyed before the next is created, so a recycled handle would turn up
        // here as a duplicate.
        EXPECT_TRUE(seen.insert(h).second);
        DestroyWindow(h);
    }
}

TEST(Window, LongPtrFieldsAndExtraBytes)
{
    RegisterLogging();
    HWND h = CreateWindowExA(0, "LoggingWindow", "", WS_POPUP, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    // The setter returns the previous value, which is 0 in a new window and so no sign of failure
    // here.
    EXPECT_EQ(SetWindowLongPtrA(h, GWLP_USERDATA, 1234), 0);
    EXPECT_EQ(GetWindowLongPtrA(h, GWLP_USERDATA), 1234);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)), WS_POPUP);
    // 8 + 8 = 16, so this is the last offset at which a pointer-sized value fits.
    EXPECT_EQ(SetWindowLongPtrA(h, 8, 0x1122334455667788), 0);
    EXPECT_EQ(GetWindowLongPtrA(h, 8), 0x1122334455667788);
    EXPECT_EQ(SetWindowLongA(h, 0, 77), 0);
    EXPECT_EQ(GetWindowLongA(h, 0), 77);
    EXPECT_EQ(SetWindowLongPtrA(h, 9, 1), 0);    // 9 + 8 > 16 extra bytes: refused
    EXPECT_EQ(GetWindowLongA(h, 8), 0x55667788); // little-endian halves of the value at 8
    EXPECT_EQ(GetWindowLongA(h, 12), 0x11223344);
    // 13 + 4 = 17 is past the 16 extra bytes, so the read gives 0.
    EXPECT_EQ(GetWindowLongA(h, 13), 0);
    DestroyWindow(h);
    EXPECT_EQ(GetWindowLongPtrA(h, GWLP_USERDATA), 0);
}

TEST(Window, ChildrenDieFirstAndQueuedMessagesOfDeadWindowsAreDropped)
{
    RegisterLogging();
    HWND parent = CreateWindowExA(0, "LoggingWindow", "p", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    HWND child = CreateWindowExA(0, "LoggingWindow", "c", WS_CHILD, 0, 0, 0, 0, parent, nullptr, nullptr, nullptr);
    EXPECT_EQ(GetParent(child), parent);
    // Queued ahead of the thread message, so it would be the first one retrieved if it survived
    // the child's end.
    PostMessageA(child, WM_APP, 0, 0);
    PostMessageA(nullptr, WM_APP + 1, 0, 0);
    g_log.clear();
    DestroyWindow(parent);
    EXPECT_FALSE(IsWindow(child));
    // One window gets both of its messages before the other gets its first; nested destruction
    // would show two destroys in a row.
    EXPECT_EQ(g_log, (std::vector<std::string>{"destroy", "ncdestroy", "destroy", "ncdestroy"}));
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_APP + 1u);
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PostMessageA(child, WM_APP, 0, 0));
}

TEST(Window, OnlyTheOwningThreadDestroysAndDispatches)
{
    // Atomic because the handler counts on the window's thread while the test reads the value on
    // its own.
    std::atomic<int> calls{0};
    wintest::WindowThread t([&](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
        if (msg == WM_APP)
            calls++;
        return 0;
    });
    EXPECT_FALSE(DestroyWindow(t.Window()));
    // Built by hand for the other thread's window; dispatching it here must not run that window's
    // procedure.
    MSG msg{t.Window(), WM_APP, 0, 0, 0, {0, 0}};
    DispatchMessageA(&msg);
    EXPECT_EQ(calls.load(), 0);
    EXPECT_TRUE(IsWindow(t.Window()));
    EXPECT_TRUE(UnregisterClassA("WinTestHandler", nullptr) == FALSE); // windows of the class live
}

TEST(Window, CopyDataReachesTheOtherThreadDuringTheCall)
{
    std::string got;
    wintest::WindowThread t([&](HWND, UINT msg, WPARAM, LPARAM l) -> LRESULT {
        if (msg != WM_COPYDATA)
            return 0;
        auto* cds = reinterpret_cast<COPYDATASTRUCT*>(l);
        // Copies cbData bytes, 5 here without the terminator, because the data is valid only while
        // the message is handled.
        got.assign(static_cast<const char*>(cds->lpData), cds->cbData);
        return static_cast<LRESULT>(cds->dwData);
    });
    char data[] = "hello";
    COPYDATASTRUCT cds{9, 5, data};
    EXPECT_EQ(SendMessageA(t.Window(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds)), 9);
    // Read without a lock, since SendMessageA returned only after the handler had finished
    // writing.
    EXPECT_EQ(got, "hello");
}
