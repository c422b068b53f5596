#include "platform/display/DisplayServices.h"

#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>

namespace {

XErrorHandler g_previousHandler = nullptr;
bool g_bInstalled = false; // the display thread's (and the early screen's, before it) only
std::atomic<unsigned> g_nErrors{0};
// A flood of refused requests says no more after this many lines.
constexpr unsigned kLoggedErrors = 20;

// The X server refused one request (too large an icon, a window already gone, ...). Xlib's
// own handler would exit the process from whichever thread met it; the request is simply
// dropped and the program goes on.
int LogXError(Display*, XErrorEvent* error)
{
    const unsigned n = ++g_nErrors;
    if (n <= kLoggedErrors)
        std::fprintf(stderr, "display: X refused request %u.%u (error %u, serial %lu)%s\n",
                     static_cast<unsigned>(error->request_code), static_cast<unsigned>(error->minor_code),
                     static_cast<unsigned>(error->error_code), error->serial,
                     n == kLoggedErrors ? "; further ones are not logged" : "");
    return 0;
}

} // namespace

void InstallXErrorHandler()
{
    const XErrorHandler previous = XSetErrorHandler(LogXError);
    if (!g_bInstalled)
        g_previousHandler = previous;
    g_bInstalled = true;
}

void RemoveXErrorHandler()
{
    XSetErrorHandler(g_previousHandler);
    g_bInstalled = false;
}
