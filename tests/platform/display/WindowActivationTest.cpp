#include "platform/display/WindowActivation.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

HWND WindowAt(uintptr_t n) { return reinterpret_cast<HWND>(n); }

} // namespace

// The display thread may still destroy a window while another thread runs the exit handlers:
// the activation order outlives them. A handler registered before the order is first used
// runs after the order's own destructor would have.
TEST(WindowActivation, OrderOutlivesTheExitHandlers)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atexit([] { ActivateNextWindow(WindowAt(1)); });
            NoteWindowActivated(WindowAt(2));
            NoteWindowActivated(WindowAt(1));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
