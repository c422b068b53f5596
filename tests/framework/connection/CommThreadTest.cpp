// The communication thread: its wait bar's colours, the relay of socket notices,
// and the wait dialog shown and hidden on screen while the UI thread is blocked.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "framework/connection/GameCommThread.h"
#include "net/NetMsg.h"
#include "platform/display/DisplayLoop.h"
#include "platform/display/DisplayWindows.h"
#include "platform/win/Clock.h"
#include "platform/win/Sync.h"
#include "tests/framework/connection/CommThreadRunner.h"
#include "tests/support/BoundedWait.h"

namespace {

constexpr DWORD kBoundMs = 20000;

struct RampCase {
    const char* name;
    COLORREF fore, back;
    int steps[3];
    COLORREF ring[WAIT_BAR_BANDS];
};

TEST(WaitBarTest, RampFadesTheBrightBandToBothSides)
{
    const RampCase cases[] = {
        {"default colours",
         RGB(46, 70, 26),
         RGB(115, 148, 66),
         {-23, -26, -13},
         {RGB(115, 148, 65), RGB(92, 122, 52), RGB(69, 96, 39), RGB(46, 70, 26), RGB(69, 96, 39), RGB(92, 122, 52)}},
        {"equal colours stand still",
         RGB(9, 9, 9),
         RGB(9, 9, 9),
         {0, 0, 0},
         {RGB(9, 9, 9), RGB(9, 9, 9), RGB(9, 9, 9), RGB(9, 9, 9), RGB(9, 9, 9), RGB(9, 9, 9)}},
        {"brighter foreground stops at the background",
         RGB(200, 100, 10),
         RGB(50, 50, 50),
         {50, 16, -13},
         {RGB(50, 52, 49), RGB(100, 68, 36), RGB(150, 84, 23), RGB(200, 100, 10), RGB(150, 84, 23), RGB(100, 68, 36)}},
    };
    for (const RampCase& c : cases) {
        CWaitBar bar;
        bar.SetColors(c.fore, c.back);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(bar.GetSteps()[i], c.steps[i]) << c.name;
        for (int i = 0; i < WAIT_BAR_BANDS; ++i)
            EXPECT_EQ(bar.GetRing()[i], c.ring[i]) << c.name << " band " << i;
        bar.Rotate(); // forward: the last band comes first
        EXPECT_EQ(bar.GetRing()[0], c.ring[5]) << c.name;
        EXPECT_EQ(bar.GetRing()[4], c.ring[3]) << c.name;
    }
}

using CommThread = CommThreadRunner;

LRESULT CALLBACK TargetProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

// A socket notice as the socket's I/O thread makes it.
void PostNotice(DWORD dwThreadId, DWORD dwMsgId, NetMsgHeader** ppHeader = nullptr)
{
    auto* pHeader = new NetMsgHeader{1, dwMsgId, 0, 7, {0, 0}};
    auto* pRecord = new NetMsgRecord{};
    pRecord->dwHead[1] = dwMsgId;
    pRecord->dwBodyLength = 4;
    pRecord->pBody = new BYTE[4]{1, 2, 3, 4};
    if (ppHeader != nullptr)
        *ppHeader = pHeader;
    ASSERT_TRUE(PostThreadMessageA(dwThreadId, WM_NET_MESSAGE, reinterpret_cast<WPARAM>(pHeader),
                                   reinterpret_cast<LPARAM>(pRecord)));
}

TEST(CommThreadTest, NoticesGoToTheTargetWindowOrAreFreed)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = &TargetProc;
    wc.lpszClassName = "CommRelayTarget";
    RegisterClassA(&wc);
    HWND target = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    CommThread comm;
    const DWORD id = comm->m_nThreadID;
    PostNotice(id, 211001); // no target yet: freed
    ASSERT_TRUE(PostThreadMessageA(id, WM_COMM_SET_TARGET, reinterpret_cast<WPARAM>(target), 0));
    NetMsgHeader* pSent = nullptr;
    PostNotice(id, 211002, &pSent);
    MSG m{};
    bool got = false;
    const ULONGLONG deadline = GetTickCount64() + kBoundMs;
    while (!got && GetTickCount64() < deadline) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1000, QS_ALLINPUT);
        got = PeekMessageA(&m, target, WM_NET_MESSAGE, WM_NET_MESSAGE, PM_REMOVE);
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(reinterpret_cast<NetMsgHeader*>(m.wParam), pSent); // the same records, passed on
    EXPECT_EQ(reinterpret_cast<NetMsgRecord*>(m.lParam)->dwHead[1], 211002u);
    FreeNetNotice(m.wParam, m.lParam);
    DestroyWindow(target);
    PostNotice(id, 211003); // the target is gone: freed (the leak check sees it)
}

// The checks that run on another thread while the UI thread is blocked.
struct ScreenWatch {
    HWND dialog;
    std::vector<BYTE> shown;
    int width = 0, height = 0;

    // Waits until the dialog is shown (or hidden) and, when shown, painted with the bar: empty
    // then, else the failure, which says why it waited (`step`).
    std::string WaitFor(bool visible, const std::string& step)
    {
        return qrwtest::WaitFor(
            step + (visible ? ": the dialog shown and painted with its bar" : ": the dialog hidden"),
            [&] {
                return !!IsWindowVisible(dialog) == visible &&
                       (!visible || (DisplayCaptureWindow(dialog, shown, width, height) && BarPainted()));
            },
            {.ms = static_cast<int>(kBoundMs)});
    }
    const BYTE* At(int x, int y) const { return &shown[(static_cast<size_t>(y) * width + x) * 4]; }
    bool BarPainted() const
    {
        if (width != 311 || height != 68)
            return false;
        const BYTE* face = At(2, 2);
        const BYTE* band = At(10, 55);
        return face[0] == 240 && face[1] == 240 && face[2] == 240 && !(band[0] == 240 && band[1] == 240);
    }
};

// Keeps a wait's failure (BoundedWait.h) for the test thread to report.
void Note(std::vector<std::string>& failures, const std::string& failure)
{
    if (!failure.empty())
        failures.push_back(failure);
}

DWORD WINAPI DialogOnScreen(LPVOID param)
{
    auto* failures = static_cast<std::vector<std::string>*>(param);
    CommThread comm;
    const DWORD id = comm->m_nThreadID;
    ScreenWatch watch{comm->GetWaitDialog(), {}};
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(watch.dialog, GWL_EXSTYLE)) & WS_EX_TOPMOST, WS_EX_TOPMOST);
    HANDLE seen = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::atomic<int> step{0};
    // The watcher sees the dialog come, turn its bar and go while this (UI) thread waits.
    std::thread watcher([&] {
        Note(*failures, watch.WaitFor(true, "a wait text"));
        const std::vector<BYTE> first = watch.shown;
        Note(*failures, qrwtest::WaitFor("the bar's turn",
                                         [&] {
                                             DisplayCaptureWindow(watch.dialog, watch.shown, watch.width, watch.height);
                                             return watch.shown != first;
                                         },
                                         {.ms = static_cast<int>(kBoundMs)}));
        step = 1;
        SetEvent(seen);
    });
    PostWaitText(id, "正在连接服务器...", 0);
    // Blocked as in a synchronous request: only the communication thread can paint.
    EXPECT_EQ(WaitForSingleObject(seen, kBoundMs), WAIT_OBJECT_0);
    watcher.join();
    PostWaitText(id, nullptr, 0);
    Note(*failures, watch.WaitFor(false, "an empty wait text"));
    PostWaitText(id, "自动隐藏", 1); // hides itself after a second
    Note(*failures, watch.WaitFor(true, "a wait text that hides itself"));
    Note(*failures, watch.WaitFor(false, "the auto-hide timer"));
    CloseHandle(seen);
    return 0;
}

TEST(CommThreadTest, WaitDialogShowsAndTurnsWhileTheUiThreadIsBlocked)
{
    std::vector<std::string> failures;
    ASSERT_EQ(RunDisplayLoop(&DialogOnScreen, &failures), 0);
    EXPECT_EQ(failures, std::vector<std::string>{});
}

} // namespace
