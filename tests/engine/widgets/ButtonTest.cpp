// The image button on the headless engine window: frames of each state, clicks only where
// the picture is hit, latching, fire-on-press, the Enter key, the hand cursor and sounds.

#include "engine/objects/Button.h"
#include "engine/objects/PictureObject.h"
#include "tests/engine/widgets/WidgetScene.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr DWORD kClickEvent = 80001000;

// A 40 x 20 button of four frames centred at (50, 50): it covers x 30..70, y 40..60.
struct ButtonCase {
    const char* name;
    // Plays the mouse, the keys and the calls on a button that is already shown; the expected
    // frame and click count are checked right afterwards.
    std::function<void(WidgetScene&, Button*)> run;
    // Frame expected at the end: 0 normal, 1 hover, 2 pressed or latched, 3 disabled.
    int32_t frame;
    size_t clicks;
    DWORD buttonFlags = 0;
    // A nonzero value also makes the test image half transparent, with the left half clear and the
    // right half opaque.
    DWORD pictureFlags = 0;
    DWORD clickTarget = 1; // 1: the owner; 0: no target
    // With 0 here the button has a target but no event to send; the count still looks for
    // kClickEvent.
    DWORD clickId = kClickEvent;
};

void Over(WidgetScene& s, Button*) { s.Move(50, 50); }

TEST(ButtonTest, StatesFramesAndClicks)
{
    const ButtonCase cases[] = {
        {"normal", [](WidgetScene&, Button*) {}, 0, 0},
        {"hover", Over, 1, 0},
        {"hover and leave",
         [](WidgetScene& s, Button*) {
             s.Move(50, 50);
             // (150, 120) lies outside the button's area and serves as the place away from it
             // throughout the table.
             s.Move(150, 120);
         },
         0, 0},
        {"pressed",
         [](WidgetScene& s, Button*) {
             s.Move(50, 50);
             s.Down(50, 50);
         },
         2, 0},
        {"click", [](WidgetScene& s, Button*) { s.Click(50, 50); }, 1, 1},
        {"two clicks",
         [](WidgetScene& s, Button*) {
             s.Click(50, 50);
             s.Frames(600);
             s.Click(50, 50);
         },
         1, 2},
        {"released outside",
         [](WidgetScene& s, Button*) {
             s.Move(50, 50);
             s.Down(50, 50);
             // MK_LBUTTON says that the mouse button is still held during the move. The release
             // then happens away from the picture, so no click is sent and the frame falls back to
             // 0.
             s.Move(150, 120, MK_LBUTTON);
             s.Up(150, 120);
         },
         0, 0},
        {"disabled", [](WidgetScene&, Button* b) { b->Enable(FALSE); }, 3, 0},
        {"disabled ignores the mouse",
         [](WidgetScene& s, Button* b) {
             // Frame 3 has to survive the press, the release and the leaving, none of which may
             // bring back a normal or hover frame.
             b->Enable(FALSE);
             s.Click(50, 50);
             s.Move(150, 120);
         },
         3, 0},
        {"enabled under the mouse",
         [](WidgetScene& s, Button* b) {
             s.Move(50, 50);
             // No mouse move comes between the two calls, so the button must know by itself that
             // the mouse is over it to come back with frame 1 and not 0.
             b->Enable(FALSE);
             b->Enable(TRUE);
         },
         1, 0},
        // The engine's enable event delivered from outside (a delayed re-enable) enables it.
        {"enable event clicks again",
         [](WidgetScene& s, Button* b) {
             b->Enable(FALSE);
             b->OnEvent(ObjectEvent{b->GetId(), EVENT_CONTROL_ENABLED, 0, 0});
             s.Click(50, 50);
         },
         1, 1},
        {"enabled away from the mouse",
         [](WidgetScene& s, Button* b) {
             b->Enable(FALSE);
             // The mouse is elsewhere when the button is enabled again, so it returns to frame 0.
             s.Move(150, 120);
             b->Enable(TRUE);
         },
         0, 0},
        {"latched keeps frame 2 on hover",
         [](WidgetScene& s, Button* b) {
             b->SetChecked(TRUE);
             s.Move(50, 50);
             s.Move(150, 120);
         },
         2, 0},
        {"latched click shows hover",
         [](WidgetScene& s, Button* b) {
             // Hovering leaves the latched frame 2 alone, but a full click ends on hover frame 1,
             // and the event is sent as usual.
             b->SetChecked(TRUE);
             s.Click(50, 50);
         },
         1, 1},
        {"unlatched under the mouse",
         [](WidgetScene& s, Button* b) {
             b->SetChecked(TRUE);
             s.Move(50, 50);
             // Clearing the latch picks the frame from where the mouse is: 1 here, and 0 in the
             // next case, where it is away.
             b->SetChecked(FALSE);
         },
         1, 0},
        {"unlatched away",
         [](WidgetScene&, Button* b) {
             b->SetChecked(TRUE);
             b->SetChecked(FALSE);
         },
         0, 0},
        {"fire on press",
         [](WidgetScene& s, Button*) {
             s.Move(50, 50);
             // There is no release in this case, so the one event counted comes from the press.
             // The next case adds the release and still expects one.
             s.Down(50, 50);
         },
         2, 1, BUTTON_FIRE_ON_PRESS},
        {"fire on press sends once per click", [](WidgetScene& s, Button*) { s.Click(50, 50); }, 1, 1,
         BUTTON_FIRE_ON_PRESS},
        {"latched still fires on press",
         [](WidgetScene& s, Button* b) {
             b->SetChecked(TRUE);
             s.Move(50, 50);
             s.Down(50, 50);
         },
         2, 1, BUTTON_FIRE_ON_PRESS},
        {"opaque half clicks", [](WidgetScene& s, Button*) { s.Click(60, 50); }, 1, 1, 0, OBJECT_FLAG_PIXEL_HIT},
        {"transparent half is not hit", [](WidgetScene& s, Button*) { s.Click(40, 50); }, 0, 0, 0,
         OBJECT_FLAG_PIXEL_HIT},
        {"released on the transparent half",
         [](WidgetScene& s, Button*) {
             // Both points lie inside the button's rectangle, x = 60 on the opaque half and x = 40
             // on the clear one. With OBJECT_FLAG_PIXEL_HIT a release at 40 counts as outside, so
             // no click is sent.
             s.Move(60, 50);
             s.Down(60, 50);
             s.Move(40, 50, MK_LBUTTON);
             s.Up(40, 50);
             s.Move(150, 120);
         },
         0, 0, 0, OBJECT_FLAG_PIXEL_HIT},
        {"event id 0 is never sent", [](WidgetScene& s, Button*) { s.Click(50, 50); }, 1, 0, 0, 0, 1, 0},
        {"target 0 is never sent", [](WidgetScene& s, Button*) { s.Click(50, 50); }, 1, 0, 0, 0, 0},
        {"Enter clicks the focused button",
         [](WidgetScene& s, Button*) {
             // The click gives the button the focus and counts as the first event; Enter, key code
             // 13, adds the second.
             s.Click(50, 50);
             s.Key(13);
         },
         1, 2, BUTTON_ENTER_KEY},
        {"other keys do not",
         [](WidgetScene& s, Button*) {
             s.Click(50, 50);
             s.Key('A');
             s.Key(' ');
         },
         1, 1, BUTTON_ENTER_KEY},
        {"Enter without the flag",
         [](WidgetScene& s, Button*) {
             s.Click(50, 50);
             s.Key(13);
         },
         1, 1},
    };
    for (const ButtonCase& c : cases) {
        EXPECT_EQ(0, RunEngineUi([&] {
                      SCOPED_TRACE(c.name);
                      WidgetScene s;
                      ProbeObject* owner = s.Owner();
                      auto* button = s.Add(new Button);
                      const ImageRef image = s.Image(40, 20, 4, c.pictureFlags != 0);
                      // A target of 0 is passed on as it is, while the owner still exists, so the
                      // count would show an event that reached it anyway.
                      const ObjectEvent click{c.clickTarget ? owner->GetId() : 0, c.clickId, 7, 9};
                      button->Create(&image, &click, c.buttonFlags, c.pictureFlags);
                      button->MoveTo(50, 50);
                      button->Show();
                      button->Refresh();
                      s.Frames(20);
                      c.run(s, button);
                      // No frames run between the case and these checks, so the picture and the
                      // events must be in place when the last input call returns.
                      EXPECT_EQ(button->GetFrame(), c.frame);
                      EXPECT_EQ(WidgetScene::Count(owner, kClickEvent), c.clicks);
                  }));
    }
}

TEST(ButtonTest, ClickEventArrivesUnchangedAndSynchronously)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  WidgetScene s;
                  ProbeObject* owner = s.Owner();
                  auto* button = s.Add(new Button);
                  const ImageRef image = s.Image(40, 20, 4);
                  // Created without a click event, so the one that arrives below can only come
                  // from SetClickEvent.
                  button->Create(&image, nullptr, 0, 0);
                  const ObjectEvent click{owner->GetId(), kClickEvent, 7, 9};
                  button->SetClickEvent(&click);
                  EXPECT_EQ(button->GetType(), 8u);
                  button->SendClickEvent(); // no test of its own: delivered at once
                  // Checked without running a frame first, which is what shows that the event is
                  // delivered inside the call and not queued.
                  ASSERT_EQ(owner->seen.size(), 1u);
                  EXPECT_EQ(owner->seen[0].eventId, kClickEvent);
                  const ObjectEvent none{owner->GetId(), 0, 0, 0};
                  button->SetClickEvent(&none);
                  button->SendClickEvent(); // SendEvent drops an event id of 0
                  EXPECT_EQ(owner->seen.size(), 1u);
              }));
}

TEST(ButtonTest, HandCursorGoesThroughTheCursorObject)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  WidgetScene s;
                  ProbeObject* cursor = s.Owner();
                  // The button is given no pointer to a cursor object. The probe takes the name
                  // "object_cursor", and the hand cursor events have to find it by that name.
                  cursor->SetName("object_cursor");
                  auto* button = s.Add(new Button);
                  const ImageRef image = s.Image(40, 20, 4);
                  button->Create(&image, nullptr, 0, 0);
                  button->SetHandCursor(1);
                  button->MoveTo(50, 50);
                  button->Show();
                  button->Refresh();
                  s.Move(50, 50);
                  s.Move(150, 120);
                  EXPECT_EQ(WidgetScene::Count(cursor, EVENT_HAND_CURSOR_ON), 1u);
                  EXPECT_EQ(WidgetScene::Count(cursor, EVENT_HAND_CURSOR_OFF), 1u);
                  // Once the hand cursor is turned off, entering the button again sends nothing,
                  // so the count stays at 1.
                  button->SetHandCursor(0);
                  s.Move(50, 50);
                  EXPECT_EQ(WidgetScene::Count(cursor, EVENT_HAND_CURSOR_ON), 1u);
              }));
}

TEST(ButtonTest, SoundSlotsOutsideTheTableAreIgnored)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  WidgetScene s;
                  auto* button = s.Add(new Button);
                  const ImageRef image = s.Image(40, 20, 4);
                  button->Create(&image, nullptr, 0, 0);
                  // 4 is the first index past slots 0 to 3, and the negative values make sure that
                  // the lower bound is tested as well as the upper one.
                  for (int32_t index : {-1, 4, 1000, INT32_MIN})
                      button->SetSound(index, "SndTouchButton"); // must not write past the table
                  button->SetSound(1, "SndTouchButton");
                  button->SetSound(3, "NeverPlayed");
                  button->MoveTo(50, 50);
                  button->Show();
                  button->Refresh();
                  s.Click(50, 50); // no sound module here: playing does nothing
                  // After the ignored calls the button still reacts to a click and ends on its
                  // hover frame.
                  EXPECT_EQ(button->GetFrame(), 1);
              }));
}

} // namespace
