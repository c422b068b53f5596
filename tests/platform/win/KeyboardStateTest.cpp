#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/display/Input.h"
#include "platform/win/KeyboardState.h"
#include "platform/win/Windows.h"

namespace {

constexpr int kCtrl = 0x11;
constexpr int kCaps = 0x14;
constexpr int kLeftButton = 0x01;

struct Step {
    UINT message;
    WPARAM wParam;
    BYTE ctrl, caps, button; // the thread's bytes once the message is taken
};

// What GetKeyState answers for a key whose byte is b: the high bit down, the low bit toggled.
SHORT Answer(BYTE b) { return static_cast<SHORT>(((b & KEY_STATE_DOWN) ? 0x8000 : 0) | (b & KEY_STATE_TOGGLED)); }

// Runs body on a new thread, whose key state starts with nothing down.
template <typename Body> void OnFreshThread(Body body) { std::thread(body).join(); }

TEST(ThreadKeyState, FollowsEachTakenMessageNotTheOnesStillQueued)
{
    const std::vector<Step> steps{
        {WM_KEYDOWN, kCtrl, 0x81, 0, 0}, // a press toggles
        {WM_KEYDOWN, kCtrl, 0x81, 0, 0}, // a repeat does not
        {WM_APP, kCtrl, 0x81, 0, 0},     // other messages change nothing
        {WM_KEYUP, kCtrl, 0x01, 0, 0},
        {WM_SYSKEYDOWN, kCaps, 0x01, 0x81, 0}, // Alt chords count as keys too
        {WM_SYSKEYUP, kCaps, 0x01, 0x01, 0},
        {WM_LBUTTONDOWN, MK_LBUTTON, 0x01, 0x01, 0x81},
        {WM_MOUSEMOVE, MK_LBUTTON, 0x01, 0x01, 0x81},
        {WM_LBUTTONUP, 0, 0x01, 0x01, 0x01},
        {WM_KEYDOWN, kCtrl, 0x80, 0x01, 0x01},
        {WM_KEYDOWN, 0x1234, 0x80, 0x01, 0x01}, // no such key
        {WM_KILLFOCUS, 0, 0x00, 0x01, 0x01},    // the release goes elsewhere: nothing stays held
    };
    OnFreshThread([&] {
        const DWORD self = GetCurrentThreadId();
        for (const Step& step : steps)
            ASSERT_TRUE(PostThreadMessageA(self, step.message, step.wParam, 0));
        for (size_t i = 0; i < steps.size(); ++i) {
            MSG msg{};
            // A look that leaves the message queued does not count.
            ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
            const BYTE before = i > 0 ? steps[i - 1].ctrl : 0;
            EXPECT_EQ(ThreadKeyState(kCtrl), before) << "step " << i << " before it is taken";
            ASSERT_TRUE(i % 2 ? PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) : GetMessageA(&msg, nullptr, 0, 0));
            EXPECT_EQ(msg.message, steps[i].message);
            EXPECT_EQ(ThreadKeyState(kCtrl), steps[i].ctrl) << "step " << i;
            EXPECT_EQ(ThreadKeyState(kCaps), steps[i].caps) << "step " << i;
            EXPECT_EQ(ThreadKeyState(kLeftButton), steps[i].button) << "step " << i;
            // What a handler asks, though the keyboard itself (no display here) has nothing down.
            EXPECT_EQ(GetKeyState(kCtrl), Answer(steps[i].ctrl)) << "step " << i;
            EXPECT_EQ(GetKeyState(kCaps), Answer(steps[i].caps)) << "step " << i;
            EXPECT_EQ(GetKeyState(kLeftButton), Answer(steps[i].button)) << "step " << i;
        }
        EXPECT_EQ(ThreadKeyState(-1), 0);
        EXPECT_EQ(ThreadKeyState(256), 0);
    });
}

TEST(ThreadKeyState, EachThreadHasItsOwn)
{
    OnFreshThread([] {
        MSG msg{};
        ASSERT_TRUE(PostThreadMessageA(GetCurrentThreadId(), WM_KEYDOWN, kCtrl, 0));
        ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
        ASSERT_EQ(ThreadKeyState(kCtrl), 0x81);
        OnFreshThread([] { EXPECT_EQ(ThreadKeyState(kCtrl), 0); });
    });
}

} // namespace
