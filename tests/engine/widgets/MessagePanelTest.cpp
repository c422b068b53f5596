// The message panel: buttons, countdown, a single answer even when clicked again during the
// fade-out, dragging, and closing by itself.

#include "engine/objects/MessagePanel.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/TextButton.h"
#include "tests/engine/widgets/WidgetScene.h"

#include <gtest/gtest.h>

namespace {

// Builds a message panel at a fixed place on the screen, drives it with clicks, drags, direct
// events and passing time, and counts the answers its owner receives. Panel does the setup for
// every test, so the click coordinates used below depend on the positions it chooses. Answers are
// posted, so frames have to run before the owner has them. A closed panel fades out and is then
// deleted, which is why tests that outlive it ask Alive by id.
constexpr DWORD kOk = 80001400;
constexpr DWORD kCancel = 80001401;

struct Panel {
    Panel(WidgetScene& s, bool ok, bool cancel, int32_t countdown)
    {
        owner = s.Owner();
        panel = s.Add(new MessagePanel);
        // These two events end with the constructor while the answers come much later, so the
        // tests rely on Create keeping its own copies.
        const ObjectEvent okEvent{owner->GetId(), kOk, 0, 0};
        const ObjectEvent cancelEvent{owner->GetId(), kCancel, 0, 0};
        canvas = panel->Create(160, 100, ok ? &okEvent : nullptr, cancel ? &cancelEvent : nullptr, countdown);
        panel->MoveTo(100, 75); // canvas 20..180 x 25..125
        // Create makes a button only when it was given that button's event, hence the null checks.
        // The buttons are placed after the panel, in screen coordinates.
        if (TextButton* button = panel->GetOkButton())
            button->MoveTo(60, 105); // 20..100 x 90..120
        if (TextButton* button = panel->GetCancelButton())
            button->MoveTo(140, 105); // 100..180 (its canvas starts at 101 on screen)
        panel->Show();
        panel->Refresh();
        // Taken while the panel surely exists; later the pointer may be stale, but the id can
        // still be looked up.
        id = panel->GetId();
        s.Frames(30);
    }
    // Once this is false, the panel, canvas and button pointers must not be used any more.
    bool Alive(WidgetScene& s) const { return s.h.Objects()->FindObject(id) != nullptr; }

    ProbeObject* owner;
    MessagePanel* panel;
    CanvasObject* canvas;
    DWORD id;
};

TEST(MessagePanelTest, PartsMadeByCreate)
{
    // The count canvas appears only for a countdown above 0, with or without buttons, and the
    // count is capped: 150 becomes 99, while 0 and -1 give no countdown.
    struct Case {
        bool ok, cancel;
        int32_t countdown;
        bool countCanvas;
        int32_t count;
    } cases[] = {
        {true, true, 0, false, 0},
        {true, false, 5, true, 5},
        {false, false, 150, true, 99},
        {false, true, -1, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(0, RunEngineUi([&] {
                      WidgetScene s;
                      Panel p(s, c.ok, c.cancel, c.countdown);
                      ASSERT_NE(p.canvas, nullptr);
                      EXPECT_EQ(p.panel->GetCanvas(), p.canvas);
                      EXPECT_EQ(p.panel->GetOkButton() != nullptr, c.ok);
                      EXPECT_EQ(p.panel->GetCancelButton() != nullptr, c.cancel);
                      EXPECT_EQ(p.panel->GetCountCanvas() != nullptr, c.countCanvas);
                      EXPECT_EQ(p.panel->GetCount(), c.count);
                      EXPECT_EQ(p.panel->GetExtra(), nullptr);
                  }));
    }
}

TEST(MessagePanelTest, OkAnswersOnceEvenWhenClickedAgainDuringTheFade)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  WidgetScene s;
                  // The countdown of 2 would run out during the long wait below, so a timer still
                  // alive after the OK would show up as an extra Cancel.
                  Panel p(s, true, true, 2);
                  s.Click(60, 105);
                  EXPECT_TRUE(p.panel->IsClosing());
                  // This second OK and the Cancel after it both hit a panel that has already given
                  // its answer.
                  s.Click(61, 106); // still on screen, fading
                  s.Click(140, 105);
                  EXPECT_EQ(WidgetScene::Count(p.owner, kOk), 1u);
                  s.Frames(4000); // well past the countdown
                  EXPECT_EQ(WidgetScene::Count(p.owner, kOk), 1u);
                  EXPECT_EQ(WidgetScene::Count(p.owner, kCancel), 0u);
                  EXPECT_FALSE(p.Alive(s)); // faded out and deleted, once
              }));
}

TEST(MessagePanelTest, AnswersArePostedNotSent)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  WidgetScene s;
                  Panel p(s, true, true, 0);
                  // Calling OnEvent directly skips the button and its click, so the check on the
                  // next line sees the state right after the call.
                  p.panel->OnEvent(ObjectEvent{p.id, EVENT_PANEL_CANCEL, 0, 0});
                  EXPECT_EQ(WidgetScene::Count(p.owner, kCancel), 0u); // not during the call
                  s.Frames(20);
                  EXPECT_EQ(WidgetScene::Count(p.owner, kCancel), 1u);
                  // After 20 the panel is still fading and can take calls, but Cancel was its one
                  // answer, so neither this OK nor Close adds another.
                  p.panel->OnEvent(ObjectEvent{p.id, EVENT_PANEL_OK, 0, 0});
                  p.panel->Close();
                  s.Frames(20);
                  EXPECT_EQ(WidgetScene::Count(p.owner, kOk), 0u);
              }));
}

TEST(MessagePanelTest, CountdownCountsDownAndAnswersCancel)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  WidgetScene s;
                  Panel p(s, true, true, 3);
                  // Each second the count goes down by one; a second after 0 it answers Cancel.
                  std::vector<int32_t> counts{p.panel->GetCount()};
                  DWORD answeredAt = 0;
                  // Polling in steps of 50 means a change is noticed up to one step late. The
                  // count goes 3, 2, 1, 0 in three seconds and the answer follows one second
                  // later, so it is expected from 4000 on, with 500 to spare.
                  for (DWORD ms = 50; ms <= 6000; ms += 50) {
                      s.Frames(50);
                      // Alive has to come first: the panel is deleted within this loop, and
                      // GetCount must not be called on it then.
                      if (p.Alive(s) && p.panel->GetCount() != counts.back())
                          counts.push_back(p.panel->GetCount());
                      // Zero stands for "not answered yet", so only the first sighting is kept.
                      if (!answeredAt && WidgetScene::Count(p.owner, kCancel) == 1)
                          answeredAt = ms;
                  }
                  EXPECT_EQ(counts, (std::vector<int32_t>{3, 2, 1, 0}));
                  EXPECT_GE(answeredAt, 4000u);
                  EXPECT_LE(answeredAt, 4500u);
                  EXPECT_FALSE(p.Alive(s));
                  EXPECT_EQ(WidgetScene::Count(p.owner, kCancel), 1u);
                  EXPECT_EQ(WidgetScene::Count(p.owner, kOk), 0u);
              }));
}

TEST(MessagePanelTest, WithoutEventsTheCountdownOnlyCloses)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  WidgetScene s;
                  // From 1 the count needs a second to reach 0 and another to run out, which
                  // leaves about a second of the 3000 for the fade.
                  Panel p(s, false, false, 1);
                  s.Frames(3000);
                  EXPECT_FALSE(p.Alive(s));
                  EXPECT_TRUE(p.owner->seen.empty());
              }));
}

TEST(MessagePanelTest, NoCountdownNeverClosesByItself)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  WidgetScene s;
                  Panel p(s, true, false, 0);
                  s.Frames(5000);
                  EXPECT_TRUE(p.Alive(s));
                  EXPECT_FALSE(p.panel->IsClosing());
              }));
}

TEST(MessagePanelTest, DraggingTheBodyMovesThePanelWithItsParts)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  WidgetScene s;
                  Panel p(s, true, false, 5);
                  // Read before the drag, because the parts are checked by how far they moved and
                  // not by a fixed place.
                  const double okX = p.panel->GetOkButton()->GetX();
                  const double countX = p.panel->GetCountCanvas()->GetX();
                  // The press at y 50 lies on the canvas but above the OK button, which starts at
                  // y 90, so it takes hold of the body. Moving by 10 each way takes the centre
                  // from (100, 75) to (110, 85).
                  s.Drag(100, 50, 110, 60, 2);
                  EXPECT_DOUBLE_EQ(p.canvas->GetX(), 110);
                  EXPECT_DOUBLE_EQ(p.canvas->GetY(), 85);
                  EXPECT_DOUBLE_EQ(p.panel->GetOkButton()->GetX(), okX + 10);
                  EXPECT_DOUBLE_EQ(p.panel->GetCountCanvas()->GetX(), countX + 10);
                  EXPECT_TRUE(p.owner->seen.empty());
              }));
}

} // namespace
