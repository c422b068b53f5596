// The face picker's pages, hover preview and picks, with the default skin's page buttons and
// faces, through its operations and through real mouse input.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/objects/Button.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/PictureObject.h"
#include "framework/panels/FacePicker.h"
#include "tests/framework/panels/ChatScene.h"

namespace {

// The system layer's side of a pick.
struct PickRecorder : public UIObject {
    struct Pick {
        DWORD event;
        std::string code;
        int index;
    };
    DWORD OnEvent(const ObjectEvent& event) override
    {
        if (event.dwEventId == EVENT_SIDE_FACE_PICKED || event.dwEventId == EVENT_SIDE_FACE_TO_INPUT)
            picks.push_back({event.dwEventId, ParamPtr<const char>(event.param1), *ParamPtr<const int>(event.param2)});
        return 1;
    }
    std::vector<Pick> picks;
};

struct PickerScene : ChatScene {
    explicit PickerScene(int faces, int columns = 10, int rows = 8)
    {
        recorder = new PickRecorder;
        h.Objects()->AddObject(recorder, h.Root());
        recorder->SetName("SubSystem");
        picker = new CFacePicker;
        h.Objects()->AddObject(picker, h.Root());
        picker->CreateGrid(columns, rows, 32, 2);
        shownAfterCreate = picker->IsShown() != 0;
        picker->MoveTo(300, 200);
        picker->Show();
        for (int i = 0; i < faces; ++i) {
            const std::string name = i == 0 ? "微笑" : "f" + std::to_string(i);
            picker->AddFace(name.c_str(), ("#" + name).c_str(), 3);
        }
        picker->DrawPage();
    }

    // The relative point in the middle of cell i.
    std::pair<int, int> Cell(int i) const
    {
        const int cell = picker->GetCellSize();
        return {(i % 10) * cell + cell / 2, (i / 10) * cell + cell / 2};
    }

    bool Enabled(Button* button) const { return button && button->IsInputEnabled(); }

    PickRecorder* recorder = nullptr;
    CFacePicker* picker = nullptr;
    bool shownAfterCreate = false;
};

TEST(FacePickerTest, PagesHoldTheGridLessTwoButtonCells)
{
    const struct {
        int faces;
        int pages;
        bool forwardOnFirst;
    } cases[] = {{77, 1, false}, {78, 2, true}, {100, 2, true}, {0, 1, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(
            0, RunEngineUi([&] {
                PickerScene s(c.faces);
                SCOPED_TRACE(c.faces);
                EXPECT_EQ(s.picker->GetFacesPerPage(), 78);
                EXPECT_EQ(s.picker->GetPageCount(), c.pages);
                EXPECT_FALSE(s.Enabled(s.picker->GetBackButton()));
                EXPECT_EQ(s.Enabled(s.picker->GetForwardButton()), c.forwardOnFirst);
                // The buttons stand in the last two cells.
                const int cell = s.picker->GetCellSize();
                EXPECT_NEAR(s.picker->GetBackButton()->GetX(), s.picker->GetLeft() + 8 * cell + 2 + cell / 2.0, 1);
                EXPECT_NEAR(s.picker->GetForwardButton()->GetY(), s.picker->GetTop() + 7 * cell + 2 + cell / 2.0, 1);
            }));
    }
}

TEST(FacePickerTest, SecondPageShowsTheRestAndPicksFromIt)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  PickerScene s(100);
                  s.picker->SendEvent(ObjectEvent{s.picker->GetId(), EVENT_FACE_PAGE_FORWARD, 0, 0});
                  s.picker->SendEvent(ObjectEvent{s.picker->GetId(), EVENT_FACE_PAGE_FORWARD, 0, 0});
                  EXPECT_EQ(s.picker->GetPage(), 1) << "the last page stays";
                  EXPECT_TRUE(s.Enabled(s.picker->GetBackButton()));
                  EXPECT_FALSE(s.Enabled(s.picker->GetForwardButton()));
                  auto [x, y] = s.Cell(22);
                  s.picker->OnClickFace(x, y); // past face 99: empty
                  EXPECT_TRUE(s.recorder->picks.empty());
                  std::tie(x, y) = s.Cell(21);
                  s.picker->OnDoubleClickFace(x, y);
                  ASSERT_EQ(s.recorder->picks.size(), 1u);
                  EXPECT_EQ(s.recorder->picks[0].event, EVENT_SIDE_FACE_TO_INPUT);
                  EXPECT_EQ(s.recorder->picks[0].code, "#f99");
                  EXPECT_EQ(s.recorder->picks[0].index, 99);
                  EXPECT_FALSE(s.picker->IsShown()) << "a pick closes the picker";
                  s.picker->SendEvent(ObjectEvent{s.picker->GetId(), EVENT_FACE_PAGE_BACK, 0, 0});
                  s.picker->SendEvent(ObjectEvent{s.picker->GetId(), EVENT_FACE_PAGE_BACK, 0, 0});
                  EXPECT_EQ(s.picker->GetPage(), 0);
              }));
}

TEST(FacePickerTest, HoverHighlightsAndPreviewsOnlyNewFaceCells)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  PickerScene s(5);
                  auto [ex, ey] = s.Cell(40); // an empty cell first
                  s.picker->OnHover(ex, ey);
                  EXPECT_FALSE(s.picker->GetHighlight()->IsShown());
                  EXPECT_EQ(s.picker->GetPreviewCanvas(), nullptr) << "no preview before a face";
                  auto [x, y] = s.Cell(0);
                  s.picker->OnHover(x, y);
                  EXPECT_EQ(s.picker->GetHoveredIndex(), 0);
                  EXPECT_TRUE(s.picker->GetHighlight()->IsShown());
                  ASSERT_NE(s.picker->GetPreviewCanvas(), nullptr);
                  EXPECT_TRUE(s.picker->GetPreviewCanvas()->IsShown());
                  ASSERT_NE(s.picker->GetPreviewPicture(), nullptr);
                  EXPECT_EQ(s.picker->GetPreviewPicture()->GetWidth(), 48);
                  // A cell in the first three columns puts the preview at the top right.
                  EXPECT_NEAR(s.picker->GetPreviewCanvas()->GetX(), s.picker->GetRight() - s.picker->GetCellSize(), 1);
                  s.picker->GetHighlight()->Hide();
                  s.picker->OnHover(x + 1, y); // the same face: nothing happens
                  EXPECT_FALSE(s.picker->GetHighlight()->IsShown());
                  s.picker->SendEvent(ObjectEvent{s.picker->GetId(), EVENT_MOUSE_LEAVE, 0, 0});
                  EXPECT_TRUE(s.picker->GetPreviewCanvas()->IsShown()) << "leaving keeps the preview";
                  s.picker->OnHover(ex, ey);
                  EXPECT_FALSE(s.picker->GetPreviewCanvas()->IsShown());
              }));
}

TEST(FacePickerTest, MouseClickOnAFacePicksIt)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  PickerScene s(5);
                  s.h.Advance(200);
                  auto [x, y] = s.Cell(0);
                  const LPARAM at =
                      MAKELPARAM(static_cast<WORD>(s.picker->GetLeft() + x), static_cast<WORD>(s.picker->GetTop() + y));
                  s.h.Post(WM_MOUSEMOVE, 0, at);
                  s.h.Advance(200);
                  EXPECT_EQ(s.picker->GetHoveredIndex(), 0);
                  s.h.Post(WM_LBUTTONDOWN, MK_LBUTTON, at);
                  s.h.Post(WM_LBUTTONUP, 0, at);
                  s.h.Advance(200);
                  ASSERT_EQ(s.recorder->picks.size(), 1u);
                  EXPECT_EQ(s.recorder->picks[0].event, EVENT_SIDE_FACE_PICKED);
                  EXPECT_EQ(s.recorder->picks[0].code, "#微笑");
              }));
}

TEST(FacePickerTest, GridWithoutFaceCellsIsHidden)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  PickerScene s(3, 1, 2);
                  EXPECT_EQ(s.picker->GetPageCount(), 0);
                  EXPECT_FALSE(s.shownAfterCreate);
              }));
}

} // namespace
