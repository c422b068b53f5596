// Mouse and keyboard messages posted to the headless engine window, on the stepped clock,
// and the input events that reach the engine objects through their bindings.

#include "tests/engine/window/EngineWindowHarness.h"

#include "engine/objects/EngineEvents.h"
#include "engine/objects/InputModule.h"
#include "platform/display/Input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

// The scene: A and B side by side, M below them between; A and B take the keyboard focus.
constexpr POINT kA{50, 50};
constexpr POINT kB{150, 50};
// The same constants place the probes and aim the pointer, so changing one shifts both together.
constexpr POINT kM{100, 120};
constexpr POINT kOutside{260, 200}; // right of and below the 200 x 150 window

// Scenarios are written as data and replayed by RunStep. A new action needs a value here, a
// builder below and a case in RunStep.
enum class Op {
    Move,
    Down,
    Up,
    Click,
    RightClick,
    Char,
    Key,
    Wheel,
    Wait,
    KillFocus,
    ModalM,
    HideM,
    HideA,
    ShowA,
    UnbindA,
    ListenB,
    DisableInput,
    EnableInput
};

// A builder fills only what its action uses; the rest stays zero, and value means something
// different for each action.
struct Step {
    Op op;
    POINT point{};
    DWORD value = 0; // Char: the byte; Key: the key; Wheel: the delta; Wait: ms; UnbindA: the event
};

Step Move(POINT p) { return {Op::Move, p}; }
Step Down(POINT p) { return {Op::Down, p}; }
Step Up(POINT p) { return {Op::Up, p}; }
// Moves there first, as a real pointer would.
Step Click(POINT p) { return {Op::Click, p}; }
Step RightClick(POINT p) { return {Op::RightClick, p}; }
Step Char(DWORD byte) { return {Op::Char, {}, byte}; }
Step Key(DWORD key) { return {Op::Key, {}, key}; }
// The cast to WORD keeps the sign out of the upper half: -120 becomes 0xFF88 and not 0xFFFFFF88,
// which then fits the high word of the wheel message.
Step Wheel(SHORT delta) { return {Op::Wheel, {}, static_cast<WORD>(delta)}; }
Step Wait(DWORD ms) { return {Op::Wait, {}, ms}; }
Step KillFocus() { return {Op::KillFocus}; }
Step ModalM() { return {Op::ModalM}; }
Step HideM() { return {Op::HideM}; }
Step HideA() { return {Op::HideA}; }
Step ShowA() { return {Op::ShowA}; }
Step ListenB() { return {Op::ListenB}; }
Step DisableInput() { return {Op::DisableInput}; }
Step EnableInput() { return {Op::EnableInput}; }
Step UnbindA(DWORD eventId) { return {Op::UnbindA, {}, eventId}; }

// The comparison covers both fields, so a mouse event that carried a character would not match an
// expected one, whose character is 0.
struct Event {
    DWORD id;
    DWORD character = 0;
    bool operator==(const Event&) const = default;
};

// An expected list that is left out is empty and still checked: that object must see none of the
// watched events.
struct Scenario {
    const char* name;
    std::vector<Step> steps;
    std::vector<DWORD> watched;                // the events compared; others are ignored
    std::vector<Event> a = {}, b = {}, m = {}; // what A, B and M see of them, in order
};

// Keeps order and repeats, so the comparison also catches events that come twice or swapped.
std::vector<Event> Watched(const ProbeObject& probe, const std::vector<DWORD>& watched)
{
    std::vector<Event> out;
    for (const ProbeObject::Seen& seen : probe.seen)
        if (std::find(watched.begin(), watched.end(), seen.eventId) != watched.end())
            out.push_back({seen.eventId, seen.character});
    return out;
}

// Coordinates travel as 16-bit words. The cast turns -30 into 0xFFE2, which reads as -30 again
// when the word is taken as signed.
LPARAM At(POINT p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }

// Every step is followed by 10 ms of frames, so the presses of one double click fall
// within one of the input module's 100 ms updates.
void RunStep(EngineWindowHarness& h, ProbeObject* a, ProbeObject* b, ProbeObject* m, const Step& step)
{
    switch (step.op) {
    case Op::Move:
        h.Post(WM_MOUSEMOVE, 0, At(step.point));
        break;
    case Op::Down:
        h.Post(WM_LBUTTONDOWN, MK_LBUTTON, At(step.point));
        break;
    case Op::Up:
        h.Post(WM_LBUTTONUP, 0, At(step.point));
        break;
    case Op::Click:
        h.Post(WM_MOUSEMOVE, 0, At(step.point));
        h.Post(WM_LBUTTONDOWN, MK_LBUTTON, At(step.point));
        // Keeps press and release 10 ms apart. With the 10 ms after every step a whole click takes
        // 20 ms of the stepped clock.
        h.Advance(10);
        h.Post(WM_LBUTTONUP, 0, At(step.point));
        break;
    case Op::RightClick:
        h.Post(WM_MOUSEMOVE, 0, At(step.point));
        h.Post(WM_RBUTTONDOWN, MK_RBUTTON, At(step.point));
        h.Advance(10);
        h.Post(WM_RBUTTONUP, 0, At(step.point));
        break;
    case Op::Char:
        h.Post(WM_CHAR, step.value, 1);
        break;
    case Op::Key:
        h.Post(WM_KEYDOWN, step.value, 1);
        // A key-up message has bits 30 and 31 set, for a key that was down before and is now being
        // released; the 1 is the repeat count.
        h.Post(WM_KEYUP, step.value, 1 | 0xC0000000);
        break;
    case Op::Wheel: {
        // The wheel's point is in screen coordinates; this window's client area starts at 0, 0.
        h.Post(WM_MOUSEWHEEL, MAKEWPARAM(0, step.value), At(kA));
        break;
    }
    case Op::Wait:
        // The 10 ms after every step come on top, so Wait(400) moves the clock by 410 ms.
        h.Advance(step.value);
        break;
    case Op::KillFocus:
        h.Post(WM_KILLFOCUS, 0, 0);
        break;
    case Op::ModalM:
        // Set directly on the input module and not through a window message. An object already
        // hovered is not told at once, which is why its scenario waits before it looks for the
        // leave.
        h.Input()->SetModalObject(m->GetId());
        break;
    case Op::HideM:
        m->Hide();
        // The hidden or shown state changes at once, but the draw list follows only with the
        // refresh.
        m->Refresh();
        break;
    case Op::HideA:
        a->Hide();
        a->Refresh();
        break;
    case Op::ShowA:
        a->Show();
        a->Refresh();
        break;
    case Op::UnbindA:
        a->UnbindEvent(step.value);
        break;
    case Op::ListenB:
        h.Input()->SetInputListener(b->GetId());
        break;
    case Op::DisableInput:
        h.Window().GetGameCore()->SendMessage(MODULE_ID_INPUT, INPUT_MSG_DISABLE, 0, 0);
        break;
    case Op::EnableInput:
        h.Window().GetGameCore()->SendMessage(MODULE_ID_INPUT, INPUT_MSG_ENABLE, 0, 0);
        break;
    }
    h.Advance(10);
}

// Shorthand for events without a character. The first-press event does not come with every click:
// in the focus scenario A gets it for the opening click, the click on B that follows does not
// raise it, and B gets it only after the window has lost its focus.
const Event kEnter{EVENT_MOUSE_ENTER}, kLeave{EVENT_MOUSE_LEAVE}, kDown{EVENT_LBUTTON_DOWN}, kUp{EVENT_LBUTTON_UP},
    kClick{EVENT_LCLICK}, kDrag{EVENT_LDRAG}, kDouble{EVENT_LDOUBLE_CLICK}, kHover{EVENT_HOVER},
    kHoverEnd{EVENT_HOVER_END}, kRDown{EVENT_RBUTTON_DOWN}, kRUp{EVENT_RBUTTON_UP}, kRClick{EVENT_RCLICK},
    kFirst{EVENT_FIRST_PRESS}, kGained{EVENT_FOCUS_GAINED}, kLost{EVENT_FOCUS_LOST}, kKey{EVENT_KEY_DOWN},
    kWindowFocusLost{EVENT_WINDOW_FOCUS_LOST}, kAway{EVENT_WHEEL_AWAY}, kTowards{EVENT_WHEEL_TOWARDS},
    kReleased{EVENT_BUTTON_RELEASED};

// For a GBK pair the lead byte sits in the low byte: 0xD6 followed by 0xD0 is expected as 0xD0D6.
Event Typed(DWORD character) { return {EVENT_CHAR, character}; }

// Releases are not watched here, so the expected lists of the click scenarios show only whether a
// press counted as single or double.
const std::vector<DWORD> kClicks{EVENT_LBUTTON_DOWN, EVENT_LDOUBLE_CLICK, EVENT_LCLICK};
// While the button is held the pressed object keeps the pointer. In the drag scenarios A therefore
// gets its leave only after the release, even though the pointer left it long before.
const std::vector<DWORD> kDrags{EVENT_MOUSE_ENTER, EVENT_MOUSE_LEAVE, EVENT_LBUTTON_DOWN,
                                EVENT_LDRAG,       EVENT_LBUTTON_UP,  EVENT_LCLICK};
// Serves the scenarios with modal and hidden objects: enter and leave tell which object counts as
// hovered, and down and click whether a press got through.
const std::vector<DWORD> kHovers{EVENT_MOUSE_ENTER, EVENT_MOUSE_LEAVE, EVENT_LBUTTON_DOWN, EVENT_LCLICK};

// Each row gives name, steps, watched events and then what A, B and M must see. Times add up over
// the steps: with Wait(200) between two clicks the presses are 20 + 200 + 10 = 230 ms apart and
// make a double click, with Wait(700) they are 730 ms apart and do not. In the hover row the first
// rest lasts 420 ms and raises nothing, while the long second one raises a single hover.
const Scenario kScenarios[] = {
    {"resting 500 ms raises one hover, and the next move ends it",
     {Move(kA), Wait(400), Move({51, 50}), Wait(1200), Move({52, 50})},
     {EVENT_HOVER, EVENT_HOVER_END},
     {kHover, kHoverEnd}},
    {"two presses at one point within 500 ms are a double click",
     {Click(kA), Wait(200), Click(kA)},
     kClicks,
     {kDown, kClick, kDouble, kClick}},
    {"two presses 700 ms apart are two clicks",
     {Click(kA), Wait(700), Click(kA)},
     kClicks,
     {kDown, kClick, kDown, kClick}},
    {"two presses one pixel apart are two clicks",
     {Click(kA), Click({51, 50})},
     kClicks,
     {kDown, kClick, kDown, kClick}},
    {"without a double-click binding the second press is a press",
     {UnbindA(EVENT_LDOUBLE_CLICK), Click(kA), Click(kA)},
     kClicks,
     {kDown, kClick, kDown, kClick}},
    {"dragging onto another object keeps the pressed one and releases without a click",
     {Move(kA), Down(kA), Move(kB), Up(kB)},
     kDrags,
     {kEnter, kDown, kDrag, kUp, kLeave},
     {kEnter}},
    {"dragging outside the window and releasing there",
     {Move(kA), Down(kA), Move({-30, 50}), Move(kOutside), Up(kOutside)},
     kDrags,
     {kEnter, kDown, kDrag, kDrag, kUp, kLeave},
     {}},
    {"right click", {RightClick(kA)}, {EVENT_RBUTTON_DOWN, EVENT_RBUTTON_UP, EVENT_RCLICK}, {kRDown, kRUp, kRClick}},
    {"a GBK pair arrives as one character event",
     {Click(kA), Char(0xD6), Char(0xD0), Char('a')},
     {EVENT_CHAR},
     {Typed(0xD0D6), Typed('a')}},
    {"control characters and DEL raise nothing, and DEL is no lead byte",
     {Click(kA), Char('\r'), Char(0x7F), Char('b')},
     {EVENT_CHAR},
     {Typed('b')}},
    {"a lead byte waiting when the focus goes is dropped",
     {Click(kA), Char(0xD6), KillFocus(), Click(kA), Char('c')},
     {EVENT_CHAR},
     {Typed('c')}},
    {"a modal object blocks clicks outside it",
     {ModalM(), Click(kA), Click(kM)},
     kHovers,
     {},
     {},
     {kEnter, kDown, kClick}},
    {"an object hovered when the modal object comes is left and gets no click",
     {Move(kA), ModalM(), Wait(150), Down(kA), Up(kA)},
     kHovers,
     {kEnter, kLeave}},
    {"a hidden modal object no longer blocks", {ModalM(), HideM(), Click(kA)}, kHovers, {kEnter, kDown, kClick}},
    {"an object that goes from under a still pointer is left, and entered when it comes back",
     {Move(kA), Wait(150), HideA(), Wait(150), ShowA(), Wait(150)},
     kHovers,
     {kEnter, kLeave, kEnter}},
    {"the focus moves with clicks and leaves with the window's focus",
     {Click(kA), Click(kB), Key('K'), KillFocus(), Click(kB)},
     {EVENT_FIRST_PRESS, EVENT_FOCUS_GAINED, EVENT_FOCUS_LOST, EVENT_KEY_DOWN, EVENT_WINDOW_FOCUS_LOST},
     {kFirst, kGained, kLost},
     {kGained, kKey, kWindowFocusLost, kLost, kFirst, kGained}},
    {"a focus object that is hidden loses the focus at the next update",
     {Click(kA), HideA(), Wait(150)},
     {EVENT_FOCUS_GAINED, EVENT_FOCUS_LOST},
     {kGained, kLost}},
    {"the listener hears every press and release, the hovered object its own",
     {ListenB(), Click(kA)},
     {EVENT_LBUTTON_DOWN, EVENT_LBUTTON_UP, EVENT_LCLICK, EVENT_BUTTON_RELEASED},
     {kDown, kUp, kClick, kReleased},
     {kDown, kUp, kReleased}},
    {"with input disabled only the first press is raised",
     {Move(kA), DisableInput(), Click(kA), Char('x'), EnableInput(), Click(kA)},
     {EVENT_MOUSE_ENTER, EVENT_FIRST_PRESS, EVENT_LBUTTON_DOWN, EVENT_LCLICK, EVENT_CHAR},
     {kEnter, kFirst, kDown, kClick}},
    {"the wheel turns for the focus object, wherever the mouse is",
     {Click(kA), Wheel(WHEEL_DELTA), Wheel(-WHEEL_DELTA), Move(kB), Wheel(WHEEL_DELTA)},
     {EVENT_WHEEL_AWAY, EVENT_WHEEL_TOWARDS},
     {kAway, kTowards, kAway},
     {}},
};

TEST(InputScenarios, EventsReachTheObjects)
{
    // The scenarios run inside RunEngineUi, and its result must be 0 as well as every check
    // inside.
    EXPECT_EQ(0, RunEngineUi([] {
                  for (const Scenario& scenario : kScenarios) {
                      // A new window and engine for each scenario, so no focus, hover, modal
                      // object or time of a last press carries over into the next one.
                      EngineWindowHarness h;
                      ProbeObject* a = h.AddProbe(kA.x, kA.y, 40, 40);
                      ProbeObject* b = h.AddProbe(kB.x, kB.y, 40, 40);
                      ProbeObject* m = h.AddProbe(kM.x, kM.y, 60, 30);
                      // Only A and B can take the focus; M stays out of it, so the focus and
                      // keyboard scenarios concern these two alone.
                      a->SetFocusable(TRUE);
                      b->SetFocusable(TRUE);
                      h.Advance(20);
                      for (const Step& step : scenario.steps)
                          RunStep(h, a, b, m, step);
                      // Long enough for several of the 100 ms input updates, so late events, and
                      // ones that should not have come, are in before the lists are compared.
                      h.Advance(300);
                      EXPECT_EQ(scenario.a, Watched(*a, scenario.watched)) << scenario.name << " (A)";
                      EXPECT_EQ(scenario.b, Watched(*b, scenario.watched)) << scenario.name << " (B)";
                      EXPECT_EQ(scenario.m, Watched(*m, scenario.watched)) << scenario.name << " (M)";
                      // Every record the input module lent out for an event must have come back to
                      // it by now, also after scenarios that hide objects or disable input.
                      EXPECT_EQ(0u, h.Input()->GetRecordsInFlight()) << scenario.name;
                  }
              }));
}

TEST(InputScenarios, AKeyEventKeepsTheControlKeyOfItsOwnMessage)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  EngineWindowHarness h;
                  ProbeObject* a = h.AddProbe(kA.x, kA.y, 40, 40);
                  a->SetFocusable(TRUE);
                  h.Advance(20);
                  // The click gives the probe the focus, which the key events need to reach it. It
                  // stands in for all three probes because a click step uses none of them.
                  RunStep(h, a, a, a, Click(kA));
                  // A quick chord: every message is taken before the frame delivers the events.
                  h.Post(WM_KEYDOWN, VK_CONTROL, 1);
                  h.Post(WM_KEYDOWN, 'V', 1);
                  h.Post(WM_KEYUP, 'V', 1 | 0xC0000000);
                  h.Post(WM_KEYUP, VK_CONTROL, 1 | 0xC0000000);
                  // Ctrl already counts as released for this thread, so a lookup at delivery would
                  // find it up for all three keys. The flag can be right only if it was taken when
                  // each message was handled.
                  ASSERT_GE(GetKeyState(VK_CONTROL), 0);
                  // The same key without Ctrl, waiting in the same batch, must not pick up the
                  // state of the earlier chord.
                  h.Post(WM_KEYDOWN, 'V', 1);
                  h.Advance(300);
                  std::vector<bool> held;
                  // Only key-down events count, so the two releases add nothing. The first entry
                  // is the Ctrl key itself, whose own press already carries the flag.
                  for (const ProbeObject::Seen& seen : a->seen)
                      if (seen.eventId == EVENT_KEY_DOWN)
                          held.push_back((seen.flags & INPUT_FLAG_CONTROL_HELD) != 0);
                  EXPECT_EQ(held, (std::vector<bool>{true, true, false})) << "Ctrl, V with Ctrl, V alone";
              }));
}

} // namespace
