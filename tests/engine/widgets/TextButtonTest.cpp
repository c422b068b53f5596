// Text buttons, menu items and popup menus: states, clicks, layout, lookups and hiding when
// the keyboard focus leaves the menu.

#include "engine/objects/TextButton.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/MenuItem.h"
#include "engine/objects/PopupMenu.h"
#include "tests/engine/widgets/WidgetScene.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr DWORD kClickEvent = 80001200;
// The three colour bytes differ, so a mix-up of red and blue in drawing or reading the pixel would
// fail the comparison.
constexpr COLORREF kBorder = 0x203040;

// The colour of the canvas's top-left pixel (its frame), as a COLORREF.
COLORREF FrameColor(TextButton* button) { return button->GetCanvas()->GetPixelColor(0, 0); }

// Records the states the button is drawn in.
class RecordingTextButton : public TextButton {
public:
    // The state is stored before the base class handles it, so the list holds exactly what was
    // requested, even a value such as 7 that the base does not paint as a state of its own.
    void Draw(DWORD state) override
    {
        states.push_back(state);
        TextButton::Draw(state);
    }
    std::vector<DWORD> states;
};

// One row of the state test: run acts on a button that is already shown, and the other fields are
// what must hold afterwards. The frame is not compared when lastState is 3.
struct TextCase {
    const char* name;
    std::function<void(WidgetScene&, RecordingTextButton*)> run;
    DWORD lastState;
    size_t clicks;
    COLORREF frame;
    // The default lets rows leave the id out; only the row for event id 0 sets it.
    DWORD clickId = kClickEvent;
};

TEST(TextButtonTest, StatesAndClicks)
{
    // The complement also sets the top byte, which a pixel colour read from the canvas does not
    // carry, so it is masked off: 0x203040 becomes 0xDFCFBF.
    const COLORREF inverse = ~kBorder & 0xFFFFFF;
    const TextCase cases[] = {
        {"normal", [](WidgetScene&, RecordingTextButton*) {}, 0, 0, kBorder},
        {"hover", [](WidgetScene& s, RecordingTextButton*) { s.Move(50, 50); }, 1, 0, inverse},
        {"pressed",
         [](WidgetScene& s, RecordingTextButton*) {
             s.Move(50, 50);
             s.Down(50, 50);
         },
         2, 0, inverse},
        {"click", [](WidgetScene& s, RecordingTextButton*) { s.Click(50, 50); }, 1, 1, inverse},
        {"event id 0 is not sent", [](WidgetScene& s, RecordingTextButton*) { s.Click(50, 50); }, 1, 0, inverse, 0},
        {"disabled",
         [](WidgetScene& s, RecordingTextButton* b) {
             b->Enable(FALSE);
             s.Click(50, 50);
         },
         3, 0, 0},
        {"enabled under the mouse",
         [](WidgetScene& s, RecordingTextButton* b) {
             // The pointer does not move between the two Enable calls, so the button must find out
             // by itself that it is still hovered and return to state 1, not 0.
             s.Move(50, 50);
             b->Enable(FALSE);
             b->Enable(TRUE);
         },
         1, 0, inverse},
        {"SetText repaints normal while hovered",
         [](WidgetScene& s, RecordingTextButton* b) {
             // The pointer stays over the button, but the new text is painted in state 0 and the
             // frame goes back to its plain colour.
             s.Move(50, 50);
             b->SetText("Other");
         },
         0, 0, kBorder},
        {"SetTextColor repaints normal",
         [](WidgetScene& s, RecordingTextButton* b) {
             s.Move(50, 50);
             b->SetTextColor(0xFF);
         },
         0, 0, kBorder},
        {"a state above 3 only refreshes",
         [](WidgetScene& s, RecordingTextButton* b) {
             s.Move(50, 50);
             // The 7 is recorded, while the canvas keeps the hover picture drawn before it; hence
             // the inverse frame in this row.
             b->Draw(7);
         },
         7, 0, inverse},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(0, RunEngineUi([&] {
                      SCOPED_TRACE(c.name);
                      WidgetScene s;
                      ProbeObject* owner = s.Owner();
                      auto* button = s.Add(new RecordingTextButton);
                      const ObjectEvent click{owner->GetId(), c.clickId, 0, 0};
                      ASSERT_NE(button->Create("OK", 60, 20, 12, 0xFF00FF, kBorder, &click), nullptr);
                      // The position is the button's centre, so 60 x 20 covers x 20..80 and y
                      // 40..60, and the pointer at (50, 50) in the cases above lands inside.
                      button->MoveTo(50, 50);
                      button->Show();
                      button->Refresh();
                      s.Frames(20);
                      c.run(s, button);
                      // back() needs at least one entry. The "normal" row does nothing itself, so
                      // it relies on the setup above having drawn the button.
                      EXPECT_EQ(button->states.back(), c.lastState);
                      EXPECT_EQ(WidgetScene::Count(owner, kClickEvent), c.clicks);
                      if (c.lastState != 3) { // the disabled tint darkens the frame
                          EXPECT_EQ(FrameColor(button), c.frame);
                      }
                  }));
    }
}

TEST(PopupMenuTest, LayoutLookupAndEnabling)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  WidgetScene s;
                  ProbeObject* owner = s.Owner();
                  auto* menu = s.Add(new PopupMenu);
                  menu->Create(200, 20, 12, 0xFF00FF);
                  menu->MoveTo(110, 60);
                  menu->Layout(); // no items: hidden
                  EXPECT_FALSE(menu->IsShown());
                  const ObjectEvent a{owner->GetId(), kClickEvent, 1, 0};
                  const ObjectEvent b{owner->GetId(), kClickEvent + 1, 2, 0};
                  // Layout() is not called again after the items are added, so AddItem must itself
                  // keep the background's size and the item positions up to date.
                  MenuItem* first = menu->AddItem("Copy", &a, 0, 0);
                  MenuItem* second = menu->AddItem("Paste", &b, 0, 0);
                  MenuItem* third = menu->AddItem("Copy", &a, 0, 0);
                  ASSERT_TRUE(first && second && third);
                  GameObject* background = menu->GetTarget();
                  // A margin of 2 surrounds the items on each side: 2 + 200 + 2 = 204 wide, and 2
                  // + 3 * 20 + 2 = 64 high.
                  EXPECT_DOUBLE_EQ(background->GetWidth(), 204);
                  EXPECT_DOUBLE_EQ(background->GetHeight(), 64);
                  const double left = background->GetLeft();
                  const double top = background->GetTop();
                  for (MenuItem* item : {first, second, third})
                      EXPECT_DOUBLE_EQ(item->GetX(), left + 102);
                  // Items are placed by their centres: the margin of 2 plus half of the 20-high
                  // row gives 12, and each further row adds 20, giving 32 and 52.
                  EXPECT_DOUBLE_EQ(first->GetY(), top + 10 + 2);
                  EXPECT_DOUBLE_EQ(second->GetY(), top + 30 + 2);
                  EXPECT_DOUBLE_EQ(third->GetY(), top + 50 + 2);
                  EXPECT_EQ(menu->GetItem(0), first);
                  EXPECT_EQ(menu->GetItem(2), third);
                  // An index past the end or below zero must give null and not reach into the
                  // list.
                  EXPECT_EQ(menu->GetItem(3), nullptr);
                  EXPECT_EQ(menu->GetItem(-1), nullptr);
                  EXPECT_EQ(menu->FindItem("Copy"), first); // the earlier of two equal captions
                  EXPECT_EQ(menu->FindItem("Paste"), second);
                  EXPECT_EQ(menu->FindItem("Cut"), nullptr);

                  // Items whose own click binding names the target and message.
                  first->BindEvent(EVENT_LCLICK, owner->GetId(), 555, 0, 0);
                  // The third item shares its caption and creation event with the first but lacks
                  // the 555 binding, so it must stay enabled: the match is on target and message,
                  // not on the caption.
                  menu->EnableItemsByBinding(owner->GetId(), 555, FALSE);
                  EXPECT_FALSE(first->IsInputEnabled());
                  EXPECT_TRUE(second->IsInputEnabled());
                  EXPECT_TRUE(third->IsInputEnabled());
              }));
}

TEST(PopupMenuTest, ItemClicksAtOnceAfterTheMoveAndHidingOnFocusLoss)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  WidgetScene s;
                  ProbeObject* owner = s.Owner();
                  auto* menu = s.Add(new PopupMenu);
                  menu->Create(100, 20, 12, 0xFF00FF);
                  const ObjectEvent a{owner->GetId(), kClickEvent, 1, 0};
                  const ObjectEvent b{owner->GetId(), kClickEvent + 1, 2, 0};
                  MenuItem* one = menu->AddItem("One", &a, 0, 0);
                  MenuItem* two = menu->AddItem("Two", &b, 0, 0);
                  menu->MoveTo(60, 40); // background 0..104 wide around 60: x 8..112, y 18..62
                  menu->Show();
                  menu->Refresh();
                  // The menu hides when the focus leaves it, so it has to hold the focus first for
                  // the press outside at the end to take it away.
                  menu->SetFocusObject(menu->GetId());
                  s.Frames(20);
                  EXPECT_TRUE(two->IsShown());
                  // The item's centre is used, so the click lands on the second row at y = 18 + 2
                  // + 20 + 10 = 50. Both event counts are checked, which would expose a click
                  // delivered to the other row.
                  s.Click(static_cast<LONG>(two->GetX()), static_cast<LONG>(two->GetY()));
                  EXPECT_EQ(WidgetScene::Count(owner, kClickEvent + 1), 1u);
                  EXPECT_EQ(WidgetScene::Count(owner, kClickEvent), 0u);
                  EXPECT_TRUE(menu->IsShown()); // the focus stays within the menu
                  // From the other item, the move and the press and release in one batch of
                  // window messages, as a quick pointer gives them: the item under the press.
                  s.Move(static_cast<LONG>(one->GetX()), static_cast<LONG>(one->GetY()));
                  const LPARAM at = MAKELPARAM(static_cast<WORD>(two->GetX()), static_cast<WORD>(two->GetY()));
                  // No frame runs between the three posts, so the press arrives while the last
                  // settled hover is still on "One". The item must be chosen from the press
                  // position; the counts include the earlier click, so 2 and 0 mean that "Two" got
                  // this one as well.
                  s.h.Post(WM_MOUSEMOVE, 0, at);
                  s.h.Post(WM_LBUTTONDOWN, MK_LBUTTON, at);
                  s.h.Post(WM_LBUTTONUP, 0, at);
                  s.Frames(WidgetScene::kSettleMs);
                  EXPECT_EQ(WidgetScene::Count(owner, kClickEvent + 1), 2u);
                  EXPECT_EQ(WidgetScene::Count(owner, kClickEvent), 0u);
                  // The background covers x 8..112 and y 18..62, so this point is clear of the
                  // menu. The items must go with it, as the check on the second one shows.
                  s.Click(180, 130); // a press outside moves it away
                  s.Frames(20);
                  EXPECT_FALSE(menu->IsShown());
                  EXPECT_FALSE(two->IsShown());
              }));
}

} // namespace

namespace {

// The states are drawn by direct calls on one item, and the order matters: pressed works on the
// pixels hover left behind, and normal has to undo the opacity set by disabled.
TEST(MenuItemTest, LinesArePaintedPerState)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  WidgetScene s;
                  auto* item = s.Add(new MenuItem);
                  item->Create("Item", 80, 20, 12, 0xFFFFFF, 0, nullptr);
                  CanvasObject* canvas = item->GetCanvas();
                  TextStyle style{};

                  item->Draw(TEXT_BUTTON_HOVER);
                  canvas->GetStyle(&style);
                  EXPECT_EQ(style.nWeight, 700);
                  EXPECT_DOUBLE_EQ(canvas->GetAlpha(), 1.0);
                  // Kept so that the pressed check can compare with the real hover pixel, whatever
                  // colour the frame has.
                  const COLORREF framed = canvas->GetPixelColor(0, 0);

                  item->Draw(TEXT_BUTTON_PRESSED); // inverts what is there, nothing redrawn
                  EXPECT_EQ(canvas->GetPixelColor(0, 0), ~framed & 0xFFFFFF);
                  canvas->GetStyle(&style);
                  EXPECT_EQ(style.nWeight, 700);

                  // Unlike pressed, this is a full repaint: the weight drops from bold 700 to 400
                  // and the inverted pixels are gone.
                  item->Draw(TEXT_BUTTON_DISABLED);
                  canvas->GetStyle(&style);
                  EXPECT_EQ(style.nWeight, 400);
                  EXPECT_DOUBLE_EQ(canvas->GetAlpha(), 0.3);
                  EXPECT_EQ(canvas->GetPixelColor(0, 0), 0xFFFFFFu); // cleared to the item's white, no frame

                  // The opacity must be set back explicitly, or an item enabled again would stay
                  // at 0.3.
                  item->Draw(TEXT_BUTTON_NORMAL);
                  EXPECT_DOUBLE_EQ(canvas->GetAlpha(), 1.0);
                  EXPECT_EQ(canvas->GetPixelColor(0, 0), 0xFFFFFFu);
              }));
}

} // namespace
