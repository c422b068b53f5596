// The check box: presses flip it, each change posts one event that arrives after the call.

#include "engine/objects/CheckBox.h"
#include "engine/objects/PictureObject.h"
#include "tests/engine/widgets/WidgetScene.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr DWORD kChecked = 80001100;
constexpr DWORD kUnchecked = 80001101;

struct CheckCase {
    const char* name;
    DWORD initial;
    std::function<void(WidgetScene&, CheckBox*)> run;
    // Kept apart from the frame because the two can differ: state 2 shows frame 1, just like state
    // 1.
    DWORD state;
    int32_t frame;
    std::vector<DWORD> events; // in order
    // Gives the check event an id of 0, so checking the box changes its state and picture without
    // telling the owner.
    bool emptyCheckEvent = false;
};

TEST(CheckBoxTest, PressesAndCalls)
{
    const CheckCase cases[] = {
        {"created unchecked", 0, [](WidgetScene&, CheckBox*) {}, 0, 0, {}},
        {"created checked posts nothing", 1, [](WidgetScene&, CheckBox*) {}, 1, 1, {}},
        {"a press checks", 0, [](WidgetScene& s, CheckBox*) { s.Click(50, 50); }, 1, 1, {kChecked}},
        {"a press unchecks", 1, [](WidgetScene& s, CheckBox*) { s.Click(50, 50); }, 0, 0, {kUnchecked}},
        {"two presses in order",
         0,
         [](WidgetScene& s, CheckBox*) {
             s.Click(50, 50);
             s.Click(50, 50);
         },
         0,
         0,
         {kChecked, kUnchecked}},
        {"a press outside", 0, [](WidgetScene& s, CheckBox*) { s.Click(150, 120); }, 0, 0, {}},
        {"SetChecked(1) on a checked box posts again",
         1,
         [](WidgetScene& s, CheckBox* b) {
             // SetChecked does not compare with the current state, so a caller that sets the same
             // value again causes another event.
             b->SetChecked(1);
             // The event is posted and not sent directly, so frames must run before the owner can
             // have seen it.
             s.Frames(20);
         },
         1,
         1,
         {kChecked}},
        {"SetChecked(0)",
         1,
         [](WidgetScene& s, CheckBox* b) {
             b->SetChecked(0);
             s.Frames(20);
         },
         0,
         0,
         {kUnchecked}},
        {"state 2 ignores presses",
         0,
         [](WidgetScene& s, CheckBox* b) {
             // State 2 posts the check event as state 1 does, but it locks the box against the
             // mouse: the click changes nothing and adds no event.
             b->SetChecked(2);
             s.Frames(20);
             s.Click(50, 50);
         },
         2,
         1,
         {kChecked}},
        {"back to 0 toggles again",
         0,
         [](WidgetScene& s, CheckBox* b) {
             // Both calls come before any frame runs, so two events wait at once and must arrive
             // in the order they were posted. The click then checks the box again and adds the
             // third.
             b->SetChecked(2);
             b->SetChecked(0);
             s.Click(50, 50);
         },
         1,
         1,
         {kChecked, kUnchecked, kChecked}},
        {"an empty event changes the state only",
         0,
         [](WidgetScene& s, CheckBox*) { s.Click(50, 50); },
         1,
         1,
         {},
         true},
    };
    for (const CheckCase& c : cases) {
        EXPECT_EQ(0, RunEngineUi([&] {
                      SCOPED_TRACE(c.name);
                      WidgetScene s;
                      ProbeObject* owner = s.Owner();
                      auto* box = s.Add(new CheckBox);
                      const ImageRef image = s.Image(20, 20, 2);
                      // Create returns the state the box starts with.
                      EXPECT_EQ(box->Create(&image, c.initial), c.initial);
                      const ObjectEvent check{owner->GetId(), c.emptyCheckEvent ? 0u : kChecked, 0, 0};
                      const ObjectEvent uncheck{owner->GetId(), kUnchecked, 0, 0};
                      box->SetCheckEvent(&check);
                      box->SetUncheckEvent(&uncheck);
                      box->MoveTo(50, 50);
                      box->Show();
                      box->Refresh();
                      s.Frames(20);
                      c.run(s, box);
                      EXPECT_EQ(box->IsChecked(), c.state);
                      EXPECT_EQ(box->GetPicture()->GetFrame(), c.frame);
                      // The whole list is compared, so a missing, an extra or a swapped event
                      // fails the case even where the final state is right.
                      std::vector<DWORD> seen;
                      for (const ProbeObject::Seen& e : owner->seen)
                          seen.push_back(e.eventId);
                      EXPECT_EQ(seen, c.events);
                  }));
    }
}

TEST(CheckBoxTest, TheOwnerSeesTheEventAfterTheCall)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  WidgetScene s;
                  ProbeObject* owner = s.Owner();
                  auto* box = s.Add(new CheckBox);
                  const ImageRef image = s.Image(20, 20, 2);
                  box->Create(&image, 0);
                  const ObjectEvent check{owner->GetId(), kChecked, 3, 4};
                  box->SetCheckEvent(&check);
                  EXPECT_EQ(box->GetType(), 6u);
                  // Toggle returns before the owner hears of the change: the list is still empty
                  // here and the event comes with the frames that follow. Code that calls Toggle
                  // can therefore finish its own work first, but must not expect the owner to have
                  // reacted yet.
                  box->Toggle();
                  EXPECT_TRUE(owner->seen.empty());
                  s.Frames(20);
                  ASSERT_EQ(owner->seen.size(), 1u);
                  EXPECT_EQ(owner->seen[0].eventId, kChecked);
              }));
}

} // namespace
