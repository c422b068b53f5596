// The MFC stand-ins: threads with their own loops, windows with virtual
// procedures, modeless dialogs from templates.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "platform/afx/Dialog.h"
#include "platform/afx/WinThread.h"
#include "platform/afx/Wnd.h"
#include "platform/win/Sync.h"

namespace {

// Bounds each wait on a thread, in milliseconds, so that a thread that never ends fails its test
// instead of hanging the run.
constexpr DWORD kBoundMs = 10000;

// Records what reaches its procedure and on which thread.
class RecordingWnd : public CWnd {
public:
    // Messages in order of arrival, so a test can check both ends of the window's life:
    // WM_NCCREATE first, WM_NCDESTROY last.
    std::vector<UINT> seen;
    DWORD thread = 0;
    bool ncDestroyed = false;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Recorded before any branch, so that a message answered here is in the list too.
        seen.push_back(message);
        thread = GetCurrentThreadId();
        // The answer carries wParam back: sent with 3 it gives 73, which shows both that this
        // override ran and that the parameter arrived.
        if (message == WM_APP + 7)
            return 70 + static_cast<LRESULT>(wParam);
        // The rest must reach the base class: creation depends on its answer to WM_NCCREATE, and
        // for a taken-over window it hands the message to the earlier procedure.
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // Becomes true only if the handle is already cleared when this hook runs, so the flag checks
    // the order as well as the call.
    void PostNcDestroy() override { ncDestroyed = m_hWnd == nullptr; }
};

// A user-interface thread whose main window ends it.
class LoopThread : public CWinThread {
public:
    LoopThread(HANDLE gone, std::vector<std::string>* log) : m_gone(gone), m_log(log) {}
    // Signalled from the destructor, so a wait on this event proves that the object was deleted,
    // not merely that its loop ended.
    ~LoopThread() override { SetEvent(m_gone); }

    // The window is created here, not in the constructor, because a window belongs to the thread
    // that creates it and the constructor runs on the test's thread.
    BOOL InitInstance() override
    {
        if (!m_window.CreateEx(0, AfxRegisterWndClass(0), "", 0, 0, 0, 0, 0, HWND_MESSAGE, 0))
            return FALSE;
        // Ties the loop to this window: its destruction ends the loop, with no quit message posted
        // by this class.
        m_pMainWnd = &m_window;
        m_log->push_back("init");
        return TRUE;
    }
    // TRUE means the message was handled here; FALSE leaves it to the normal dispatch.
    BOOL OnThreadMessage(const MSG& msg) override
    {
        if (msg.message == WM_APP + 1) {
            m_log->push_back("thread " + std::to_string(msg.wParam));
            return TRUE;
        }
        if (msg.message == WM_APP + 2) {
            m_log->push_back("close");
            m_window.DestroyWindow(); // the main window's end ends the loop
            return TRUE;
        }
        return FALSE;
    }
    int ExitInstance() override
    {
        m_log->push_back("exit");
        return 5;
    }

private:
    HANDLE m_gone;
    // Borrowed from the test and written without a lock: only this thread writes it, and the test
    // reads it after the event is set.
    std::vector<std::string>* m_log;
    RecordingWnd m_window;
};

TEST(AfxThreadTest, UserInterfaceThreadRunsItsLoopAndDeletesItself)
{
    HANDLE gone = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::vector<std::string> log; // read only after the thread has ended
    CWinThread* t = AfxBeginThread(new LoopThread(gone, &log));
    ASSERT_NE(t, nullptr);
    // Copied before the closing message is posted, since from then on the object may delete itself
    // at any time and must not be touched.
    const DWORD id = t->m_nThreadID;
    for (WPARAM i = 0; i < 3; ++i)
        ASSERT_TRUE(PostThreadMessageA(id, WM_APP + 1, i, 0));
    ASSERT_TRUE(PostThreadMessageA(id, WM_APP + 2, 0, 0));
    // Also orders the accesses to the log: every entry is written before the destructor sets the
    // event.
    ASSERT_EQ(WaitForSingleObject(gone, kBoundMs), WAIT_OBJECT_0);
    EXPECT_EQ(log, (std::vector<std::string>{"init", "thread 0", "thread 1", "thread 2", "close", "exit"}));
    CloseHandle(gone);
}

// Leaves InitInstance to the base class, whose answer is FALSE, so the thread goes to ExitInstance
// without running a loop. The event is again set by the destructor.
struct InitFails : CWinThread {
    std::atomic<int>* exits;
    HANDLE gone;
    InitFails(std::atomic<int>* e, HANDLE g) : exits(e), gone(g) {}
    ~InitFails() override { SetEvent(gone); }
    int ExitInstance() override
    {
        ++*exits;
        return 3;
    }
};

TEST(AfxThreadTest, FailedInitInstanceStillExitsAndFrees)
{
    HANDLE gone = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::atomic<int> exits{0};
    // The result is only compared with null, because the thread may already have freed the object.
    ASSERT_NE(AfxBeginThread(new InitFails(&exits, gone)), nullptr);
    ASSERT_EQ(WaitForSingleObject(gone, kBoundMs), WAIT_OBJECT_0);
    EXPECT_EQ(exits.load(), 1);
    CloseHandle(gone);
}

UINT Worker(LPVOID param)
{
    *static_cast<DWORD*>(param) = GetCurrentThreadId();
    return 42;
}

TEST(AfxThreadTest, WorkerThreadReturnsItsRoutinesCode)
{
    DWORD ran = 0;
    // Started suspended so that auto-delete can be switched off before the thread has a chance to
    // finish and free the object.
    CWinThread* t = AfxBeginThread(&Worker, &ran, 0, 0, CREATE_SUSPENDED);
    ASSERT_NE(t, nullptr);
    t->m_bAutoDelete = FALSE; // so that its handle outlives the thread
    t->ResumeThread();
    // The thread's end makes it valid to read both the exit code and the id that the routine
    // stored in the local variable.
    ASSERT_EQ(WaitForSingleObject(t->m_hThread, kBoundMs), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(t->m_hThread, &code));
    EXPECT_EQ(code, 42u);
    EXPECT_EQ(ran, t->m_nThreadID);
    // With auto-delete off, the object belongs to the test.
    delete t;
}

// A plain window procedure whose answer, 800, cannot be confused with the 70-based answers of
// RecordingWnd, so the result tells which of the two replied.
LRESULT CALLBACK ForeignProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_APP + 8)
        return 800;
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

TEST(AfxWndTest, VirtualProcedureSeesCreationAndEndsWithPostNcDestroy)
{
    RecordingWnd w;
    ASSERT_TRUE(w.CreateEx(0, AfxRegisterWndClass(0), "", 0, 0, 0, 0, 0, HWND_MESSAGE, 0));
    EXPECT_EQ(CWnd::FromHandlePermanent(w.m_hWnd), &w);
    ASSERT_GE(w.seen.size(), 2u);
    EXPECT_EQ(w.seen[0], WM_NCCREATE);
    EXPECT_EQ(w.seen[1], WM_CREATE);
    EXPECT_EQ(w.SendMessage(WM_APP + 7, 3), 73);
    EXPECT_EQ(AfxRegisterWndClass(0), AfxRegisterWndClass(0)); // one class per set of values
    // Kept because DestroyWindow clears the member, and the handle is needed to check that the map
    // has forgotten it.
    HWND h = w.m_hWnd;
    EXPECT_TRUE(w.DestroyWindow());
    EXPECT_EQ(w.m_hWnd, nullptr);
    EXPECT_TRUE(w.ncDestroyed);
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
    EXPECT_EQ(w.seen.back(), WM_NCDESTROY);
}

TEST(AfxWndTest, WindowOfAForeignClassIsTakenOverAndKeepsItsProcedureForTheRest)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = &ForeignProc;
    wc.lpszClassName = "AfxTestForeign";
    ASSERT_NE(RegisterClassA(&wc), 0);
    RecordingWnd w;
    // The class has its own procedure, so the object has to be put in front of it at creation.
    // Message WM_APP + 8 is not answered by RecordingWnd and gets 800 only if the base class
    // passes it on.
    ASSERT_TRUE(w.CreateEx(0, "AfxTestForeign", "", 0, 0, 0, 0, 0, HWND_MESSAGE, 0));
    EXPECT_EQ(w.SendMessage(WM_APP + 7, 1), 71); // the object's
    EXPECT_EQ(w.SendMessage(WM_APP + 8), 800);   // passed on to the class's own
    EXPECT_TRUE(w.DestroyWindow());
    EXPECT_TRUE(w.ncDestroyed);
}

// A dialog that checks its controls exist when it is initialised.
class TestDialog : public CDialog {
public:
    int inits = 0;
    bool controlsAtInit = false;
    BOOL OnInitDialog() override
    {
        ++inits;
        // Looks the controls up during initialisation, since a dialog's code may fill them there;
        // they must therefore be created before OnInitDialog is called.
        controlsAtInit = GetDlgItem(1009) != nullptr && GetDlgItem(1008) != nullptr;
        return CDialog::OnInitDialog();
    }
};

// The style has no WS_VISIBLE, and the extended style names only WS_EX_TOOLWINDOW; the dialog test
// relies on both.
DialogTemplate WaitLikeTemplate()
{
    return DialogTemplate{
        WS_POPUP | WS_DISABLED | DS_CENTER | DS_SETFONT | DS_SYSMODAL,
        WS_EX_TOOLWINDOW,
        311,
        68,
        "宋体",
        9,
        {{1009, nullptr, SS_LEFT, 26, 18, 261, 27, "text"}, {1008, nullptr, SS_LEFT, 8, 48, 296, 14, ""}}};
}

TEST(AfxDialogTest, ModelessDialogIsMadeFromItsTemplate)
{
    // Create finds the template by this number, so registration has to come first.
    AfxRegisterDialogTemplate(9142, WaitLikeTemplate());
    TestDialog dlg;
    ASSERT_TRUE(dlg.Create(9142, nullptr));
    EXPECT_EQ(dlg.inits, 1);
    EXPECT_TRUE(dlg.controlsAtInit);
    const DWORD style = static_cast<DWORD>(GetWindowLongA(dlg.m_hWnd, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongA(dlg.m_hWnd, GWL_EXSTYLE));
    EXPECT_EQ(style & (WS_POPUP | WS_DISABLED | WS_VISIBLE), WS_POPUP | WS_DISABLED); // made hidden
    // The template does not ask for WS_EX_TOPMOST; it follows from DS_SYSMODAL.
    EXPECT_EQ(exStyle & (WS_EX_TOPMOST | WS_EX_TOOLWINDOW), WS_EX_TOPMOST | WS_EX_TOOLWINDOW);
    EXPECT_STREQ(dlg.GetFontFace(), "宋体");
    EXPECT_EQ(dlg.GetFontPointSize(), 9);
    dlg.SetDlgItemText(1009, "正在连接");
    char text[32];
    GetWindowTextA(dlg.GetDlgItem(1009), text, sizeof text);
    EXPECT_STREQ(text, "正在连接");
    EXPECT_EQ(GetParent(dlg.GetDlgItem(1008)), dlg.m_hWnd);

    RecordingWnd bar;
    ASSERT_TRUE(dlg.SubclassDlgItem(1008, &bar));
    // Sent to the bare handle, yet answered by the object: 70 + 2 = 72.
    EXPECT_EQ(SendMessageA(dlg.GetDlgItem(1008), WM_APP + 7, 2, 0), 72);
    EXPECT_FALSE(dlg.SubclassDlgItem(1008, &bar)); // one object per window
    EXPECT_TRUE(dlg.DestroyWindow());
    EXPECT_TRUE(bar.ncDestroyed); // the controls go with the dialog
}

TEST(AfxDialogTest, UnknownTemplateMakesNoWindow)
{
    TestDialog dlg;
    EXPECT_FALSE(dlg.Create(9999, nullptr));
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    // OnInitDialog must not run when there is no window to initialise.
    EXPECT_EQ(dlg.inits, 0);
}

} // namespace
