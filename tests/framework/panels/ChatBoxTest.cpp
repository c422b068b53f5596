// The chat box: its face index, the face picker behind the face button, and the background
// drawn from the default skin's two pictures.

#include <gtest/gtest.h>

#include "engine/objects/Button.h"
#include "engine/objects/CanvasObject.h"
#include "tests/framework/panels/ChatScene.h"

namespace {

// Checks three parts of the chat box: the parsing of its face index text, the opening and closing
// of the face picker, and the drawing of its background at two widths. The parsing test calls a
// static function and compares plain value copies. The other two build a ChatScene inside
// RunEngineUi, act on the box directly or through posted mouse messages, and read the resulting
// state back from the picker, the button or the canvas pixels.
struct Face {
    std::string name;
    std::string code;
    int frames;
    bool operator==(const Face&) const = default;
};

// Copies the three compared fields into a type with a defaulted ==, so a whole parsed index can be
// checked by one EXPECT_EQ.
std::vector<Face> Faces(const std::vector<FaceRecord>& records)
{
    std::vector<Face> out;
    for (const FaceRecord& r : records)
        out.push_back({r.strName, r.strCode, r.nFrameCount});
    return out;
}

TEST(ChatBoxTest, FaceIndexItemsBecomeNamedCodesWithFrameCounts)
{
    // A closing bar is optional. An empty item, one without "=" and one without a name are
    // dropped, while "a=x" stays with a count of 0 because x is no number.
    const std::vector<Face> two = {{"微笑", "#微笑", 3}, {"大哭", "#大哭", 5}};
    const struct {
        const char* index;
        std::vector<Face> faces;
    } cases[] = {
        {"微笑=3|大哭=5|", two},   {"微笑=3|大哭=5", two}, {"微笑=3||noequals|=7|大哭=5", two}, {"", {}},
        {"a=x", {{"a", "#a", 0}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Faces(CChatBox::ParseFaceIndex(c.index)), c.faces) << c.index;
}

// The system bar's face button, as the system layer makes it.
Button* AddFaceButton(ChatScene& s)
{
    auto* button = new Button;
    s.h.Objects()->AddObject(button, s.h.Root());
    const ImageRef image = button->GetImageRef("btnFace", 0);
    button->Create(&image, nullptr, 0, 0);
    button->SetName("系统栏表情按钮");
    button->MoveTo(20, 460);
    button->Show();
    button->Refresh();
    return button;
}

TEST(ChatBoxTest, FaceButtonOpensAndClosesThePickerAndAClickElsewhereClosesIt)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  ChatScene s;
                  Button* button = AddFaceButton(s);
                  s.box->ToggleFacePicker();
                  CFacePicker* picker = s.box->GetFacePicker();
                  ASSERT_NE(picker, nullptr);
                  EXPECT_EQ(picker->GetCellSize(), 36);
                  // At 36 a cell, 360 by 288 gives ten columns and eight rows: 80 cells, enough
                  // for the 77 faces.
                  EXPECT_EQ(picker->GetWidth(), 360);
                  EXPECT_EQ(picker->GetHeight(), 288);
                  ASSERT_EQ(picker->GetFaces().size(), 77u) << "the default skin's face index";
                  EXPECT_EQ(picker->GetFaces()[0].strCode, "#" + picker->GetFaces()[0].strName);
                  EXPECT_TRUE(picker->IsShown());
                  EXPECT_TRUE(button->IsChecked());
                  s.box->ToggleFacePicker();
                  EXPECT_FALSE(picker->IsShown());
                  EXPECT_FALSE(button->IsChecked());
                  s.box->ToggleFacePicker();
                  EXPECT_TRUE(picker->IsShown());
                  EXPECT_EQ(s.box->GetFacePicker(), picker) << "made once";
                  // A press on the chat text takes the focus from the picker.
                  s.h.Advance(200);
                  // The point lies on the box's left edge, 20 above its bottom, with x in the low
                  // word and y in the high word.
                  const LPARAM at =
                      MAKELPARAM(static_cast<WORD>(s.box->GetX()), static_cast<WORD>(s.box->GetBottom() - 20));
                  s.h.Post(WM_MOUSEMOVE, 0, at);
                  s.h.Post(WM_LBUTTONDOWN, MK_LBUTTON, at);
                  s.h.Post(WM_LBUTTONUP, 0, at);
                  s.h.Advance(200);
                  EXPECT_FALSE(picker->IsShown());
                  EXPECT_FALSE(button->IsChecked());
              }));
}

TEST(ChatBoxTest, WideBoxStretchesOnlyTheMiddleOfTheTopPicture)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  ChatScene s; // 250 wide: the picture's own width
                  auto* wide = new CChatBox;
                  s.h.Objects()->AddObject(wide, s.h.Root());
                  wide->MoveTo(300, 200);
                  wide->SetSize(400, 300);
                  wide->Create();
                  CanvasObject* exact = s.view->GetBackCanvas();
                  CanvasObject* stretched = wide->GetView()->GetBackCanvas();
                  ASSERT_EQ(exact->GetCanvasWidth(), 250);
                  ASSERT_EQ(stretched->GetCanvasWidth(), 400);
                  int differ = 0;
                  // Every seventh row is sampled. Columns 0 to 124 must match at the same x, and
                  // 249 down to 125 must match 399 down to 275, so the wide box's columns 125 to
                  // 274 are left unchecked as the stretched part.
                  for (int y = 0; y < 160; y += 7)
                      for (int k = 0; k < 125; ++k) {
                          differ += exact->GetPixelColor(k, y) != stretched->GetPixelColor(k, y);
                          differ += exact->GetPixelColor(249 - k, y) != stretched->GetPixelColor(399 - k, y);
                      }
                  EXPECT_EQ(differ, 0) << "both halves keep their own pixels";
              }));
}

} // namespace
