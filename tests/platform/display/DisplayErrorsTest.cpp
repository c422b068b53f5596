// The X error handler's order around SDL's: SDL puts back, when it closes its connections,
// the handler it found at its start, and an error read only then (a wake sent to a window
// just destroyed) goes to that one. Ours must be what SDL finds, and our removal must put
// back what was there before us, not SDL's handler of a library already closed.

#include "platform/display/DisplayServices.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

namespace {

int BeforeUs(Display*, XErrorEvent*) { return 0; }
int LibraryOwn(Display*, XErrorEvent*) { return 0; }

TEST(DisplayErrors, ALibrarysHandlerBetweenTwoInstallsIsNeitherKeptNorPutBack)
{
    const XErrorHandler outer = XSetErrorHandler(BeforeUs);
    InstallXErrorHandler();
    // The library's start: it keeps what it finds (ours) and sets its own.
    const XErrorHandler ours = XSetErrorHandler(LibraryOwn);
    EXPECT_NE(ours, BeforeUs) << "the library would put back a handler that is not ours";
    InstallXErrorHandler(); // over the library's own
    // The library's end puts back what it found: ours was in force until then.
    EXPECT_EQ(XSetErrorHandler(ours), ours);
    // Our removal puts back what was before us, not the library's own.
    RemoveXErrorHandler();
    EXPECT_EQ(XSetErrorHandler(outer), BeforeUs);
}

} // namespace
