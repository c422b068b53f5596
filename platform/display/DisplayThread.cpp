#include "platform/display/DisplayThread.h"

#include "platform/display/DisplayLoop.h"
#include "platform/display/DisplayServices.h"
#include "platform/win/LibraryStart.h"
#include "platform/win/Sync.h"
#include "platform/win/ThreadRole.h"

#include <SDL2/SDL.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// Starting: the UI runs and its requests queue up while SDL's video starts; they run, in
// order, once it is up.
enum class Phase { Stopped, Starting, Running };

struct DisplayState {
    std::mutex mutex;
    Phase phase = Phase::Stopped;
    std::thread::id displayThread;
    Uint32 wakeEventType = 0;
    std::deque<std::function<void()>> requests;
    bool uiDone = false;
};

DisplayState& State()
{
    // Never destroyed: a thread that ends the process with exit() runs the static destructors
    // while the display thread may still be taking requests from the queue.
    static DisplayState& state = *new DisplayState;
    return state;
}

// Runs every request queued so far; requests queued meanwhile wait for the next round.
void RunRequests()
{
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(State().mutex);
        batch.swap(State().requests);
    }
    for (auto& request : batch)
        request();
}

struct UiStart {
    LPTHREAD_START_ROUTINE main;
    LPVOID param;
};

DWORD RunUi(LPVOID param)
{
    const ThreadRoleScope role(ThreadRole::Ui);
    auto* start = static_cast<UiStart*>(param);
    DWORD code = start->main(start->param);
    PostDisplayRequest([] { State().uiDone = true; });
    return code;
}

void SetVideoHints()
{
    // The input method draws the text being composed; the engine draws only committed text.
    SDL_SetHint(SDL_HINT_IME_INTERNAL_EDITING, "1");
    // The program handles its own signals; closing the last window is the program's business.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A click that brings a window the focus acts on it too: SDL would drop a press that comes
    // within moments of the focus, and a user's first click on the table would do nothing.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Window surfaces go straight to the window system: no OpenGL texture behind
    // them, so no driver threads in the process and no upload per frame.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

} // namespace

bool IsDisplayThread()
{
    std::lock_guard lock(State().mutex);
    return State().phase != Phase::Stopped && State().displayThread == std::this_thread::get_id();
}

BOOL IsDisplayRunning()
{
    std::lock_guard lock(State().mutex);
    return State().phase != Phase::Stopped ? TRUE : FALSE;
}

bool PostDisplayRequest(std::function<void()> request)
{
    DisplayState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.phase == Phase::Stopped)
        return false;
    bool wake = state.requests.empty() && state.phase == Phase::Running;
    state.requests.push_back(std::move(request));
    if (wake) {
        SDL_Event event{};
        event.type = state.wakeEventType;
        SDL_PushEvent(&event);
    }
    return true;
}

bool CallOnDisplay(const std::function<void()>& request)
{
    if (IsDisplayThread()) {
        request();
        return true;
    }
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    bool done = false;
    bool posted = PostDisplayRequest([&] {
        request();
        std::lock_guard lock(doneMutex);
        done = true;
        doneSignal.notify_one();
    });
    if (!posted)
        return false;
    std::unique_lock lock(doneMutex);
    doneSignal.wait(lock, [&] { return done; });
    return true;
}

int RunDisplayLoop(LPTHREAD_START_ROUTINE uiMain, LPVOID param)
{
    DisplayState& state = State();
    {
        std::lock_guard lock(state.mutex);
        if (!uiMain || state.phase != Phase::Stopped) {
            std::fprintf(stderr, "display: %s\n", uiMain ? "a display loop runs already" : "no UI to run");
            return -1;
        }
        state.phase = Phase::Starting;
        state.displayThread = std::this_thread::get_id();
        state.uiDone = false;
    }
    const ThreadRoleScope role(ThreadRole::Display);
    SetVideoHints();
    ExpectScreen();
    InstallWindowObserver();
    InstallMessageBoxForm();

    // The UI builds its first windows while the video starts: both take tens of milliseconds.
    UiStart start{uiMain, param};
    HANDLE ui = CreateThread(nullptr, 0, RunUi, &start, 0, nullptr);
    if (!ui) {
        std::fprintf(stderr, "display: cannot start the UI thread\n");
        RemoveMessageBoxForm();
        RemoveWindowObserver();
        ForgetWorkArea();
        std::lock_guard lock(state.mutex);
        state.requests.clear();
        state.phase = Phase::Stopped;
        return -1;
    }

    ReadScreenBeforeVideo();
    // Ours is the handler SDL finds, so the one it puts back before it closes its connections:
    // an error read only then (SDL's wake sent to a window just destroyed) is logged, where
    // Xlib's own handler would end the process with code 1.
    InstallXErrorHandler();
    bool videoStarted;
    {
        std::lock_guard lock(LibraryStartLock());
        videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    CloseEarlyScreen();
    if (!videoStarted) {
        // The UI runs already and may wait for the display: the process ends here, with no
        // static destructor running under it.
        std::fprintf(stderr, "display: cannot start the video: %s\n", SDL_GetError());
        std::quick_exit(VIDEO_START_FAILED_EXIT_CODE);
    }
    InstallDisplayLossHandler();
    InstallXErrorHandler(); // over SDL's own, which ends the process through Xlib's
    RefreshWorkArea();
    Uint32 wakeEventType = SDL_RegisterEvents(1);
    {
        std::lock_guard lock(state.mutex);
        state.phase = Phase::Running;
        state.wakeEventType = wakeEventType;
    }
    RunRequests();

    while (!state.uiDone) {
        SDL_Event event;
        if (!SDL_WaitEvent(&event))
            continue;
        bool workAreaMayChange = false;
        do {
            if (event.type == SDL_WINDOWEVENT) {
                FlushPendingMove();
                HandleWindowEvent(event.window);
                workAreaMayChange = true;
            } else if (event.type == SDL_DISPLAYEVENT) {
                workAreaMayChange = true;
            } else if (event.type != wakeEventType) {
                HandleInputEvent(event);
            }
        } while (SDL_PollEvent(&event));
        FlushPendingMove();
        if (workAreaMayChange)
            RefreshWorkArea();
        RunRequests();
    }

    DWORD code = static_cast<DWORD>(-1);
    WaitForSingleObject(ui, INFINITE);
    GetExitCodeThread(ui, &code);
    CloseHandle(ui);
    RemoveMessageBoxForm();
    RemoveWindowObserver();
    {
        std::lock_guard lock(state.mutex);
        state.phase = Phase::Stopped;
    }
    ForgetWorkArea();
    // Whatever other threads asked for before the loop stopped still runs, so no caller waits forever.
    RunRequests();
    CloseAllWindows();
    ReleaseSystemCursors();
    {
        std::lock_guard lock(LibraryStartLock());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    RemoveXErrorHandler();
    RemoveDisplayLossHandler();
    return static_cast<int>(code);
}
