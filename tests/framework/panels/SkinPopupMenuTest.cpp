// The framework's popup menu with the default skin: layout, item states, icons, centred
// captions, clicks and hiding when the focus goes elsewhere.

#include "framework/panels/SkinPopupMenu.h"

#include <algorithm>
#include <vector>

#include "engine/objects/CanvasObject.h"
#include "framework/panels/SkinMenuItem.h"
#include "tests/framework/panels/PanelScene.h"

namespace {

// Item i reports FIRST_COMMAND + i, so a test can tell from the event which item was clicked.
constexpr DWORD FIRST_COMMAND = 90000100;

// A menu of nItems items, each 162 x 30 with 12-pixel text on 0xF0F0F0, whose clicks go to a probe
// object that counts them. Odd items are bold, and all but the first share the caption "item".
struct Menu {
    Menu(PanelScene& s, int nItems)
    {
        owner = s.Owner();
        menu = s.Add(new CSkinPopupMenu);
        menu->Create(162, 30, 12, 0xF0F0F0);
        for (int i = 0; i < nItems; ++i) {
            const ObjectEvent click{owner->GetId(), FIRST_COMMAND + static_cast<DWORD>(i), 0, 0};
            menu->AddItem(i == 0 ? "复制玩家名" : "item", &click, 0, 0, i % 2);
        }
    }
    CanvasObject* Canvas(int i) const { return menu->GetItem(i)->GetCanvas(); }
    ProbeObject* owner;
    CSkinPopupMenu* menu;
};

TEST(SkinPopupMenuTest, LayoutStacksTheItemsInsideTheBorder)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  PanelScene s;
                  Menu m(s, 8);
                  // The item width 162 plus a border of 2 on each side; the height adds the same 4
                  // to 8 items of 30.
                  EXPECT_DOUBLE_EQ(m.menu->GetWidth(), 166);
                  EXPECT_DOUBLE_EQ(m.menu->GetHeight(), 4 + 240);
                  for (int i = 0; i < 8; ++i) {
                      EXPECT_DOUBLE_EQ(m.menu->GetItem(i)->GetLeft(), m.menu->GetLeft() + 2) << i;
                      EXPECT_DOUBLE_EQ(m.menu->GetItem(i)->GetTop(), m.menu->GetTop() + 2 + 30 * i) << i;
                  }
                  EXPECT_EQ(m.menu->GetItem(8), nullptr);
                  // Seven items carry this caption and the first of them is returned; an unknown
                  // caption gives null, like an index past the end.
                  EXPECT_EQ(m.menu->FindItem("item"), m.menu->GetItem(1));
                  EXPECT_EQ(m.menu->FindItem("none"), nullptr);
                  EXPECT_TRUE(m.menu->GetItem(1)->IsBold());
                  // The separator goes to the last item; an empty menu has none to mark.
                  EXPECT_EQ(m.menu->AddSeparator(), 1);
                  EXPECT_TRUE(m.menu->GetItem(7)->HasSeparator());
                  // The separator takes the last two rows of the 30-pixel item, a grey line at 28
                  // and a white one at 29.
                  EXPECT_EQ(m.Canvas(7)->GetPixelColor(10, 28), 0xA0A0A0u);
                  EXPECT_EQ(m.Canvas(7)->GetPixelColor(10, 29), 0xFFFFFFu);
                  auto* empty = s.Add(new CSkinPopupMenu);
                  empty->Create(100, 20, 12, 0xF0F0F0);
                  EXPECT_EQ(empty->AddSeparator(), 0);
                  // Show alone does not settle it: the Layout that follows finds no items and
                  // hides the menu again.
                  empty->Show();
                  empty->Layout();
                  EXPECT_FALSE(empty->IsShown()) << "a menu without items hides";

                  m.menu->CentreItemTexts();
                  // The first caption has five characters of two bytes each, and every byte counts
                  // as half the text size: 10 x 6 = 60, which leaves 102 pixels to share between
                  // the two sides.
                  EXPECT_EQ(m.menu->GetItem(0)->GetTextIndent(), 51); // (162 - 12 x 10 / 2) / 2
              }));
}

// The size follows the picture's height, not its width: 22 x 16 gives 16. A height of 30 is cut to
// 24.
TEST(SkinPopupMenuTest, IconsAreAtMost24Pixels)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  PanelScene s;
                  Menu m(s, 1);
                  CSkinMenuItem* item = m.menu->GetItem(0);
                  ImageRef icon = s.Frame("bit_LookOn"); // 22 x 16
                  item->SetIcon(icon);
                  EXPECT_EQ(item->GetIconSize(), 16);
                  // Changes only this local description of the picture, to get a height above the
                  // limit without another frame in the skin.
                  icon.height = 30;
                  item->SetIcon(icon);
                  EXPECT_EQ(item->GetIconSize(), 24);
              }));
}

// A caption longer than its item is cut with dots before the item's right margin, on its one
// line: nothing of it stands past the margin.
TEST(SkinPopupMenuTest, LongCaptionsAreCutToTheItem)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  PanelScene s;
                  Menu m(s, 1);
                  CSkinMenuItem* item = m.menu->GetItem(0);
                  // Fifteen full-width characters need about 15 x 12 = 180 pixels, more than the
                  // item's 162.
                  item->SetText("级别：大师大师大师大师大师大师");
                  item->Draw(TEXT_BUTTON_NORMAL);
                  CanvasObject* canvas = m.Canvas(0);
                  // Collects the rightmost column that differs from the back colour. It stays -1
                  // when nothing is drawn, so the first check below fails then instead of the
                  // second passing by accident.
                  int right = -1;
                  for (int y = 0; y < canvas->GetCanvasHeight(); ++y)
                      for (int x = 0; x < canvas->GetCanvasWidth(); ++x)
                          if (canvas->GetPixelColor(x, y) != 0xF0F0F0u)
                              right = std::max(right, x);
                  EXPECT_GT(right, 40) << "the caption is drawn";
                  // The limit is 154, so the last drawn column may be 153 at most.
                  EXPECT_LT(right, 162 - 4 - 4) << "and ends with its dots before the margin";
              }));
}

TEST(SkinPopupMenuTest, StatesClicksAndDisabledItems)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  PanelScene s;
                  Menu m(s, 3);
                  m.menu->MoveTo(90, 60);
                  m.menu->Show();
                  m.menu->Refresh();
                  s.Frames(20);
                  CanvasObject* second = m.Canvas(1);
                  // GetX and GetY give the canvas's centre, so the pointer is at column 81 + 60 =
                  // 141 of the 162.
                  const LONG x = static_cast<LONG>(second->GetX()) + 60; // right of the caption
                  const LONG y = static_cast<LONG>(second->GetY());
                  EXPECT_EQ(second->GetPixelColor(150, 5), 0xF0F0F0u) << "normal back colour";
                  s.Move(x, y);
                  EXPECT_EQ(second->GetPixelColor(150, 5), 0xCBDADCu) << "hover back colour";
                  s.Down(x, y);
                  // Inverting 0xCBDADC gives 0x342523. This holds for the default colours only;
                  // the end of the test sets its own.
                  EXPECT_EQ(second->GetPixelColor(150, 5), 0xCBDADCu ^ 0xFFFFFFu)
                      << "pressed inverts the hover picture";
                  s.Up(x, y);
                  // The command reaches the owner once for a full press and release, and the menu
                  // stays open until the owner hides it.
                  EXPECT_EQ(WidgetScene::Count(m.owner, FIRST_COMMAND + 1), 1u);
                  EXPECT_TRUE(m.menu->IsShown()) << "the owner hides the menu";

                  // The item is found by its owner and command, not by its index; this is the
                  // third one.
                  m.menu->EnableItem(m.owner->GetId(), FIRST_COMMAND + 2, FALSE);
                  CanvasObject* third = m.Canvas(2);
                  EXPECT_DOUBLE_EQ(third->GetAlpha(), 0.3);
                  // The x of the second item serves here too, because stacked items share their
                  // left edge.
                  s.Click(x, static_cast<LONG>(third->GetY()));
                  EXPECT_EQ(WidgetScene::Count(m.owner, FIRST_COMMAND + 2), 0u) << "a disabled item does not react";

                  // Other back colours: the pressed one is painted, not inverted.
                  m.menu->SetItemBackColours(0x102030, 0x405060, 0x708090);
                  EXPECT_EQ(m.Canvas(0)->GetPixelColor(150, 5), 0x102030u);
                  const LONG y0 = static_cast<LONG>(m.Canvas(0)->GetY());
                  s.Move(x, y0);
                  s.Down(x, y0);
                  EXPECT_EQ(m.Canvas(0)->GetPixelColor(150, 5), 0x708090u);
                  s.Up(x, y0);
              }));
}

// The menu is given the focus first, since it is the loss of the focus that hides it. A press on
// one of its own items counts as within the menu.
TEST(SkinPopupMenuTest, HidesWhenTheFocusGoesElsewhere)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  PanelScene s;
                  Menu m(s, 2);
                  m.menu->MoveTo(100, 80);
                  m.menu->Show();
                  m.menu->Refresh();
                  m.menu->SetFocusObject(m.menu->GetId());
                  s.Frames(30);
                  EXPECT_TRUE(m.menu->IsShown());
                  s.Click(static_cast<LONG>(m.Canvas(0)->GetX()) + 60, static_cast<LONG>(m.Canvas(0)->GetY()));
                  EXPECT_TRUE(m.menu->IsShown()) << "a click within the menu keeps it";
                  // An x of 10 lies left of the menu; the frames after it give the focus change
                  // time to take effect before the check.
                  s.Click(10, 140); // a press outside moves the focus away
                  s.Frames(30);
                  EXPECT_FALSE(m.menu->IsShown());
              }));
}

} // namespace
