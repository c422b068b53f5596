// The amount combo with the default skin: the drop list of the six newest entries, picking
// an entry, the button that fires on press, and the stretched background.

#include "framework/panels/DropCombo.h"
#include "framework/panels/DropList.h"

#include <string>
#include <vector>

#include "engine/objects/Button.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/MenuItem.h"
#include "framework/panels/EditBox.h"
#include "tests/framework/panels/PanelScene.h"

namespace {

// Drives the amount combo with mouse input in a PanelScene and reads back its list, its text and
// the pixels of its background. Each test builds its own scene inside RunEngineUi. MakeCombo sets
// the width before Refresh and runs the scene's frames before handing the combo over, so callers
// get it laid out. PressButton leaves the mouse button down; a test that presses again must first
// send the matching Up.
CDropCombo* MakeCombo(PanelScene& s, int nWidth)
{
    auto* combo = s.Add(new CDropCombo);
    combo->SetWidth(nWidth);
    combo->MoveTo(90, 30);
    combo->Show();
    combo->Refresh();
    s.Frames(20);
    return combo;
}

// Walks the items until GetItem returns null, so the order is the list's own. The combo has no
// list before its first entry, so call this only after AddItem.
std::vector<std::string> Captions(CDropList* list)
{
    std::vector<std::string> captions;
    for (int i = 0; MenuItem* item = list->GetItem(i); ++i)
        captions.push_back(item->Caption());
    return captions;
}

// Stops after the press, so a caller can check what happens before the release.
void PressButton(PanelScene& s, CDropCombo* combo)
{
    Button* button = combo->GetDropButton();
    const LONG x = static_cast<LONG>(button->GetX());
    const LONG y = static_cast<LONG>(button->GetY());
    s.Move(x, y);
    s.Down(x, y);
}

TEST(DropComboTest, TheListKeepsTheSixNewestOldestFirst)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  PanelScene s;
                  CDropCombo* combo = MakeCombo(s, 100);
                  PressButton(s, combo);
                  EXPECT_EQ(combo->GetDropList(), nullptr) << "no entries: the button does nothing";
                  for (const char* amount : {"100", "200", "500", "500", "1000", "2000", "5000"})
                      combo->AddItem(amount);
                  // Seven amounts went in: the seventh pushes out 100, the oldest. Both 500s
                  // remain, as equal amounts are not merged.
                  EXPECT_EQ(Captions(combo->GetDropList()),
                            (std::vector<std::string>{"200", "500", "500", "1000", "2000", "5000"}));
                  EXPECT_EQ(combo->GetEntries().size(), 6u);
                  combo->GetDropList()->RemoveItem("none"); // nothing found: only laid out again
                  // Removing an unknown caption must not cost an entry.
                  EXPECT_EQ(Captions(combo->GetDropList()).size(), 6u);
              }));
}

TEST(DropComboTest, TheButtonOpensOnPressAndAPickReplacesTheText)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  PanelScene s;
                  CDropCombo* combo = MakeCombo(s, 100);
                  combo->AddItem("300");
                  combo->AddItem("4000");
                  // Fetched after the entries are added, because the pointer is null while the
                  // combo is empty.
                  CDropList* list = combo->GetDropList();
                  // Differs from both entries, so the later 4000 can only come from the pick.
                  combo->SetText("12");
                  PressButton(s, combo);
                  EXPECT_TRUE(list->IsShown()) << "open while the button is still down";
                  // The list hangs below the button with their right edges in line.
                  EXPECT_DOUBLE_EQ(list->GetRight(), combo->GetDropButton()->GetRight());
                  EXPECT_DOUBLE_EQ(list->GetTop(), combo->GetDropButton()->GetBottom());
                  Button* button = combo->GetDropButton();
                  s.Up(static_cast<LONG>(button->GetX()), static_cast<LONG>(button->GetY()));
                  // Oldest comes first, so index 1 is 4000, the second amount added.
                  MenuItem* item = list->GetItem(1);
                  s.Click(static_cast<LONG>(item->GetX()), static_cast<LONG>(item->GetY()));
                  EXPECT_EQ(combo->GetText(), "4000");
                  EXPECT_FALSE(list->IsShown());
                  // A second press closes an open list.
                  PressButton(s, combo);
                  // Ends the press, so the next PressButton counts as a new one; the list must
                  // stay open through the release.
                  s.Up(static_cast<LONG>(button->GetX()), static_cast<LONG>(button->GetY()));
                  EXPECT_TRUE(list->IsShown());
                  PressButton(s, combo);
                  EXPECT_FALSE(list->IsShown());
              }));
}

TEST(DropComboTest, TheBackgroundStretchesOrJoinsItsEnds)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  PanelScene s;
                  // Never given a width, so its face keeps the unstretched picture and serves as
                  // the reference for the pixel comparisons below.
                  auto* plain = s.Add(new CDropCombo); // the image at its own width, 60
                  CanvasObject* image = plain->GetFace();
                  // The column offsets below hold only for a picture 60 wide, so the test stops
                  // here otherwise.
                  ASSERT_EQ(image->GetCanvasWidth(), 60);
                  CDropCombo* wide = MakeCombo(s, 100);
                  CanvasObject* face = wide->GetFace();
                  EXPECT_EQ(face->GetCanvasWidth(), 100);
                  for (int x : {0, 29}) // the left half at its own size
                      EXPECT_EQ(face->GetPixelColor(x, 1), image->GetPixelColor(x, 1)) << x;
                  // The shift is 100 - 60 = 40: columns 70 and 99 of the wide face match columns
                  // 30 and 59 of the picture. The gap from 30 to 69 is filled by stretching,
                  // sampled at 50.
                  for (int x : {70, 99}) // the right half ends at the right edge
                      EXPECT_EQ(face->GetPixelColor(x, 1), image->GetPixelColor(x - 40, 1)) << x;
                  EXPECT_EQ(face->GetPixelColor(50, 1), image->GetPixelColor(30, 1)) << "the stretched middle column";
                  CDropCombo* narrow = MakeCombo(s, 40);
                  CanvasObject* joined = narrow->GetFace();
                  EXPECT_EQ(joined->GetCanvasWidth(), 40);
                  EXPECT_EQ(joined->GetPixelColor(0, 1), image->GetPixelColor(0, 1));
                  // At width 40 each end gets 20 columns, and the right one is shifted by 60 - 40
                  // = 20: column 39 shows picture column 59, and column 20 shows column 40.
                  EXPECT_EQ(joined->GetPixelColor(39, 1), image->GetPixelColor(59, 1));
                  EXPECT_EQ(joined->GetPixelColor(20, 1), image->GetPixelColor(40, 1))
                      << "the right end starts mid-way";
                  // The edit box gets what the button's picture leaves of the combo's width, even
                  // when the combo is narrower than its background picture.
                  EXPECT_DOUBLE_EQ(narrow->GetEditBox()->GetWidth(), 40 - s.Frame("btnQuickChat").width);
              }));
}

} // namespace
