/*
 * Keeps a role in a thread-local variable and ends the process when an entry is called on a thread
 * of another role.
 */
#include "platform/win/ThreadRole.h"

#include <cstdio>
#include <cstdlib>

namespace {

thread_local ThreadRole t_role = ThreadRole::None;

} // namespace

// m_previous takes the old role before the body overwrites it. The scope has to end on the thread
// that made it, since t_role is separate for each thread.
ThreadRoleScope::ThreadRoleScope(ThreadRole role) : m_previous(t_role) { t_role = role; }

ThreadRoleScope::~ThreadRoleScope() { t_role = m_previous; }

ThreadRole GetThreadRole() { return t_role; }

const char* ThreadRoleName(ThreadRole role)
{
    switch (role) {
    case ThreadRole::None:
        return "no role";
    case ThreadRole::Display:
        return "display";
    case ThreadRole::Ui:
        return "UI";
    case ThreadRole::Communication:
        return "communication";
    case ThreadRole::SocketIo:
        return "socket I/O";
    case ThreadRole::Decode:
        return "decode";
    case ThreadRole::PageWorker:
        return "page worker";
    case ThreadRole::WindowServer:
        return "window-message server";
    case ThreadRole::MidiStream:
        return "MIDI stream";
    case ThreadRole::AudioSleeper:
        return "audio sleeper";
    }
    return "unknown";
}

void CheckThreadRole(ThreadRole role, const char* pszEntry)
{
    // A thread outside every ThreadRoleScope still has None and passes here whatever role is asked
    // for.
    if (t_role == ThreadRole::None || t_role == role)
        return;
    std::fprintf(stderr, "thread role: %s is for the %s thread, called on the %s thread\n", pszEntry ? pszEntry : "?",
                 ThreadRoleName(role), ThreadRoleName(t_role));
    std::abort();
}
