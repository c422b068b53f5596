#pragma once
// The role of each thread that owns a loop, given when its loop starts, and the check that an
// entry meant for one role runs on a thread of it. The check is on in the Debug and sanitizer
// trees and compiles to nothing in Release. A thread without a role (a test's own thread driving
// the parts directly, a short worker) passes every check; a thread of another role is a fault
// of its caller: the check names the entry and both roles on standard error and ends the
// process.

enum class ThreadRole {
    None,
    Display,       // SDL's video: windows, events, the screen copy
    Ui,            // the engine, the framework's and the card table's objects
    Communication, // the game socket's notices and the wait dialog
    SocketIo,      // one socket's descriptor and read buffer
    Decode,        // a picture's pixels decoded ahead
    PageWorker,    // a web page's fetches and its page process
    WindowServer,  // the window-message server's accepts and connections
    MidiStream,    // one MIDI stream's buffers and callbacks
    AudioSleeper,  // closes the audio device after the last sound
};

// The role of the thread for as long as the scope lives; the role before comes back after it,
// so that a loop run on a test's thread leaves the thread as it was.
class ThreadRoleScope {
public:
    explicit ThreadRoleScope(ThreadRole role);
    ~ThreadRoleScope();
    ThreadRoleScope(const ThreadRoleScope&) = delete;
    ThreadRoleScope& operator=(const ThreadRoleScope&) = delete;

private:
    ThreadRole m_previous;
};

ThreadRole GetThreadRole();
const char* ThreadRoleName(ThreadRole role);
// Ends the process, naming pszEntry and both roles, when the thread has a role other than role.
void CheckThreadRole(ThreadRole role, const char* pszEntry);

// At the start of an entry meant for one role's thread: CHECK_THREAD_ROLE(Ui).
#ifdef NDEBUG
#define CHECK_THREAD_ROLE(role) static_cast<void>(0)
#else
#define CHECK_THREAD_ROLE(role) CheckThreadRole(ThreadRole::role, __func__)
#endif
