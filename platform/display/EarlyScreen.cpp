// The screen as the X server tells it before SDL's video is up, so that the UI can lay out its
// first window while the video starts: display 0 is chosen as SDL's X11 driver numbers its
// displays (the primary RandR output, else the first one lit), and its usable part is its
// bounds within the desktop's _NET_WORKAREA. Once the video is up, SDL's own answers replace
// these.

#include "platform/display/DisplayServices.h"

#include <SDL2/SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cstring>

namespace {

// SDL reads display modes from RandR from this version on (SDL_HINT_VIDEO_X11_XRANDR).
constexpr int MODES_RANDR_MAJOR = 1;
constexpr int MODES_RANDR_MINOR = 3;

bool WillUseX()
{
    const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return (!driver || !*driver || std::strcmp(driver, "x11") == 0) &&
           SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_XRANDR, SDL_TRUE);
}

// The bounds of the first lit output of screen, the primary one first.
bool DisplayZeroBounds(Display* display, RECT& bounds)
{
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (!XRRQueryExtension(display, &eventBase, &errorBase) || !XRRQueryVersion(display, &major, &minor) ||
        major < MODES_RANDR_MAJOR || (major == MODES_RANDR_MAJOR && minor < MODES_RANDR_MINOR))
        return false;
    const Window root = DefaultRootWindow(display);
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
    if (resources && resources->noutput == 0) {
        XRRFreeScreenResources(resources);
        resources = XRRGetScreenResources(display, root);
    }
    if (!resources)
        return false;
    const RROutput primary = XRRGetOutputPrimary(display, root);
    bool found = false;
    for (int pass = 0; pass < 2 && !found; ++pass) {
        for (int i = 0; i < resources->noutput && !found; ++i) {
            const RROutput output = resources->outputs[i];
            if ((pass == 0) != (output == primary))
                continue;
            XRROutputInfo* info = XRRGetOutputInfo(display, resources, output);
            if (info && info->crtc && info->connection != RR_Disconnected) {
                if (XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, info->crtc)) {
                    bounds = {crtc->x, crtc->y, crtc->x + static_cast<LONG>(crtc->width),
                              crtc->y + static_cast<LONG>(crtc->height)};
                    found = crtc->width > 0 && crtc->height > 0;
                    XRRFreeCrtcInfo(crtc);
                }
            }
            if (info)
                XRRFreeOutputInfo(info);
        }
    }
    XRRFreeScreenResources(resources);
    return found;
}

// The part of bounds inside the desktop's work area, or all of it when there is none; false
// when they do not meet.
bool UsablePart(Display* display, const RECT& bounds, RECT& usable)
{
    usable = bounds;
    const Atom workArea = XInternAtom(display, "_NET_WORKAREA", True);
    if (workArea == None)
        return true;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    const bool read = XGetWindowProperty(display, DefaultRootWindow(display), workArea, 0, 4, False, XA_CARDINAL, &type,
                                         &format, &count, &left, &data) == Success &&
                      type == XA_CARDINAL && format == 32 && count >= 4 && data;
    if (read) {
        // Format 32 comes as longs.
        const auto* area = reinterpret_cast<const long*>(data);
        usable = {std::max<LONG>(bounds.left, static_cast<LONG>(area[0])),
                  std::max<LONG>(bounds.top, static_cast<LONG>(area[1])),
                  std::min<LONG>(bounds.right, static_cast<LONG>(area[0] + area[2])),
                  std::min<LONG>(bounds.bottom, static_cast<LONG>(area[1] + area[3]))};
    }
    if (data)
        XFree(data);
    return usable.right > usable.left && usable.bottom > usable.top;
}

// The connection that read the screen, open until SDL's own is up (display thread only).
Display* g_connection = nullptr;

} // namespace

void ReadScreenBeforeVideo()
{
    if (!WillUseX() || g_connection)
        return;
    // As while the video runs, a refused request is logged and dropped and a lost server ends
    // the process with its own code, not through Xlib's default handlers.
    InstallDisplayLossHandler();
    InstallXErrorHandler();
    g_connection = XOpenDisplay(nullptr);
    RECT screen{};
    RECT usable{};
    if (g_connection && DisplayZeroBounds(g_connection, screen) && UsablePart(g_connection, screen, usable))
        NoteScreenBeforeVideo(screen, usable);
    RemoveXErrorHandler();
    RemoveDisplayLossHandler();
}

void CloseEarlyScreen()
{
    if (g_connection)
        XCloseDisplay(g_connection);
    g_connection = nullptr;
}
